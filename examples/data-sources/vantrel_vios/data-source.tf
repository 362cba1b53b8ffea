# One Virtual I/O Server by name; any other kind of partition is refused.
data "vantrel_vios" "vios1" {
  system_name = "Server-9009-22A-SN78C3200"
  name        = "vios1"
}

output "vios1_rmc_state" {
  value = data.vantrel_vios.vios1.rmc_state
}

output "vios1_next_virtual_slot" {
  value = data.vantrel_vios.vios1.next_virtual_slot
}

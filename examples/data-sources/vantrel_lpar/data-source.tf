# One partition by name ...
data "vantrel_lpar" "by_name" {
  system_name = "Server-9009-22A-SN78C3200"
  name        = "aix-prod-01"
}

# ... or by partition ID.
data "vantrel_lpar" "by_id" {
  system_name = "Server-9009-22A-SN78C3200"
  lpar_id     = 3
}

output "lpar_state" {
  value = data.vantrel_lpar.by_name.state
}

# Where the next virtual adapter of the partition can go.
output "lpar_next_virtual_slot" {
  value = data.vantrel_lpar.by_id.next_virtual_slot
}

# Every Virtual I/O Server of one managed system, ordered by name.
data "vantrel_vios_list" "all" {
  system_name = "Server-9009-22A-SN78C3200"
  sort        = true
}

output "vios_slots" {
  value = {
    for vios in coalesce(data.vantrel_vios_list.all.vios, []) :
    vios.name => vios.next_virtual_slot
  }
}

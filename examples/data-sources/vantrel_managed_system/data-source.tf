# One managed system by name ...
data "vantrel_managed_system" "by_name" {
  name = "Server-9009-22A-SN78C3200"
}

# ... or by machine type, model and serial number.
data "vantrel_managed_system" "by_mtms" {
  mtms = "9105-42A*7812345"
}

output "available_memory_mb" {
  value = data.vantrel_managed_system.by_name.available_sys_mem
}

# The physical slots not assigned to any partition.
output "free_slots" {
  value = [
    for adapter in coalesce(data.vantrel_managed_system.by_mtms.io_adapters, []) :
    adapter.physical_location if adapter.lpar_id == 0
  ]
}

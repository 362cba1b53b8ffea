# The main job's configuration: reads the console, lists its managed systems and reads each
# of them by name, then lists the partitions and the Virtual I/O Servers of the first system. It only reads, so `terraform apply` changes nothing on the console.
# The connection comes from the HMC_ environment variables (see ../provider/main.tf).
terraform {
  required_providers {
    vantrel = {
      source = "registry.terraform.io/vantrel/vantrel"
    }
  }
}

provider "vantrel" {}

data "vantrel" "console" {}

data "vantrel_managed_systems" "all" {}

locals {
  # A console without managed systems lists none (null).
  systems = coalesce(data.vantrel_managed_systems.all.systems, [])
  # null on a console without systems, which leaves the partition listings out.
  first_system = try(local.systems[0].name, null)
}

data "vantrel_managed_system" "each" {
  for_each = toset([for system in local.systems : system.name])
  name     = each.value
}

data "vantrel_lpars" "first_system" {
  count       = local.first_system == null ? 0 : 1
  system_name = local.first_system
}

data "vantrel_vios_list" "first_system" {
  count       = local.first_system == null ? 0 : 1
  system_name = local.first_system
  sort        = true
}

output "console" {
  value = {
    mtms                 = data.vantrel.console.mtms
    ip_address           = data.vantrel.console.ip_address
    version              = data.vantrel.console.version_string
    build_level          = data.vantrel.console.build_level
    managed_system_count = data.vantrel.console.managed_system_count
  }
}

output "managed_systems" {
  value = [for system in local.systems : "${system.name} (${system.mtms}, ${system.state})"]
}

output "systems" {
  value = {
    for name, system in data.vantrel_managed_system.each : name => {
      mtms                     = system.mtms
      state                    = system.state
      installed_sys_proc_units = system.installed_sys_proc_units
      available_sys_proc_units = system.available_sys_proc_units
      installed_sys_mem        = system.installed_sys_mem
      available_sys_mem        = system.available_sys_mem
      io_adapters = [
        for adapter in coalesce(system.io_adapters, []) :
        "${adapter.drc_name}: ${adapter.description}${adapter.lpar_name == "" ? "" : " -> ${adapter.lpar_name}"}"
      ]
    }
  }
}

output "first_system_lpars" {
  value = [
    for lpar in coalesce(one(data.vantrel_lpars.first_system[*].lpars), []) :
    "${lpar.name} (ID ${lpar.lpar_id}, ${lpar.environment}, ${lpar.state})"
  ]
}

output "first_system_vios" {
  value = [
    for vios in coalesce(one(data.vantrel_vios_list.first_system[*].vios), []) :
    "${vios.name} (ID ${vios.lpar_id}, ${vios.state}, next virtual slot ${vios.next_virtual_slot})"
  ]
}

# The main job's configuration: reads the console, lists its managed systems, reads each of
# them by name with its partitions and Virtual I/O Servers, and shows those of the first
# system, and creates one partition with virtual Ethernet, SCSI and Fibre Channel adapters on
# the first system, whose server adapters it adds to both Virtual I/O Servers, and starts it.
# Applied again with another `demo_name`, the running partition is renamed in place.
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
  # null on a console without systems.
  first_system = try(local.systems[0].name, null)
}

data "vantrel_managed_system" "each" {
  for_each = toset([for system in local.systems : system.name])
  name     = each.value
}

# The partitions and the Virtual I/O Servers (by name) of each system.
data "vantrel_lpars" "each" {
  for_each    = toset([for system in local.systems : system.name])
  system_name = each.value
}

data "vantrel_vios_list" "each" {
  for_each    = toset([for system in local.systems : system.name])
  system_name = each.value
  sort        = true
}

output "console" {
  value = {
    name                 = data.vantrel.console.name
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
    for lpar in coalesce(try(data.vantrel_lpars.each[local.first_system].lpars, null), []) :
    "${lpar.name} (ID ${lpar.lpar_id}, ${lpar.environment}, ${lpar.state})"
  ]
}

output "first_system_vios" {
  value = [
    for vios in coalesce(try(data.vantrel_vios_list.each[local.first_system].vios, null), []) :
    "${vios.name} (ID ${vios.lpar_id}, ${vios.state}, next virtual slot ${vios.next_virtual_slot})"
  ]
}

variable "demo_name" {
  description = "Name of the demo partition; changing it renames the partition in place."
  type        = string
  default     = "demo-app-01"
}

# A partition with adapters; its server adapters go to the two VIOS of the example world,
# and its Fibre Channel adapter is mapped to the physical port fcs1 of vios2.
resource "vantrel_lpar" "demo" {
  system_name = local.first_system
  name        = var.demo_name

  desired_mem   = 4096
  desired_procs = 1

  virtual_eth_adapters = [{ is_required = true }]

  virtual_scsi_adapters = [
    { remote_lpar_name = "vios1", remote_slot_number = 51, is_required = true },
    { remote_lpar_name = "vios2", remote_slot_number = 51, is_required = true },
  ]

  virtual_fc_adapters = [{
    remote_lpar_name   = "vios2"
    remote_slot_number = 52
    physical_fcs       = "fcs1"
    is_required        = true
  }]
}

# Starts the partition once it exists and waits until it runs.
resource "vantrel_lpar_action" "demo_start" {
  system_name    = vantrel_lpar.demo.system_name
  name           = vantrel_lpar.demo.name
  action         = "start"
  wait_for_state = "Running"
  timeout        = 120
}

output "demo_lpar" {
  value = {
    id      = vantrel_lpar.demo.id
    lpar_id = vantrel_lpar.demo.lpar_id
    state   = vantrel_lpar_action.demo_start.state
  }
}

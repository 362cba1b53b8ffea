# A partition with one virtual Ethernet adapter and a virtual SCSI adapter served by a VIOS,
# guarded by preconditions on what the provider reads from the console: the memory must fit
# the system's available memory in whole memory regions, and the serving VIOS must be a
# running VIOS of the system. With `start = true` it is started, and with `create = false`
# destroyed.
terraform {
  required_providers {
    vantrel = {
      source = "registry.terraform.io/vantrel/vantrel"
    }
  }
}

variable "create" {
  type    = bool
  default = true
}

variable "start" {
  type    = bool
  default = false
}

variable "system_name" {
  type = string
}

variable "name" {
  type = string
}

variable "desired_mem" {
  type = number
}

variable "vios_name" {
  type = string
}

variable "vios_slot" {
  description = "The slot of the server adapter on the VIOS."
  type        = number
}

data "vantrel_managed_system" "target" {
  name = var.system_name
}

data "vantrel_vios_list" "servers" {
  system_name = var.system_name
}

locals {
  running_vios = [
    for vios in coalesce(data.vantrel_vios_list.servers.vios, []) : vios.name
    if vios.state == "Running"
  ]
}

resource "vantrel_lpar" "this" {
  count = var.create ? 1 : 0

  system_name   = var.system_name
  name          = var.name
  desired_mem   = var.desired_mem
  desired_procs = 1

  virtual_eth_adapters = [{ port_vlan_id = 100, is_required = true }]

  virtual_scsi_adapters = [{
    remote_lpar_name   = var.vios_name
    remote_slot_number = var.vios_slot
    is_required        = true
  }]

  lifecycle {
    precondition {
      condition     = var.desired_mem <= data.vantrel_managed_system.target.available_sys_mem
      error_message = "${var.desired_mem} MB is more than the system's available memory."
    }
    precondition {
      condition     = var.desired_mem % data.vantrel_managed_system.target.mem_region_size == 0
      error_message = "${var.desired_mem} MB is not a whole number of memory regions."
    }
    precondition {
      condition     = contains(local.running_vios, var.vios_name)
      error_message = "${var.vios_name} is not a running VIOS of ${var.system_name}."
    }
  }
}

# The partition as the data source reads it back once it exists.
data "vantrel_lpar" "created" {
  count = var.create ? 1 : 0

  system_name = var.system_name
  name        = vantrel_lpar.this[0].name
}

resource "vantrel_lpar_action" "start" {
  count = var.create && var.start ? 1 : 0

  system_name    = vantrel_lpar.this[0].system_name
  name           = vantrel_lpar.this[0].name
  action         = "start"
  wait_for_state = "Running"
  timeout        = 60
}

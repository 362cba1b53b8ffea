# The module most runs of the `terraform test` suite read through: every data source of the
# provider, on the system, partitions and VIOS the variables name. The connection comes from
# the HMC_ environment variables; tests/release/terraform_test_suite.sh starts the simulated
# console with hmcsim/worlds/example.json and installs the provider from the release zip.
terraform {
  required_providers {
    vantrel = {
      source = "registry.terraform.io/vantrel/vantrel"
    }
  }
}

provider "vantrel" {}

variable "system_name" {
  type    = string
  default = "Server-9009-22A-SN78C3200"
}

variable "system_mtms" {
  type    = string
  default = "9105-42A*7812345"
}

variable "lpar_name" {
  type    = string
  default = "aix-prod-01"
}

variable "lpar_id" {
  type    = number
  default = 6
}

variable "vios_name" {
  type    = string
  default = "vios1"
}

data "vantrel" "console" {}

data "vantrel_managed_systems" "all" {}

data "vantrel_managed_system" "by_name" {
  name = var.system_name
}

data "vantrel_managed_system" "by_mtms" {
  mtms = var.system_mtms
}

data "vantrel_lpar" "by_name" {
  system_name = var.system_name
  name        = var.lpar_name
}

data "vantrel_lpar" "by_id" {
  system_name = var.system_name
  lpar_id     = var.lpar_id
}

data "vantrel_lpars" "all" {
  system_name = var.system_name
}

data "vantrel_vios" "named" {
  system_name = var.system_name
  name        = var.vios_name
}

data "vantrel_vios_list" "sorted" {
  system_name = var.system_name
  sort        = true
}

output "lpar_names" {
  value = [for lpar in coalesce(data.vantrel_lpars.all.lpars, []) : lpar.name]
}

output "vios_next_virtual_slot" {
  value = data.vantrel_vios.named.next_virtual_slot
}

# The configuration of the getting-started guide (docs/guides/getting-started.md): one
# partition on the first managed system of the simulated console's example world, read back
# through the `vantrel_lpar` data source. The connection comes from the HMC_ environment
# variables the guide sets.
terraform {
  required_providers {
    vantrel = {
      source = "registry.terraform.io/vantrel/vantrel"
    }
  }
}

provider "vantrel" {}

resource "vantrel_lpar" "first" {
  system_name = "Server-9009-22A-SN78C3200"
  name        = "getting-started-01"

  desired_mem   = 4096
  max_mem       = 8192
  desired_procs = 1
}

# The partition as the console reports it. Its name comes from the resource, so Terraform
# reads it only once the partition exists.
data "vantrel_lpar" "first" {
  system_name = vantrel_lpar.first.system_name
  name        = vantrel_lpar.first.name
}

output "lpar_id" {
  value = vantrel_lpar.first.lpar_id
}

output "lpar_state" {
  value = data.vantrel_lpar.first.state
}

output "default_profile" {
  value = data.vantrel_lpar.first.default_profile
}

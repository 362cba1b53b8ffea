# Starts an existing partition and waits until it runs, refused at plan time by a
# precondition when the console does not report the partition as stopped. The suite only
# plans it: its state would hold a read of the partition, which fails once the partition
# is deleted.
terraform {
  required_providers {
    vantrel = {
      source = "registry.terraform.io/vantrel/vantrel"
    }
  }
}

variable "system_name" {
  type = string
}

variable "name" {
  type = string
}

data "vantrel_lpar" "target" {
  system_name = var.system_name
  name        = var.name
}

resource "vantrel_lpar_action" "start" {
  system_name    = var.system_name
  name           = var.name
  action         = "start"
  wait_for_state = "Running"
  timeout        = 60

  lifecycle {
    precondition {
      condition     = data.vantrel_lpar.target.state == "Not Activated"
      error_message = "${var.name} is ${data.vantrel_lpar.target.state}, not stopped."
    }
  }
}

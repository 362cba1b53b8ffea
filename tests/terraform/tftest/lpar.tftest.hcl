# A partition's life through `vantrel_lpar` and `vantrel_lpar_action` on the example world's
# first system: created with a server adapter on vios1, started, destroyed with that server
# adapter removed; and the plan-time guards of the modules refusing bad input.
#
# `expect_failures` can only expect a custom condition (precondition, postcondition,
# variable validation) to fail: an error diagnostic from the provider fails the run
# whatever the run expects. So the bad input here is refused by the modules' preconditions,
# which judge it by values the provider reads from the console; each bad value is chosen
# so that a wrong reading would let it through and the run would fail.

variables {
  system_name = "Server-9009-22A-SN78C3200"
  name        = "tftest-lpar-01"
  desired_mem = 4096
  vios_name   = "vios1"
  vios_slot   = 4
}

# vios1's first free slot is 4 in the example world; the partition's server adapter takes it.
run "vios_slot_free" {
  command = plan

  assert {
    condition     = output.vios_next_virtual_slot == var.vios_slot
    error_message = "vios1's next free slot is ${output.vios_next_virtual_slot}"
  }
}

run "memory_above_available" {
  command = plan
  module {
    source = "./modules/lpar"
  }
  # Whole memory regions of 256 MB, between the available (315648 MB) and the installed
  # memory (524288 MB).
  variables {
    desired_mem = 400128
  }
  expect_failures = [vantrel_lpar.this]
}

run "memory_not_whole_regions" {
  command = plan
  module {
    source = "./modules/lpar"
  }
  # Half a region more than 16 regions of 256 MB (a whole number of 128 MB regions).
  variables {
    desired_mem = 4224
  }
  expect_failures = [vantrel_lpar.this]
}

run "server_not_a_vios" {
  command = plan
  module {
    source = "./modules/lpar"
  }
  variables {
    vios_name = "aix-prod-01"
  }
  expect_failures = [vantrel_lpar.this]
}

run "create" {
  module {
    source = "./modules/lpar"
  }

  assert {
    condition = (vantrel_lpar.this[0].id == "${var.system_name}/${var.name}" &&
      vantrel_lpar.this[0].state == "Not Activated" &&
    vantrel_lpar.this[0].environment == "aixlinux")
    error_message = "created ${jsonencode(vantrel_lpar.this[0])}"
  }
  assert {
    condition = (data.vantrel_lpar.created[0].lpar_id == vantrel_lpar.this[0].lpar_id &&
    data.vantrel_lpar.created[0].state == "Not Activated")
    error_message = "read back ${jsonencode(data.vantrel_lpar.created[0])}"
  }
  assert {
    condition     = vantrel_lpar.this[0].lpar_id == 9
    error_message = "created as partition ${vantrel_lpar.this[0].lpar_id}, not the first free ID 9"
  }
}

run "server_adapter_added" {
  command = plan

  assert {
    condition     = contains(output.lpar_names, var.name)
    error_message = "${var.name} is not listed: ${jsonencode(output.lpar_names)}"
  }
  assert {
    condition     = output.vios_next_virtual_slot == var.vios_slot + 1
    error_message = "vios1's next free slot is ${output.vios_next_virtual_slot} after the create"
  }
}

run "start_running_partition" {
  command = plan
  module {
    source = "./modules/start"
  }
  variables {
    name = "aix-prod-01"
  }
  expect_failures = [vantrel_lpar_action.start]
}

run "start_stopped_partition" {
  command = plan
  module {
    source = "./modules/start"
  }
  variables {
    name = "aix test 02"
  }

  assert {
    condition     = vantrel_lpar_action.start.action == "start"
    error_message = "no start planned"
  }
}

run "start" {
  module {
    source = "./modules/lpar"
  }
  variables {
    start = true
  }

  assert {
    condition     = vantrel_lpar_action.start[0].state == "Running"
    error_message = "the partition is ${vantrel_lpar_action.start[0].state} after the start"
  }
}

run "running" {
  command = plan
  variables {
    lpar_name = var.name
  }

  assert {
    condition     = data.vantrel_lpar.by_name.state == "Running"
    error_message = "${var.name} is ${data.vantrel_lpar.by_name.state}"
  }
}

# Destroying a running partition powers it off first and removes its server adapter; the
# action is forgotten and leaves the partition as it is.
run "destroy" {
  module {
    source = "./modules/lpar"
  }
  variables {
    create = false
  }

  assert {
    condition     = length(vantrel_lpar.this) == 0 && length(vantrel_lpar_action.start) == 0
    error_message = "the partition or its start is still in the state"
  }
}

run "gone" {
  command = plan

  assert {
    condition     = !contains(output.lpar_names, var.name)
    error_message = "${var.name} is still listed"
  }
  assert {
    condition     = output.vios_next_virtual_slot == var.vios_slot
    error_message = "vios1's next free slot is ${output.vios_next_virtual_slot} after the destroy"
  }
}

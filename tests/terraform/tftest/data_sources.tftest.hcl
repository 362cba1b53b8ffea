# Every data source against the example world (hmcsim/worlds/example.json), read at plan
# time, and once through an apply.

run "console_and_systems" {
  command = plan

  assert {
    condition     = data.vantrel.console.name == "hmc01"
    error_message = "console name is ${data.vantrel.console.name}"
  }
  assert {
    condition = (data.vantrel.console.mtms == "7063-CR2*78A1234" &&
    data.vantrel.console.ip_address == "192.168.100.10")
    error_message = "console is ${data.vantrel.console.mtms} at ${data.vantrel.console.ip_address}"
  }
  assert {
    condition = (data.vantrel.console.version_string == "V10 R3 SP1050" &&
      data.vantrel.console.build_level == "2306080311" &&
    data.vantrel.console.base_version == "V10R3")
    error_message = "console version is ${data.vantrel.console.version_string}"
  }
  assert {
    condition     = data.vantrel.console.managed_system_count == 2
    error_message = "console counts ${data.vantrel.console.managed_system_count} systems"
  }

  assert {
    condition = [for system in data.vantrel_managed_systems.all.systems : system.mtms] == [
      "9009-22A*78C3200", "9105-42A*7812345",
    ]
    error_message = "systems are ${jsonencode(data.vantrel_managed_systems.all.systems)}"
  }
  assert {
    condition     = alltrue([for system in data.vantrel_managed_systems.all.systems : system.state == "Operating"])
    error_message = "not every system is Operating"
  }

  assert {
    condition = (data.vantrel_managed_system.by_name.mtms == "9009-22A*78C3200" &&
      data.vantrel_managed_system.by_name.installed_sys_mem == 524288 &&
      data.vantrel_managed_system.by_name.available_sys_mem == 315648 &&
      data.vantrel_managed_system.by_name.installed_sys_proc_units == 20 &&
      data.vantrel_managed_system.by_name.available_sys_proc_units == 11.25 &&
    data.vantrel_managed_system.by_name.mem_region_size == 256)
    error_message = "system by name reads ${jsonencode(data.vantrel_managed_system.by_name)}"
  }
  assert {
    condition = [for slot in data.vantrel_managed_system.by_name.io_adapters : slot.drc_index if slot.lpar_id == 0] == [
      "21010013", "21010014",
    ]
    error_message = "the unassigned slots are not the example world's"
  }
  assert {
    condition = (data.vantrel_managed_system.by_mtms.name == "Server-9105-42A-SN7812345" &&
      data.vantrel_managed_system.by_mtms.configurable_sys_proc_units == 40 &&
    data.vantrel_managed_system.by_mtms.service_partition == "vios1")
    error_message = "system by MTMS reads ${jsonencode(data.vantrel_managed_system.by_mtms)}"
  }
}

run "partitions" {
  command = plan

  assert {
    condition = (data.vantrel_lpar.by_name.lpar_id == 3 &&
      data.vantrel_lpar.by_name.state == "Running" &&
      data.vantrel_lpar.by_name.environment == "aixlinux" &&
      data.vantrel_lpar.by_name.os_version == "AIX 7.3 7300-02-01-2345" &&
    data.vantrel_lpar.by_name.id == "Server-9009-22A-SN78C3200/aix-prod-01")
    error_message = "aix-prod-01 reads ${jsonencode(data.vantrel_lpar.by_name)}"
  }
  assert {
    condition = (data.vantrel_lpar.by_id.name == "aix test 02" &&
      data.vantrel_lpar.by_id.state == "Not Activated" &&
    data.vantrel_lpar.by_id.default_profile == "aix test 02")
    error_message = "partition 6 reads ${jsonencode(data.vantrel_lpar.by_id)}"
  }
  assert {
    condition = output.lpar_names == [
      "vios1", "vios2", "aix-prod-01", "linux-web-01", "ibmi-01", "aix test 02", "new-lpar",
      "linux-db-02",
    ]
    error_message = "partitions are ${jsonencode(output.lpar_names)}"
  }
  assert {
    condition = {
      for lpar in data.vantrel_lpars.all.lpars : lpar.name => lpar.environment
      if lpar.environment != "aixlinux"
    } == { "vios1" = "vioserver", "vios2" = "vioserver", "ibmi-01" = "os400" }
    error_message = "partition environments are not the example world's"
  }
  assert {
    condition = (data.vantrel_vios.named.lpar_id == 1 &&
      data.vantrel_vios.named.environment == "vioserver" &&
      data.vantrel_vios.named.rmc_state == "active" &&
    data.vantrel_vios.named.next_virtual_slot == 4)
    error_message = "vios1 reads ${jsonencode(data.vantrel_vios.named)}"
  }
  assert {
    condition     = [for vios in data.vantrel_vios_list.sorted.vios : vios.name] == ["vios1", "vios2"]
    error_message = "VIOS are ${jsonencode(data.vantrel_vios_list.sorted.vios)}"
  }
}

# The second system, with its one VIOS, read through an apply.
run "second_system" {
  variables {
    system_name = "Server-9105-42A-SN7812345"
    lpar_name   = "db-prod-01"
    lpar_id     = 3
  }

  assert {
    condition     = data.vantrel_lpar.by_name.lpar_id == 2 && data.vantrel_lpar.by_id.name == "app-01"
    error_message = "partitions 2 and 3 are ${data.vantrel_lpar.by_name.name} and ${data.vantrel_lpar.by_id.name}"
  }
  assert {
    condition     = output.lpar_names == ["vios1", "db-prod-01", "app-01"]
    error_message = "partitions are ${jsonencode(output.lpar_names)}"
  }
  assert {
    condition     = [for vios in data.vantrel_vios_list.sorted.vios : vios.lpar_id] == [1]
    error_message = "VIOS are ${jsonencode(data.vantrel_vios_list.sorted.vios)}"
  }
}

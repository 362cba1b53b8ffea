# An AIX partition with shared processors, one virtual Ethernet adapter, and storage served
# by both Virtual I/O Servers: a virtual SCSI adapter on each, and a virtual Fibre Channel
# adapter mapped to a physical port of vios1. The server adapters are added to the VIOS,
# their profiles saved and the Fibre Channel adapter mapped as part of the create.
#
# Changed later, the partition is updated in place: each attribute's description says how.
# A running partition with an RMC connection takes processors, processing units, weight,
# memory and added virtual adapters at once (the server adapters on the VIOS included), then
# its profile; the rest waits in the profile for the next activation, and the plan warns.
# Adapters are matched by virtual_slot_number. Removing an adapter from a running partition
# fails at plan unless allow_live_removal = true. Only lpar_env and profile_name cannot
# change in place; the plan then fails and names them (so does `terraform destroy`, which
# plans the configuration first: put the value back, or destroy with `-refresh=false`).
# Settings left out keep the value in state. Settings that contradict each other, or do not
# suit `lpar_env`, are refused by `terraform validate` and `terraform plan`, pointing at the
# attribute. Destroying powers a running partition off first (unless
# `shutdown_on_destroy = false`), deletes it, and removes the server adapters its storage
# adapters had on the Virtual I/O Servers.
resource "vantrel_lpar" "app" {
  system_name = "Server-9009-22A-SN78C3200"
  name        = "app-01"

  desired_mem   = 8192
  desired_procs = 2

  virtual_eth_adapters = [{
    virtual_slot_number = 2
    port_vlan_id        = 1
    is_required         = true
  }]

  virtual_scsi_adapters = [
    {
      virtual_slot_number = 3
      remote_lpar_name    = "vios1"
      remote_slot_number  = 31
      is_required         = true
    },
    {
      virtual_slot_number = 4
      remote_lpar_name    = "vios2"
      remote_slot_number  = 31
      is_required         = true
    },
  ]

  virtual_fc_adapters = [{
    virtual_slot_number = 5
    remote_lpar_name    = "vios1"
    remote_slot_number  = 41
    physical_fcs        = "fcs0"
    is_required         = true
  }]
}

output "app_lpar_id" {
  value = vantrel_lpar.app.lpar_id
}

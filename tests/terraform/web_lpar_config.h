#ifndef VANTREL_TESTS_TERRAFORM_WEB_LPAR_CONFIG_H_
#define VANTREL_TESTS_TERRAFORM_WEB_LPAR_CONFIG_H_

// The partition that the create and refresh tests put on the example world's first system:
// memory, processors, one virtual Ethernet adapter, and two client SCSI and two client
// Fibre Channel adapters served by both Virtual I/O Servers, named one way (vios1) and
// the other (remote_lpar_id = 2), one Fibre Channel adapter mapped to the port fcs0.

namespace vantrel::tftest {

inline constexpr const char* kWebName = "tf-web-01";
inline constexpr const char* kWebAddress = "vantrel_lpar.web";

inline constexpr const char* kWebConfig = R"(
resource "vantrel_lpar" "web" {
  system_name        = "Server-9009-22A-SN78C3200"
  name               = "tf-web-01"
  mem                = 4096
  desired_procs      = 2
  desired_proc_units = 0.5
  max_virtual_slots  = 20

  virtual_eth_adapters = [
    { virtual_slot_number = 2, port_vlan_id = 100, is_required = true },
  ]
  virtual_scsi_adapters = [
    {
      virtual_slot_number = 3
      remote_lpar_name    = "vios1"
      remote_slot_number  = 31
      is_required         = true
    },
    { virtual_slot_number = 4, remote_lpar_id = 2, remote_slot_number = 31, is_required = false },
  ]
  virtual_fc_adapters = [
    {
      virtual_slot_number = 5
      remote_lpar_name    = "vios1"
      remote_slot_number  = 41
      is_required         = true
      physical_fcs        = "fcs0"
    },
    { virtual_slot_number = 6, remote_lpar_id = 2, remote_slot_number = 41, is_required = false },
  ]
}
)";

}  // namespace vantrel::tftest

#endif  // VANTREL_TESTS_TERRAFORM_WEB_LPAR_CONFIG_H_

#ifndef VANTREL_HMCSIM_COMMANDS_ADAPTER_ELEMENTS_H_
#define VANTREL_HMCSIM_COMMANDS_ADAPTER_ELEMENTS_H_

// One element of the adapter and slot lists of configuration data, in the console's
// slash-separated forms (empty fields keep their places):
//   virtual_eth_adapters   slot/ieee/port_vlan/addl_vlans/trunk_priority/required
//                          [/vswitch[/mac[/allowed_os_macs[/qos]]]]
//   virtual_scsi_adapters  slot/client|server/remote_id/remote_name/remote_slot/required
//   virtual_fc_adapters    slot/client|server/remote_id/remote_name/remote_slot/wwpns/required
//   virtual_serial_adapters slot/client|server/supports_hmc/remote_id/remote_name/
//                          remote_slot/required
//   io_slots               drc_index/pool/required
//   vnic_adapters          key=value pairs joined by colons, slot_num among them
// Each reader checks the element on its own; whether the partners, switches and slots
// exist is for the system to say.

#include <expected>
#include <string>
#include <string_view>

#include "hmcsim/world/partition.h"

namespace vantrel::hmcsim::commands {

// A virtual Ethernet adapter; an empty vswitch stands for the system's default switch.
[[nodiscard]] std::expected<VirtualEthernet, std::string> ReadEthernetElement(
    std::string_view element);

// A virtual SCSI adapter. A client names its partner partition and slot; a server may
// leave them empty for any.
[[nodiscard]] std::expected<VirtualStorageAdapter, std::string> ReadScsiElement(
    std::string_view element);

// A virtual Fibre Channel adapter: both ends name their partner and its slot; a client may
// give its WWPN pair, a server none.
[[nodiscard]] std::expected<VirtualStorageAdapter, std::string> ReadFibreChannelElement(
    std::string_view element);

// A virtual serial adapter; empty partner fields stand for any.
[[nodiscard]] std::expected<VirtualSerial, std::string> ReadSerialElement(std::string_view element);

// A physical slot a profile asks for. The pool field is taken but not kept: a profile reads
// it back as "none".
[[nodiscard]] std::expected<ProfileIoSlot, std::string> ReadIoSlotElement(std::string_view element);

// A virtual NIC; the settings are kept as written.
[[nodiscard]] std::expected<VirtualNic, std::string> ReadNicElement(std::string_view element);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_ADAPTER_ELEMENTS_H_

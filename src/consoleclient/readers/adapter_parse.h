#ifndef VANTREL_CONSOLECLIENT_READERS_ADAPTER_PARSE_H_
#define VANTREL_CONSOLECLIENT_READERS_ADAPTER_PARSE_H_

// Readers of the slash-separated virtual adapter strings in partition profiles. They never
// fail: a missing field keeps its zero value and unreadable numbers read as 0.

#include <string_view>

#include "consoleclient/readers/types.h"

namespace vantrel::console {

// One Ethernet adapter string from a profile's virtual_eth_adapters
// (slot/ieee/port_vlan/addl_vlans/required/trunk/trunk_priority).
[[nodiscard]] VirtualEthAdapter parseVirtualEthAdapterString(std::string_view text);

// One SCSI adapter string from a profile's virtual_scsi_adapters
// (slot/role/remote_id/remote_name/remote_slot/required).
[[nodiscard]] VirtualSCSIAdapter parseVirtualSCSIAdapterString(std::string_view text);

// One Fibre Channel adapter string from a profile's virtual_fc_adapters, as consoles print
// it (slot/role/remote_id/remote_name/remote_slot/wwpn1,wwpn2/required) or with the WWPNs
// in fields of their own (.../remote_slot/wwpn1/wwpn2[/required]). The WWPNs are the items
// of the fields from the sixth on that are neither empty nor "none"; a last field of 0 or
// 1 after the sixth is the required flag.
[[nodiscard]] VirtualFCAdapter parseVirtualFCAdapterString(std::string_view text);

// The optional tail of an Ethernet adapter string: the fields after the required flag.
[[nodiscard]] VirtualEthAdapterTail parseVirtualEthAdapterTail(std::string_view text);

// One serial adapter string from a profile's virtual_serial_adapters.
[[nodiscard]] VirtualSerialAdapter parseVirtualSerialAdapterString(std::string_view text);

// One physical I/O slot string from a profile's io_slots.
[[nodiscard]] ProfileIOSlot parseProfileIOSlotString(std::string_view text);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_READERS_ADAPTER_PARSE_H_

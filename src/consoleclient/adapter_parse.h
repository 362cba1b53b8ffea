#ifndef VANTREL_CONSOLECLIENT_ADAPTER_PARSE_H_
#define VANTREL_CONSOLECLIENT_ADAPTER_PARSE_H_

// Readers of the slash-separated virtual adapter strings in partition profiles. They never
// fail: a missing field keeps its zero value and unreadable numbers read as 0.

#include <string_view>

#include "consoleclient/types.h"

namespace vantrel::console {

// One Ethernet adapter string from a profile's virtual_eth_adapters
// (slot/ieee/port_vlan/addl_vlans/required/trunk/trunk_priority).
[[nodiscard]] VirtualEthAdapter parseVirtualEthAdapterString(std::string_view text);

// One SCSI adapter string from a profile's virtual_scsi_adapters
// (slot/role/remote_id/remote_name/remote_slot/required).
[[nodiscard]] VirtualSCSIAdapter parseVirtualSCSIAdapterString(std::string_view text);

// One Fibre Channel adapter string from a profile's virtual_fc_adapters
// (slot/role/remote_id/remote_name/remote_slot/wwpn...); every field from the sixth on
// that is neither empty nor "none" is taken as a WWPN.
[[nodiscard]] VirtualFCAdapter parseVirtualFCAdapterString(std::string_view text);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_ADAPTER_PARSE_H_

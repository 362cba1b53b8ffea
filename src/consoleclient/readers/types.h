#ifndef VANTREL_CONSOLECLIENT_READERS_TYPES_H_
#define VANTREL_CONSOLECLIENT_READERS_TYPES_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::console {

// One virtual Ethernet adapter as a partition profile lists it
// ("slot/ieee/port_vlan/addl_vlans/required/trunk/trunk_priority").
struct VirtualEthAdapter {
  std::int64_t SlotNum = 0;
  bool IsIEEE = false;  // IEEE 802.1Q, i.e. the adapter carries tagged VLANs
  std::int64_t PortVLANID = 0;
  std::vector<std::int64_t> AdditionalVLANs;  // tagged VLAN IDs, all above 0
  bool IsRequired = false;
  bool IsTrunk = false;
  std::int64_t TrunkPriority = 0;
  std::int64_t VirtualSwitchID = 0;  // not part of the profile's adapter string
  std::string MACAddress;            // not part of the profile's adapter string

  bool operator==(const VirtualEthAdapter&) const = default;
};

// One virtual SCSI adapter as a partition profile lists it
// ("slot/client|server/remote_id/remote_name/remote_slot/required").
struct VirtualSCSIAdapter {
  std::int64_t SlotNum = 0;
  std::string ClientOrServer;  // the role as the console prints it
  std::int64_t RemoteLPARID = 0;
  std::string RemoteLPARName;
  std::int64_t RemoteSlotNum = 0;
  bool IsRequired = false;

  bool operator==(const VirtualSCSIAdapter&) const = default;
};

// One virtual Fibre Channel adapter as a partition profile lists it
// ("slot/client|server/remote_id/remote_name/remote_slot/wwpns...").
struct VirtualFCAdapter {
  std::int64_t SlotNum = 0;
  std::string ClientOrServer;  // the role as the console prints it
  std::int64_t RemoteLPARID = 0;
  std::string RemoteLPARName;
  std::int64_t RemoteSlotNum = 0;
  std::vector<std::string> WWPNs;  // worldwide port names, as printed
  bool IsRequired = false;         // false when the adapter string prints no flag

  bool operator==(const VirtualFCAdapter&) const = default;
};

// The optional tail of a profile's Ethernet adapter string
// (".../required/vswitch/mac/allowed_os_macs/qos"); each field is empty when the string stops
// before it.
struct VirtualEthAdapterTail {
  std::string VirtualSwitch;
  std::string MACAddress;
  std::string AllowedOSMACAddresses;
  std::string QoSPriority;

  bool operator==(const VirtualEthAdapterTail&) const = default;
};

// One virtual serial adapter as a partition profile lists it
// ("slot/client|server/supports_hmc/remote_id/remote_name/remote_slot/required"). "any" in
// the remote positions reads as 0 (any partition, any slot).
struct VirtualSerialAdapter {
  std::int64_t SlotNum = 0;
  std::string ClientOrServer;
  bool SupportsHMC = false;
  std::int64_t RemoteLPARID = 0;
  std::string RemoteLPARName;
  std::int64_t RemoteSlotNum = 0;
  bool IsRequired = false;

  bool operator==(const VirtualSerialAdapter&) const = default;
};

// One physical I/O slot as a partition profile lists it ("drc_index/pool/required"); the
// console prints "none" for no pool, which reads as an empty pool.
struct ProfileIOSlot {
  std::string DRCIndex;
  std::string IOPoolID;
  bool IsRequired = false;

  bool operator==(const ProfileIOSlot&) const = default;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_READERS_TYPES_H_

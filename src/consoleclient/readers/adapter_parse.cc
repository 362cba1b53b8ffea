#include "consoleclient/readers/adapter_parse.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "consoleclient/readers/scalar_parse.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::console {

VirtualEthAdapter parseVirtualEthAdapterString(std::string_view text) {
  const std::vector<std::string_view> fields = splitAll(text, '/');
  VirtualEthAdapter adapter;
  adapter.SlotNum = parseInt(fields[0]);
  if (fields.size() > 1) adapter.IsIEEE = parseBool(fields[1]);
  if (fields.size() > 2) adapter.PortVLANID = parseInt(fields[2]);
  if (fields.size() > 3 && !fields[3].empty() && fields[3] != "none") {
    // The console separates the VLAN IDs with commas; our own profile writer with blanks.
    for (const std::string_view item : splitAll(fields[3], ',')) {
      for (const std::string_view id : splitAll(item, ' ')) {
        // VLAN IDs start at 1; anything else is a placeholder, not a VLAN.
        if (const std::int64_t vlan = parseInt(id); vlan > 0) {
          adapter.AdditionalVLANs.push_back(vlan);
        }
      }
    }
  }
  // The console's order: trunk priority (0 for an adapter that is no trunk), then whether
  // the adapter is required, then the virtual switch's name, which the record does not keep.
  if (fields.size() > 4) {
    adapter.TrunkPriority = parseInt(fields[4]);
    adapter.IsTrunk = adapter.TrunkPriority > 0;
  }
  if (fields.size() > 5) adapter.IsRequired = parseBool(fields[5]);
  return adapter;
}

namespace {

// The five leading fields that SCSI and Fibre Channel specifications share: the slot, the
// role and the partner adapter ("slot/client|server/remote_id/remote_name/remote_slot").
template <typename Adapter>
void readSlotAndPartner(const std::vector<std::string_view>& fields, Adapter& adapter) {
  adapter.SlotNum = parseInt(fields[0]);
  if (fields.size() > 1) adapter.ClientOrServer = fields[1];
  if (fields.size() > 2) adapter.RemoteLPARID = parseInt(fields[2]);
  if (fields.size() > 3) adapter.RemoteLPARName = fields[3];
  if (fields.size() > 4) adapter.RemoteSlotNum = parseInt(fields[4]);
}

}  // namespace

VirtualSCSIAdapter parseVirtualSCSIAdapterString(std::string_view text) {
  const std::vector<std::string_view> fields = splitAll(text, '/');
  VirtualSCSIAdapter adapter;
  readSlotAndPartner(fields, adapter);
  if (fields.size() > 5) adapter.IsRequired = parseBool(fields[5]);
  return adapter;
}

VirtualFCAdapter parseVirtualFCAdapterString(std::string_view text) {
  const std::vector<std::string_view> fields = splitAll(text, '/');
  VirtualFCAdapter adapter;
  readSlotAndPartner(fields, adapter);
  // Consoles print the WWPN pair as one field ("<wwpn1>,<wwpn2>") followed by the required
  // flag; a slash-separated form gives each WWPN a field of its own. A last field of 0 or 1
  // after the sixth is that flag in either form: no WWPN is that short.
  std::size_t wwpn_end = fields.size();
  if (wwpn_end > 6 && (fields.back() == "0" || fields.back() == "1")) {
    adapter.IsRequired = fields.back() == "1";
    --wwpn_end;
  }
  for (std::size_t i = 5; i < wwpn_end; ++i) {
    for (const std::string_view wwpn : splitAll(fields[i], ',')) {
      if (!wwpn.empty() && wwpn != "none") adapter.WWPNs.emplace_back(wwpn);
    }
  }
  return adapter;
}

VirtualEthAdapterTail parseVirtualEthAdapterTail(std::string_view text) {
  const std::vector<std::string_view> fields = splitAll(text, '/');
  const auto field = [&fields](std::size_t index) {
    return index < fields.size() ? std::string(fields[index]) : std::string();
  };
  return VirtualEthAdapterTail{field(6), field(7), field(8), field(9)};
}

VirtualSerialAdapter parseVirtualSerialAdapterString(std::string_view text) {
  const std::vector<std::string_view> fields = splitAll(text, '/');
  VirtualSerialAdapter adapter;
  adapter.SlotNum = parseInt(fields[0]);
  if (fields.size() > 1) adapter.ClientOrServer = fields[1];
  if (fields.size() > 2) adapter.SupportsHMC = parseBool(fields[2]);
  if (fields.size() > 3) adapter.RemoteLPARID = parseInt(fields[3]);
  if (fields.size() > 4) adapter.RemoteLPARName = fields[4];
  if (fields.size() > 5) adapter.RemoteSlotNum = parseInt(fields[5]);
  if (fields.size() > 6) adapter.IsRequired = parseBool(fields[6]);
  return adapter;
}

ProfileIOSlot parseProfileIOSlotString(std::string_view text) {
  const std::vector<std::string_view> fields = splitAll(text, '/');
  ProfileIOSlot slot;
  slot.DRCIndex = fields[0];
  if (fields.size() > 1 && fields[1] != "none") slot.IOPoolID = fields[1];
  if (fields.size() > 2) slot.IsRequired = parseBool(fields[2]);
  return slot;
}

}  // namespace vantrel::console

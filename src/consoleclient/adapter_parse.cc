/*
 * Splits each adapter string on '/' and assigns the pieces by position. Every field past the first
 * is read only when present, so shorter strings leave later members at their defaults. Numbers go
 * through parseInt and flags through parseBool. Remote names and roles are kept as the text given.
 */
#include "consoleclient/adapter_parse.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "consoleclient/scalar_parse.h"
#include "consoleclient/text_util.h"

namespace vantrel::console {

VirtualEthAdapter parseVirtualEthAdapterString(std::string_view text) {
  const std::vector<std::string_view> fields = splitAll(text, '/');
  VirtualEthAdapter adapter;
  // The first piece is read without a size check.
  adapter.SlotNum = parseInt(fields[0]);
  if (fields.size() > 1) adapter.IsIEEE = parseBool(fields[1]);
  if (fields.size() > 2) adapter.PortVLANID = parseInt(fields[2]);
  // An empty or "none" VLAN list leaves AdditionalVLANs empty.
  if (fields.size() > 3 && !fields[3].empty() && fields[3] != "none") {
    for (const std::string_view item : splitAll(fields[3], ',')) {
      // VLAN IDs start at 1; anything else is a placeholder, not a VLAN.
      if (const std::int64_t vlan = parseInt(item); vlan > 0) {
        adapter.AdditionalVLANs.push_back(vlan);
      }
    }
  }
  if (fields.size() > 4) adapter.IsRequired = parseBool(fields[4]);
  if (fields.size() > 5) adapter.IsTrunk = parseBool(fields[5]);
  if (fields.size() > 6) adapter.TrunkPriority = parseInt(fields[6]);
  return adapter;
}

VirtualSCSIAdapter parseVirtualSCSIAdapterString(std::string_view text) {
  const std::vector<std::string_view> fields = splitAll(text, '/');
  VirtualSCSIAdapter adapter;
  adapter.SlotNum = parseInt(fields[0]);
  if (fields.size() > 1) adapter.ClientOrServer = fields[1];
  if (fields.size() > 2) adapter.RemoteLPARID = parseInt(fields[2]);
  if (fields.size() > 3) adapter.RemoteLPARName = fields[3];
  if (fields.size() > 4) adapter.RemoteSlotNum = parseInt(fields[4]);
  if (fields.size() > 5) adapter.IsRequired = parseBool(fields[5]);
  return adapter;
}

VirtualFCAdapter parseVirtualFCAdapterString(std::string_view text) {
  const std::vector<std::string_view> fields = splitAll(text, '/');
  VirtualFCAdapter adapter;
  adapter.SlotNum = parseInt(fields[0]);
  if (fields.size() > 1) adapter.ClientOrServer = fields[1];
  if (fields.size() > 2) adapter.RemoteLPARID = parseInt(fields[2]);
  if (fields.size() > 3) adapter.RemoteLPARName = fields[3];
  if (fields.size() > 4) adapter.RemoteSlotNum = parseInt(fields[4]);
  // The WWPN list has no separator of its own: each further '/' piece is one WWPN. For example,
  // ".../20/w1/w2" gives two WWPNs, and empty or "none" pieces are skipped.
  for (std::size_t i = 5; i < fields.size(); ++i) {
    if (!fields[i].empty() && fields[i] != "none") adapter.WWPNs.emplace_back(fields[i]);
  }
  return adapter;
}

}  // namespace vantrel::console

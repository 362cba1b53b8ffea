/*
 * Builds the slash-separated adapter strings used by profile changes. Each storage variant first
 * runs its text fields through adapterStringField, returning the first refusal unchanged, then
 * formats the numbers and escaped text with fmt. Ethernet strings have no text fields and cannot
 * fail. The short overloads write fixed zeros or empty fields for values they take no argument
 * for.
 */
#include "consoleclient/profile_changes/adapter_strings.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "consoleclient/lpar_changes/attribute_value.h"

namespace vantrel::console {
namespace {

// Booleans are written as "1" or "0" in the ieee and required fields.
std::string_view flag(bool value) { return value ? "1" : "0"; }

// The text fields of a storage adapter, escaped, or the first refusal.
struct StorageFields {
  std::string client_or_server;
  std::string remote_name;
};

// The role is checked before the name, so when both are refused only the role's error comes back.
Result<StorageFields> storageFields(std::string_view client_or_server,
                                    std::string_view remote_name) {
  Result<std::string> role = adapterStringField("client_or_server", client_or_server);
  if (!role) return std::unexpected(role.error());
  Result<std::string> name = adapterStringField("remote_lpar_name", remote_name);
  if (!name) return std::unexpected(name.error());
  return StorageFields{std::move(*role), std::move(*name)};
}

}  // namespace

std::string ethAdapterString(std::int64_t slot_num, std::int64_t port_vlan_id, bool is_ieee) {
  // Example: slot 2, VLAN 1, IEEE off gives "2/0/1//0/0".
  return fmt::format("{}/{}/{}//0/0", slot_num, flag(is_ieee), port_vlan_id);
}

std::string ethAdapterString(const VirtualEthAdapter& adapter) {
  // The trunk priority is written only for a trunk adapter. Example: slot 3, IEEE, VLAN 100,
  // additional VLANs {200, 300}, not a trunk, required gives "3/1/100/200,300/0/1".
  return fmt::format("{}/{}/{}/{}/{}/{}", adapter.SlotNum, flag(adapter.IsIEEE), adapter.PortVLANID,
                     fmt::join(adapter.AdditionalVLANs, ","),
                     adapter.IsTrunk ? adapter.TrunkPriority : 0, flag(adapter.IsRequired));
}

Result<std::string> scsiAdapterString(std::int64_t slot_num, std::string_view client_or_server,
                                      std::int64_t remote_lpar_id, std::int64_t remote_slot_num) {
  // The empty remote name is passed only so the role gets checked. The name field is left empty
  // between two slashes.
  const Result<StorageFields> fields = storageFields(client_or_server, "");
  if (!fields) return std::unexpected(fields.error());
  return fmt::format("{}/{}/{}//{}/0", slot_num, fields->client_or_server, remote_lpar_id,
                     remote_slot_num);
}

Result<std::string> scsiAdapterString(const VirtualSCSIAdapter& adapter) {
  const Result<StorageFields> fields =
      storageFields(adapter.ClientOrServer, adapter.RemoteLPARName);
  if (!fields) return std::unexpected(fields.error());
  return fmt::format("{}/{}/{}/{}/{}/{}", adapter.SlotNum, fields->client_or_server,
                     adapter.RemoteLPARID, fields->remote_name, adapter.RemoteSlotNum,
                     flag(adapter.IsRequired));
}

Result<std::string> fcAdapterString(std::int64_t slot_num, std::string_view client_or_server,
                                    std::int64_t remote_lpar_id, std::int64_t remote_slot_num,
                                    std::string_view wwpn1, std::string_view wwpn2) {
  const Result<StorageFields> fields = storageFields(client_or_server, "");
  if (!fields) return std::unexpected(fields.error());
  const Result<std::string> first = adapterStringField("wwpn1", wwpn1);
  if (!first) return std::unexpected(first.error());
  const Result<std::string> second = adapterStringField("wwpn2", wwpn2);
  if (!second) return std::unexpected(second.error());
  // If either WWPN is empty, the two are simply concatenated with no comma. So "w1" and "" give
  // "w1", and two empty values give "".
  const std::string wwpns =
      first->empty() || second->empty() ? *first + *second : *first + "," + *second;
  return fmt::format("{}/{}/{}//{}/{}/0", slot_num, fields->client_or_server, remote_lpar_id,
                     remote_slot_num, wwpns);
}

Result<std::string> fcAdapterString(const VirtualFCAdapter& adapter) {
  const Result<StorageFields> fields =
      storageFields(adapter.ClientOrServer, adapter.RemoteLPARName);
  if (!fields) return std::unexpected(fields.error());
  std::string wwpns;
  // Only the first two WWPNs are checked and written; any further ones are ignored. Both are
  // checked under the one field name "wwpn".
  for (std::size_t i = 0; i < adapter.WWPNs.size() && i < 2; ++i) {
    const Result<std::string> wwpn = adapterStringField("wwpn", adapter.WWPNs[i]);
    if (!wwpn) return std::unexpected(wwpn.error());
    if (i > 0) wwpns += ',';
    wwpns += *wwpn;
  }
  return fmt::format("{}/{}/{}/{}/{}/{}/{}", adapter.SlotNum, fields->client_or_server,
                     adapter.RemoteLPARID, fields->remote_name, adapter.RemoteSlotNum, wwpns,
                     flag(adapter.IsRequired));
}

}  // namespace vantrel::console

/*
 * Changes a partition profile's adapter lists and other list attributes. Each function builds one
 * profile change command with profileChangeCommand and hands it to runChange together with an
 * error message prefix. Adapter adds build their string with the adapter_strings functions and go
 * through addToList. Removes name only the slot and go through removeFromList. A refused adapter
 * string is handed to runChange as an error in place of a command, with the same message a failed
 * run would carry.
 */
#include "consoleclient/profile_changes/profile_adapters.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "consoleclient/lpar_changes/attribute_value.h"
#include "consoleclient/lpar_changes/change_command.h"
#include "consoleclient/profile_changes/adapter_strings.h"
#include "consoleclient/profile_changes/profile_command.h"

namespace vantrel::console {
namespace {

// Runs `<list>+=<adapter string>` on the profile, or fails with the string's refusal.
Status addToList(const Client& client, std::string_view system_name, std::string_view lpar_name,
                 std::string_view profile_name, std::string_view list,
                 const Result<std::string>& adapter_string, std::string_view what) {
  // Example: kAddEth with profile "default" gives "failed to add virtual Ethernet adapter to
  // profile default".
  const std::string message = fmt::format("{} {}", what, profile_name);
  if (!adapter_string) {
    // No command is built here: the refusal itself takes the command's place.
    return runChange(client, std::unexpected(adapter_string.error()), message);
  }
  // The adapter string becomes the only element of a "+=" list attribute for the named list.
  return runChange(client,
                   profileChangeCommand(system_name, profile_name, lpar_name,
                                        {listAttribute(list, "+=", {*adapter_string})}),
                   message);
}

// Runs `<list>-=<slot>` on the profile.
Status removeFromList(const Client& client, std::string_view system_name,
                      std::string_view lpar_name, std::string_view profile_name,
                      std::string_view list, std::int64_t slot_num, std::string_view what) {
  // The slot is written as a bare integer, e.g. "virtual_scsi_adapters-=5", so it needs no
  // checking or escaping.
  return runChange(client,
                   profileChangeCommand(system_name, profile_name, lpar_name,
                                        {fmt::format("{}-={}", list, slot_num)}),
                   fmt::format("{} {}", what, profile_name));
}

// The simple and advanced add of each adapter kind share one message, so both fail with the same
// prefix.
constexpr std::string_view kAddEth = "failed to add virtual Ethernet adapter to profile";
constexpr std::string_view kAddSCSI = "failed to add virtual SCSI adapter to profile";
constexpr std::string_view kAddFC = "failed to add virtual FC adapter to profile";

}  // namespace

Status AddVirtualEthAdapterToProfile(const Client& client, std::string_view system_name,
                                     std::string_view lpar_name, std::string_view profile_name,
                                     std::int64_t slot_num, std::int64_t port_vlan_id,
                                     bool is_ieee) {
  // ethAdapterString returns a plain string, which converts to a successful Result here, so this
  // path never takes the refusal branch.
  return addToList(client, system_name, lpar_name, profile_name, "virtual_eth_adapters",
                   ethAdapterString(slot_num, port_vlan_id, is_ieee), kAddEth);
}

Status AddVirtualEthAdapterToProfileAdvanced(const Client& client, std::string_view system_name,
                                             std::string_view lpar_name,
                                             std::string_view profile_name,
                                             const VirtualEthAdapter& adapter) {
  // The full adapter string also carries the additional VLANs, the trunk priority and the required
  // flag.
  return addToList(client, system_name, lpar_name, profile_name, "virtual_eth_adapters",
                   ethAdapterString(adapter), kAddEth);
}

Status RemoveVirtualEthAdapterFromProfile(const Client& client, std::string_view system_name,
                                          std::string_view lpar_name, std::string_view profile_name,
                                          std::int64_t slot_num) {
  return removeFromList(client, system_name, lpar_name, profile_name, "virtual_eth_adapters",
                        slot_num, "failed to remove virtual Ethernet adapter from profile");
}

Status AddVirtualSCSIAdapterToProfile(const Client& client, std::string_view system_name,
                                      std::string_view lpar_name, std::string_view profile_name,
                                      std::int64_t slot_num, std::string_view client_or_server,
                                      std::int64_t remote_lpar_id, std::int64_t remote_slot_num) {
  // The string is built before addToList runs, so a refused client_or_server value becomes this
  // call's error.
  return addToList(client, system_name, lpar_name, profile_name, "virtual_scsi_adapters",
                   scsiAdapterString(slot_num, client_or_server, remote_lpar_id, remote_slot_num),
                   kAddSCSI);
}

Status AddVirtualSCSIAdapterToProfileAdvanced(const Client& client, std::string_view system_name,
                                              std::string_view lpar_name,
                                              std::string_view profile_name,
                                              const VirtualSCSIAdapter& adapter) {
  return addToList(client, system_name, lpar_name, profile_name, "virtual_scsi_adapters",
                   scsiAdapterString(adapter), kAddSCSI);
}

Status RemoveVirtualSCSIAdapterFromProfile(const Client& client, std::string_view system_name,
                                           std::string_view lpar_name,
                                           std::string_view profile_name, std::int64_t slot_num) {
  return removeFromList(client, system_name, lpar_name, profile_name, "virtual_scsi_adapters",
                        slot_num, "failed to remove virtual SCSI adapter from profile");
}

Status AddVirtualFCAdapterToProfile(const Client& client, std::string_view system_name,
                                    std::string_view lpar_name, std::string_view profile_name,
                                    std::int64_t slot_num, std::string_view client_or_server,
                                    std::int64_t remote_lpar_id, std::int64_t remote_slot_num,
                                    std::string_view wwpn1, std::string_view wwpn2) {
  // Both WWPNs are checked inside fcAdapterString; a refusal of either ends the add before any
  // command is built.
  return addToList(
      client, system_name, lpar_name, profile_name, "virtual_fc_adapters",
      fcAdapterString(slot_num, client_or_server, remote_lpar_id, remote_slot_num, wwpn1, wwpn2),
      kAddFC);
}

Status AddVirtualFCAdapterToProfileAdvanced(const Client& client, std::string_view system_name,
                                            std::string_view lpar_name,
                                            std::string_view profile_name,
                                            const VirtualFCAdapter& adapter) {
  // Only the first two of the adapter's WWPNs reach the profile.
  return addToList(client, system_name, lpar_name, profile_name, "virtual_fc_adapters",
                   fcAdapterString(adapter), kAddFC);
}

Status RemoveVirtualFCAdapterFromProfile(const Client& client, std::string_view system_name,
                                         std::string_view lpar_name, std::string_view profile_name,
                                         std::int64_t slot_num) {
  return removeFromList(client, system_name, lpar_name, profile_name, "virtual_fc_adapters",
                        slot_num, "failed to remove virtual FC adapter from profile");
}

// The entry is passed as given, as the single element of a "+=" list attribute. Unlike the adapter
// adds, it gets no adapterStringField check here.
Status AddProfileListEntry(const Client& client, std::string_view system_name,
                           std::string_view lpar_name, std::string_view profile_name,
                           std::string_view list, std::string_view entry) {
  return runChange(client,
                   profileChangeCommand(system_name, profile_name, lpar_name,
                                        {listAttribute(list, "+=", {std::string(entry)})}),
                   fmt::format("failed to add to {} of profile {}", list, profile_name));
}

Status RemoveProfileListEntry(const Client& client, std::string_view system_name,
                              std::string_view lpar_name, std::string_view profile_name,
                              std::string_view list, std::string_view key) {
  const std::string what =
      fmt::format("failed to remove from {} of profile {}", list, profile_name);
  // The key goes through attributeListValue first. If the key is refused, runChange receives the
  // error with the same message instead of a command.
  const Result<std::string> escaped = attributeListValue(list, key);
  if (!escaped) return runChange(client, std::unexpected(escaped.error()), what);
  // Unlike the adapter removals, the key is text rather than a slot number, which is why it is
  // escaped first.
  return runChange(client,
                   profileChangeCommand(system_name, profile_name, lpar_name,
                                        {fmt::format("{}-={}", list, *escaped)}),
                   what);
}

}  // namespace vantrel::console

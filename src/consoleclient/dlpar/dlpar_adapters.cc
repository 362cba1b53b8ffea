/*
 * Builds `chhwres -r virtualio` commands that add, change or remove virtual Ethernet, SCSI and
 * Fibre Channel adapters, and runs each through runChange with a "DLPAR <what> failed for <lpar>
 * on <system>" text. virtualio assembles the shared part, quoting only the system and partition
 * names; operation letters and subtypes are fixed words from this file. Attributes are integers
 * and fixed words formatted here, caller maps checked by adapterAttributeList, or WWPNs checked
 * with attributeListValue. A failed check is handed to runChange in place of a command.
 */
#include "consoleclient/dlpar/dlpar_adapters.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <vector>

#include "consoleclient/lpar_changes/attribute_value.h"
#include "consoleclient/lpar_changes/change_command.h"
#include "consoleclient/readers/quote.h"

namespace vantrel::console {
namespace {

// "chhwres -r virtualio -m <system> -o <operation> -p <lpar> --rsubtype <type> -s <slot>",
// followed by ` -a "<attributes>"` when `attributes` is given.
std::string virtualio(std::string_view system_name, std::string_view operation,
                      std::string_view lpar_name, std::string_view subtype, std::int64_t slot_num,
                      std::string_view attributes = {}) {
  // Only the names go through quoteArg, and slot_num is a plain decimal. For example,
  // virtualio("s1", "r", "lp1", "eth", 5) yields "chhwres -r virtualio -m <quoted s1> -o r -p
  // <quoted lp1> --rsubtype eth -s 5".
  std::string command =
      fmt::format("chhwres -r virtualio -m {} -o {} -p {} --rsubtype {} -s {}",
                  quoteArg(system_name), operation, quoteArg(lpar_name), subtype, slot_num);
  // The attribute text goes inside the double quotes as given. Callers therefore pass only
  // integers, fixed words or values already escaped by attributeListValue.
  if (!attributes.empty()) command += fmt::format(" -a \"{}\"", attributes);
  return command;
}

// The command with `attributes` when they could be written, else their refusal.
Result<std::string> withAttributes(std::string_view system_name, std::string_view operation,
                                   std::string_view lpar_name, std::string_view subtype,
                                   std::int64_t slot_num, const Result<std::string>& attributes) {
  // The refusal passes through untouched; the caller hands it to runChange together with its
  // failure text.
  if (!attributes) return std::unexpected(attributes.error());
  std::string command = virtualio(system_name, operation, lpar_name, subtype, slot_num);
  // An empty list is still sent, as `-a ""`: the console then reports what it misses.
  return command + fmt::format(" -a \"{}\"", *attributes);
}

std::string dlparAdaptersForLpar(std::string_view what, std::string_view lpar_name,
                                 std::string_view system_name) {
  // For example, "DLPAR remove virtual FC adapter failed for lp1 on s1".
  return fmt::format("DLPAR {} failed for {} on {}", what, lpar_name, system_name);
}

// "adapter_type=<type>,remote_lpar_id=<id>,remote_slot_num=<slot>".
std::string partner(std::string_view adapter_type, std::int64_t remote_lpar_id,
                    std::int64_t remote_slot_num) {
  // For example, partner("client", 3, 21) gives
  // "adapter_type=client,remote_lpar_id=3,remote_slot_num=21". Every piece is an integer or a
  // fixed word, so nothing needs escaping.
  return fmt::format("adapter_type={},remote_lpar_id={},remote_slot_num={}", adapter_type,
                     remote_lpar_id, remote_slot_num);
}

// Adds a SCSI or Fibre Channel adapter (`subtype` "scsi" or "fc") of `adapter_type` in
// `slot_num`, paired with slot `remote_slot_num` of partition `remote_lpar_id`.
Status addStorageAdapter(const Client& client, std::string_view system_name,
                         std::string_view lpar_name, std::string_view subtype,
                         std::string_view adapter_type, std::int64_t slot_num,
                         std::int64_t remote_lpar_id, std::int64_t remote_slot_num,
                         std::string_view what) {
  // Always uses operation "a". The pairing attributes name the remote partition by ID, not by
  // name.
  return runChange(client,
                   virtualio(system_name, "a", lpar_name, subtype, slot_num,
                             partner(adapter_type, remote_lpar_id, remote_slot_num)),
                   dlparAdaptersForLpar(what, lpar_name, system_name));
}

}  // namespace

// Stops at the first bad pair and returns its error, so no partial list is produced. std::map
// iterates by name, so ieee_virtual_eth comes before port_vlan_id, and an empty map gives an empty
// string.
Result<std::string> adapterAttributeList(const AdapterAttributes& attrs) {
  std::vector<std::string> pairs;
  for (const auto& [name, value] : attrs) {
    // Checked before escaping, since a name that is empty or holds '=' would leave the
    // "name=value" pair without a clear name.
    if (name.empty() || name.find('=') != std::string::npos) {
      return std::unexpected(
          Error::New(fmt::format("adapter attribute name \"{}\" is not a name", name)));
    }
    Result<std::string> escaped_name = attributeListValue("adapter attribute name", name);
    if (!escaped_name) return std::unexpected(escaped_name.error());
    // The value's refusal is labelled with its attribute name, so the error tells which attribute
    // was bad.
    Result<std::string> escaped_value = attributeListValue(name, value);
    if (!escaped_value) return std::unexpected(escaped_value.error());
    pairs.push_back(fmt::format("{}={}", *escaped_name, *escaped_value));
  }
  return fmt::format("{}", fmt::join(pairs, ","));
}

Status DLPARAddVirtualEthAdapter(const Client& client, std::string_view system_name,
                                 std::string_view lpar_name, std::int64_t slot_num,
                                 std::int64_t port_vlan_id, bool is_ieee) {
  // Only integers and the digits 1 or 0, so the text is built directly. Slot 4, VLAN 10 and
  // is_ieee true give -a "ieee_virtual_eth=1,port_vlan_id=10".
  return runChange(client,
                   virtualio(system_name, "a", lpar_name, "eth", slot_num,
                             fmt::format("ieee_virtual_eth={},port_vlan_id={}", is_ieee ? "1" : "0",
                                         port_vlan_id)),
                   dlparAdaptersForLpar("add virtual Ethernet adapter", lpar_name, system_name));
}

Status DLPARAddVirtualEthAdapterAdvanced(const Client& client, std::string_view system_name,
                                         std::string_view lpar_name, std::int64_t slot_num,
                                         const AdapterAttributes& attrs) {
  // Goes through withAttributes, so an empty map still sends -a "" and a refused map reaches
  // runChange as an error.
  return runChange(
      client,
      withAttributes(system_name, "a", lpar_name, "eth", slot_num, adapterAttributeList(attrs)),
      dlparAdaptersForLpar("add virtual Ethernet adapter", lpar_name, system_name));
}

Status DLPARRemoveVirtualEthAdapter(const Client& client, std::string_view system_name,
                                    std::string_view lpar_name, std::int64_t slot_num) {
  // Removal names only the slot; no -a list is added.
  return runChange(client, virtualio(system_name, "r", lpar_name, "eth", slot_num),
                   dlparAdaptersForLpar("remove virtual Ethernet adapter", lpar_name, system_name));
}

Status DLPARModifyVirtualEthAdapter(const Client& client, std::string_view system_name,
                                    std::string_view lpar_name, std::int64_t slot_num,
                                    const AdapterAttributes& attrs) {
  // Built like the advanced add, but with operation "s".
  return runChange(
      client,
      withAttributes(system_name, "s", lpar_name, "eth", slot_num, adapterAttributeList(attrs)),
      dlparAdaptersForLpar("modify virtual Ethernet adapter", lpar_name, system_name));
}

Status DLPARAddVirtualSCSIClientAdapter(const Client& client, std::string_view system_name,
                                        std::string_view lpar_name, std::int64_t slot_num,
                                        std::int64_t remote_lpar_id, std::int64_t remote_slot_num) {
  // The four storage adds differ only in the subtype and adapter_type they pass to
  // addStorageAdapter.
  return addStorageAdapter(client, system_name, lpar_name, "scsi", "client", slot_num,
                           remote_lpar_id, remote_slot_num, "add virtual SCSI client adapter");
}

Status DLPARAddVirtualSCSIServerAdapter(const Client& client, std::string_view system_name,
                                        std::string_view lpar_name, std::int64_t slot_num,
                                        std::int64_t remote_lpar_id, std::int64_t remote_slot_num) {
  return addStorageAdapter(client, system_name, lpar_name, "scsi", "server", slot_num,
                           remote_lpar_id, remote_slot_num, "add virtual SCSI server adapter");
}

Status DLPARRemoveVirtualSCSIAdapter(const Client& client, std::string_view system_name,
                                     std::string_view lpar_name, std::int64_t slot_num) {
  return runChange(client, virtualio(system_name, "r", lpar_name, "scsi", slot_num),
                   dlparAdaptersForLpar("remove virtual SCSI adapter", lpar_name, system_name));
}

Status DLPARAddVirtualFCClientAdapter(const Client& client, std::string_view system_name,
                                      std::string_view lpar_name, std::int64_t slot_num,
                                      std::int64_t remote_lpar_id, std::int64_t remote_slot_num) {
  return addStorageAdapter(client, system_name, lpar_name, "fc", "client", slot_num, remote_lpar_id,
                           remote_slot_num, "add virtual FC client adapter");
}

Status DLPARAddVirtualFCClientAdapterWithWWPN(const Client& client, std::string_view system_name,
                                              std::string_view lpar_name, std::int64_t slot_num,
                                              std::int64_t remote_lpar_id,
                                              std::int64_t remote_slot_num, std::string_view wwpn1,
                                              std::string_view wwpn2) {
  // Built once so that every exit, including the two refusals, carries the same failure text.
  const std::string what =
      dlparAdaptersForLpar("add virtual FC client adapter", lpar_name, system_name);
  // Each WWPN is escaped on its own and labelled by its attribute name. wwpn2 is not checked when
  // wwpn1 is refused.
  const Result<std::string> first = attributeListValue("wwpn1", wwpn1);
  if (!first) return runChange(client, std::unexpected(first.error()), what);
  const Result<std::string> second = attributeListValue("wwpn2", wwpn2);
  if (!second) return runChange(client, std::unexpected(second.error()), what);
  // The list is the client pairing followed by the two WWPNs, e.g.
  // "adapter_type=client,remote_lpar_id=3,remote_slot_num=21,wwpn1=<first>,wwpn2=<second>".
  return runChange(
      client,
      virtualio(system_name, "a", lpar_name, "fc", slot_num,
                fmt::format("{},wwpn1={},wwpn2={}",
                            partner("client", remote_lpar_id, remote_slot_num), *first, *second)),
      what);
}

Status DLPARAddVirtualFCServerAdapter(const Client& client, std::string_view system_name,
                                      std::string_view lpar_name, std::int64_t slot_num,
                                      std::int64_t remote_lpar_id, std::int64_t remote_slot_num) {
  return addStorageAdapter(client, system_name, lpar_name, "fc", "server", slot_num, remote_lpar_id,
                           remote_slot_num, "add virtual FC server adapter");
}

Status DLPARRemoveVirtualFCAdapter(const Client& client, std::string_view system_name,
                                   std::string_view lpar_name, std::int64_t slot_num) {
  // Like the other removals, it gives only the slot, with no client or server type.
  return runChange(client, virtualio(system_name, "r", lpar_name, "fc", slot_num),
                   dlparAdaptersForLpar("remove virtual FC adapter", lpar_name, system_name));
}

}  // namespace vantrel::console

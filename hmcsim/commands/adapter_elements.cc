/*
 * Turns one element of a configuration-data adapter or slot list into the world's adapter record,
 * or into an error that names the attribute and quotes the element. Each reader splits the element
 * with SplitOn. It parses every field into an optional or flag first, then tests them all in one
 * condition. Any failure gives the same InvalidValueMessage. The SCSI and Fibre Channel readers
 * share ReadStorageFields. Partner fields go through ReadPartner, where an empty field or "any"
 * leaves the value unset. The vNIC reader instead walks colon-separated key=value pairs.
 */
#include "hmcsim/commands/adapter_elements.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "hmcsim/commands/config_values.h"

namespace vantrel::hmcsim::commands {
namespace {

// Upper bound for slot numbers and also for partner partition IDs in ReadPartner.
constexpr std::int64_t kMaxSlot = 65535;
// VLAN IDs for Ethernet elements run 1..4094; the vNIC port VLAN also accepts 0.
constexpr std::int64_t kAdapterElementsMaxVlan = 4094;

// Always yields at least one field, and empty fields keep their places: "1//3" gives "1", "", "3",
// and "" gives one empty field.
std::vector<std::string_view> SplitOn(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    // On the last field end is npos, so the length npos - start runs past the text and substr
    // clamps it to the remainder.
    fields.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// Both length bounds are inclusive; characters are widened to unsigned char so std::isxdigit never
// sees a negative value.
bool IsHex(std::string_view text, std::size_t min_length, std::size_t max_length) {
  return text.size() >= min_length && text.size() <= max_length &&
         std::ranges::all_of(text, [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Upper-cases stored MAC addresses and DRC indexes so they are kept in one form.
std::string Upper(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(),
                         [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

std::optional<int> AdapterElementsSlot(std::string_view text) {
  // The range check keeps the value within int before the narrowing cast.
  const auto slot = ReadInteger(text, 0, kMaxSlot);
  if (!slot) return std::nullopt;
  return static_cast<int>(*slot);
}

// A partner field: empty or "any" stands for any partition or slot.
struct Partner {
  // valid turns false only when a field other than empty or "any" fails to parse; an unset value
  // means any.
  bool valid = true;
  std::optional<int> value;
};

// Partition IDs start at 1, slot numbers at 0.
Partner ReadPartner(std::string_view text, std::int64_t min) {
  // The default Partner is valid with no value, which means any.
  if (text.empty() || text == "any") return {};
  // Partition IDs share the slot upper bound of 65535.
  const auto number = ReadInteger(text, min, kMaxSlot);
  if (!number) return {.valid = false, .value = std::nullopt};
  return {.valid = true, .value = static_cast<int>(*number)};
}

std::optional<std::vector<int>> ReadVlanList(std::string_view text) {
  std::vector<int> vlans;
  // An empty field is an empty list, not an error; otherwise one bad item rejects the whole list,
  // and duplicates are kept in order.
  if (text.empty()) return vlans;
  for (const std::string_view item : SplitOn(text, ',')) {
    const auto vlan = ReadInteger(item, 1, kAdapterElementsMaxVlan);
    if (!vlan) return std::nullopt;
    vlans.push_back(static_cast<int>(*vlan));
  }
  return vlans;
}

// The shared fields of SCSI and Fibre Channel elements, from `fields` starting at the slot.
std::optional<VirtualStorageAdapter> ReadStorageFields(const std::vector<std::string_view>& fields,
                                                       std::string_view required) {
  // Reads indexes 0..4, so callers must check the field count first; the required flag comes in
  // separately because it sits at index 5 for SCSI and 6 for Fibre Channel.
  const auto slot = AdapterElementsSlot(fields[0]);
  const auto is_required = ReadFlag(required);
  const Partner remote_id = ReadPartner(fields[2], 1);
  const Partner remote_slot = ReadPartner(fields[4], 0);
  // Only the exact lowercase words "client" and "server" are accepted.
  const bool known_type = fields[1] == "client" || fields[1] == "server";
  if (!slot || !is_required || !known_type || !remote_id.valid || !remote_slot.valid) {
    return std::nullopt;
  }
  VirtualStorageAdapter adapter;
  adapter.slot = *slot;
  adapter.adapter_type = std::string(fields[1]);
  adapter.remote_lpar_id = remote_id.value;
  // The partner name is copied without checks and may be empty.
  adapter.remote_lpar_name = std::string(fields[3]);
  adapter.remote_slot = remote_slot.value;
  adapter.required = *is_required;
  return adapter;
}

// Either a partner ID or a non-empty partner name counts as naming the partner.
bool NamesPartner(const VirtualStorageAdapter& adapter) {
  return adapter.remote_lpar_id || !adapter.remote_lpar_name.empty();
}

}  // namespace

std::expected<VirtualEthernet, std::string> ReadEthernetElement(std::string_view element) {
  const auto invalid = std::unexpected(InvalidValueMessage("virtual_eth_adapters", element));
  std::vector<std::string_view> fields = SplitOn(element, '/');
  // Takes 6 to 10 fields; resize pads the missing trailing fields with empty views so indexes 6..9
  // are safe. "2/1/1/10,20//1" has six fields and an empty vswitch and MAC.
  if (fields.size() < 6 || fields.size() > 10) return invalid;
  fields.resize(10);
  const auto slot = AdapterElementsSlot(fields[0]);
  const auto ieee = ReadFlag(fields[1]);
  const auto port_vlan = ReadInteger(fields[2], 1, kAdapterElementsMaxVlan);
  const auto addl_vlans = ReadVlanList(fields[3]);
  // An empty priority becomes an engaged optional holding 0, so it passes the check below and is
  // stored as 0.
  const auto trunk_priority = fields[4].empty() ? 0 : ReadInteger(fields[4], 0, 15);
  const auto required = ReadFlag(fields[5]);
  // A MAC must be exactly 12 hex digits with no separators.
  const bool mac_ok = fields[7].empty() || IsHex(fields[7], 12, 12);
  // QoS is only checked, never stored; field 8 is neither checked nor kept.
  const bool qos_ok = fields[9].empty() || fields[9] == "none" || ReadInteger(fields[9], 0, 7);
  if (!slot || !ieee || !port_vlan || !addl_vlans || !trunk_priority || !required || !mac_ok ||
      !qos_ok) {
    return invalid;
  }
  // Tagged VLANs travel only on an IEEE 802.1Q adapter.
  if (!*ieee && !addl_vlans->empty()) return invalid;
  VirtualEthernet adapter;
  adapter.slot = *slot;
  adapter.ieee = *ieee;
  adapter.port_vlan_id = static_cast<int>(*port_vlan);
  adapter.addl_vlan_ids = *addl_vlans;
  adapter.trunk_priority = static_cast<int>(*trunk_priority);
  adapter.required = *required;
  adapter.vswitch = std::string(fields[6]);
  // An empty MAC stays empty after Upper.
  adapter.mac_addr = Upper(fields[7]);
  return adapter;
}

std::expected<VirtualStorageAdapter, std::string> ReadScsiElement(std::string_view element) {
  const auto invalid = std::unexpected(InvalidValueMessage("virtual_scsi_adapters", element));
  const std::vector<std::string_view> fields = SplitOn(element, '/');
  // SCSI takes exactly six fields, with required last.
  if (fields.size() != 6) return invalid;
  auto adapter = ReadStorageFields(fields, fields[5]);
  if (!adapter) return invalid;
  // Only a client must name its partner and remote slot; a server may leave both as any.
  if (adapter->adapter_type == "client" && (!NamesPartner(*adapter) || !adapter->remote_slot)) {
    return invalid;
  }
  return std::move(*adapter);
}

std::expected<VirtualStorageAdapter, std::string> ReadFibreChannelElement(
    std::string_view element) {
  const auto invalid = std::unexpected(InvalidValueMessage("virtual_fc_adapters", element));
  const std::vector<std::string_view> fields = SplitOn(element, '/');
  // Fibre Channel takes seven fields; WWPNs are at index 5 and required is at index 6. Both ends
  // must name a partner and a remote slot.
  if (fields.size() != 7) return invalid;
  auto adapter = ReadStorageFields(fields, fields[6]);
  if (!adapter || !NamesPartner(*adapter) || !adapter->remote_slot) return invalid;
  // An empty WWPN field leaves the list empty for either adapter type.
  if (!fields[5].empty()) {
    const std::vector<std::string_view> wwpns = SplitOn(fields[5], ',');
    // Requires exactly two values of 16 hex digits each, e.g. "c0507601a2b30000,c0507601a2b30001";
    // they are stored as written, not upper-cased.
    const bool pair = wwpns.size() == 2 && IsHex(wwpns[0], 16, 16) && IsHex(wwpns[1], 16, 16);
    // The hypervisor gives WWPNs to clients only.
    if (!pair || adapter->adapter_type == "server") return invalid;
    for (const std::string_view wwpn : wwpns) adapter->wwpns.push_back(std::string(wwpn));
  }
  return std::move(*adapter);
}

std::expected<VirtualSerial, std::string> ReadSerialElement(std::string_view element) {
  const auto invalid = std::unexpected(InvalidValueMessage("virtual_serial_adapters", element));
  const std::vector<std::string_view> fields = SplitOn(element, '/');
  // supports_hmc at index 2 shifts the partner fields one place later than in storage elements, so
  // ReadStorageFields is not used here.
  if (fields.size() != 7) return invalid;
  const auto slot = AdapterElementsSlot(fields[0]);
  const bool known_type = fields[1] == "client" || fields[1] == "server";
  // An empty supports_hmc field becomes an engaged false, so it passes the check.
  const auto supports_hmc = fields[2].empty() ? false : ReadFlag(fields[2]);
  const Partner remote_id = ReadPartner(fields[3], 1);
  const Partner remote_slot = ReadPartner(fields[5], 0);
  const auto required = ReadFlag(fields[6]);
  if (!slot || !known_type || !supports_hmc || !remote_id.valid || !remote_slot.valid ||
      !required) {
    return invalid;
  }
  VirtualSerial adapter;
  adapter.slot = *slot;
  adapter.adapter_type = std::string(fields[1]);
  adapter.supports_hmc = *supports_hmc;
  adapter.remote_lpar_id = remote_id.value;
  adapter.remote_lpar_name = std::string(fields[4]);
  adapter.remote_slot = remote_slot.value;
  adapter.required = *required;
  return adapter;
}

std::expected<ProfileIoSlot, std::string> ReadIoSlotElement(std::string_view element) {
  const auto invalid = std::unexpected(InvalidValueMessage("io_slots", element));
  const std::vector<std::string_view> fields = SplitOn(element, '/');
  if (fields.size() != 3) return invalid;
  // The pool may be empty, "none" or 0..255; it is checked and then dropped.
  const bool pool_ok = fields[1].empty() || fields[1] == "none" || ReadInteger(fields[1], 0, 255);
  const auto required = ReadFlag(fields[2]);
  // The DRC index must be 1 to 8 hex digits; it is stored upper-cased.
  if (!IsHex(fields[0], 1, 8) || !pool_ok || !required) return invalid;
  return ProfileIoSlot{.drc_index = Upper(fields[0]), .required = *required};
}

std::expected<VirtualNic, std::string> ReadNicElement(std::string_view element) {
  const auto invalid = std::unexpected(InvalidValueMessage("vnic_adapters", element));
  VirtualNic adapter;
  // The whole element is kept verbatim before any pair is checked.
  adapter.settings = std::string(element);
  bool has_slot = false;
  // An empty element gives one empty pair, which has no '=' and is rejected. Unknown keys are
  // skipped, and a repeated key overwrites the earlier value.
  for (const std::string_view pair : SplitOn(element, ':')) {
    const std::size_t equals = pair.find('=');
    // equals == 0 rejects a pair with an empty key such as "=5".
    if (equals == std::string_view::npos || equals == 0) return invalid;
    const std::string_view key = pair.substr(0, equals);
    const std::string_view value = pair.substr(equals + 1);
    if (key == "slot_num") {
      const auto slot = AdapterElementsSlot(value);
      if (!slot) return invalid;
      adapter.slot = *slot;
      has_slot = true;
    } else if (key == "port_vlan_id") {
      // Unlike Ethernet elements, a vNIC port VLAN may be 0.
      const auto vlan = ReadInteger(value, 0, kAdapterElementsMaxVlan);
      if (!vlan) return invalid;
      adapter.port_vlan_id = static_cast<int>(*vlan);
    } else if (key == "mac_addr") {
      if (!IsHex(value, 12, 12)) return invalid;
      adapter.mac_addr = Upper(value);
    } else if (key == "is_required") {
      const auto required = ReadFlag(value);
      if (!required) return invalid;
      adapter.required = *required;
    }
    // Backing devices, failover and the like are kept in the settings only.
  }
  // slot_num is the only key that must appear.
  if (!has_slot) return invalid;
  return adapter;
}

}  // namespace vantrel::hmcsim::commands

/*
 * Handles chhwres virtual Ethernet requests on a running partition: -o a adds an adapter, -o r
 * removes one and -o s changes one in place. ChangeVirtualEthernet first reads what the command
 * line alone decides: the target, the slot, and the -a attributes for an add or a set. It then
 * makes every check that needs system state inside one ChangeManagedSystem callback. An add runs
 * ChhwresEthernetReadAddRequest then ChhwresEthernetAddAdapter, and a set runs ReadSetRequest then
 * SetAdapter. Both resolve the switch through ResolveSwitch.
 */
#include "hmcsim/commands/dlpar/chhwres_ethernet.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/dlpar/dlpar_checks.h"
#include "hmcsim/commands/dlpar/dlpar_request.h"
#include "hmcsim/commands/config_data.h"
#include "hmcsim/commands/config_values.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;
using Refusal = std::unexpected<std::string>;

// VLAN IDs run from 1 to this bound, so port_vlan_id=5000 or an additional VLAN of 0 is an invalid
// value.
constexpr std::int64_t kChhwresEthernetMaxVlan = 4094;

// Every name an add accepts. A set uses this list to tell profile-only attributes (is_trunk,
// trunk_priority, mac_addr) from plain unknown names.
constexpr std::array<std::string_view, 7> kAddAttributes = {
    "ieee_virtual_eth", "port_vlan_id", "addl_vlan_ids", "is_trunk",
    "trunk_priority",   "vswitch",      "mac_addr"};

// What -o s may change on a running adapter: VLAN settings freely, the port VLAN and the
// switch only when the line allows the network to be disrupted. "+" and "-" add to and take
// from the additional VLANs.
constexpr std::array<std::string_view, 6> kSetAttributes = {"ieee_virtual_eth", "addl_vlan_ids",
                                                            "addl_vlan_ids+",   "addl_vlan_ids-",
                                                            "port_vlan_id",     "vswitch"};

bool Known(std::span<const std::string_view> names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

// A VLAN list ("200,300"); nullopt when one of them is no VLAN ID.
std::optional<std::vector<int>> VlanList(ConfigValues& values, std::string_view name) {
  const auto elements = values.List(name);
  if (!elements) return std::nullopt;
  std::vector<int> vlans;
  for (const std::string& element : *elements) {
    // Each element must be an integer in 1..4094. One bad element refuses the whole attribute, and
    // the message quotes the attribute's full text.
    const auto vlan = ReadInteger(element, 1, kChhwresEthernetMaxVlan);
    if (!vlan) {
      values.Refuse(InvalidValueMessage(name, values.Text(name).value_or("")));
      return std::nullopt;
    }
    // Duplicates are dropped and first-seen order is kept, so "30,40,30" becomes [30, 40].
    if (std::ranges::find(vlans, *vlan) == vlans.end()) vlans.push_back(static_cast<int>(*vlan));
  }
  return vlans;
}

// Exactly twelve hex digits in either case with no separators: "0a0b0c0d0e0f" passes,
// "0a:0b:0c:0d:0e:0f" does not.
bool IsMac(const std::string& text) {
  return text.size() == 12 &&
         std::ranges::all_of(text, [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Builds the adapter from -a alone, with no system state. Unknown names and a missing port_vlan_id
// are refused before any value is read. Value refusals are recorded in values and surface through
// FirstError.
std::expected<VirtualEthernet, Outcome> ChhwresEthernetReadAddRequest(const HmcArguments& arguments,
                                                                      int slot) {
  std::vector<ConfigAttribute> attributes;
  // Without -a the list stays empty, and the port_vlan_id check then refuses the request.
  if (const auto text = arguments.Value("-a")) {
    auto parsed = ParseConfigData(*text);
    if (!parsed) return std::unexpected(ConsoleError(parsed.error()));
    attributes = std::move(*parsed);
  }
  for (const ConfigAttribute& attribute : attributes) {
    if (!Known(kAddAttributes, attribute.name)) {
      return std::unexpected(ConsoleError(UnknownAttributeMessage(attribute.name)));
    }
  }
  ConfigValues values(attributes);
  if (!values.Has("port_vlan_id")) {
    return std::unexpected(ConsoleError(MissingAttributesMessage({"port_vlan_id"})));
  }
  VirtualEthernet adapter;
  adapter.slot = slot;
  adapter.ieee = values.Flag("ieee_virtual_eth").value_or(false);
  adapter.port_vlan_id = static_cast<int>(
      values.Integer("port_vlan_id", 1, kChhwresEthernetMaxVlan).value_or(adapter.port_vlan_id));
  adapter.addl_vlan_ids = VlanList(values, "addl_vlan_ids").value_or(std::vector<int>{});
  const bool trunk = values.Flag("is_trunk").value_or(false);
  // Read even without is_trunk, so that a priority given with no trunk can be refused below.
  const auto priority = values.Integer("trunk_priority", 1, 15);
  adapter.vswitch = values.Text("vswitch").value_or("");  // empty: the system's default
  if (const auto mac = values.Text("mac_addr")) {
    // An invalid MAC is still copied in, but the recorded refusal makes FirstError return before
    // the adapter is used.
    if (!IsMac(*mac)) values.Refuse(InvalidValueMessage("mac_addr", *mac));
    adapter.mac_addr = *mac;
    // Stored in upper case: mac_addr=0a0b0c0d0e0f lists as 0A0B0C0D0E0F.
    std::ranges::transform(adapter.mac_addr, adapter.mac_addr.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  }
  // Value errors come before the pairing rules, so is_trunk=1,trunk_priority=20 reports 20 as
  // invalid rather than trunk_priority as missing.
  if (const auto& error = values.FirstError()) return std::unexpected(ConsoleError(*error));
  // A trunk adapter bridges to a physical network and needs its priority; tagged VLANs need
  // an IEEE 802.1Q adapter.
  if (trunk && !priority) {
    return std::unexpected(ConsoleError(MissingAttributesMessage({"trunk_priority"})));
  }
  if (!trunk && priority) {
    return std::unexpected(
        ConsoleError("HSCL0596 The attribute trunk_priority is only valid for trunk adapters."));
  }
  // A trunk always has a priority in 1..15 here, so trunk_priority > 0 is how
  // ChhwresEthernetAddAdapter recognises a trunk.
  adapter.trunk_priority = trunk ? static_cast<int>(*priority) : 0;
  // The refusal quotes the deduplicated list joined with commas, e.g. "6".
  if (!adapter.ieee && !adapter.addl_vlan_ids.empty()) {
    return std::unexpected(ConsoleError(InvalidValueMessage(
        "addl_vlan_ids", fmt::format("{}", fmt::join(adapter.addl_vlan_ids, ",")))));
  }
  return adapter;
}

// The switch the adapter names, or the system's default one; a switch the system lacks is
// the console's refusal.
std::expected<void, std::string> ResolveSwitch(const ManagedSystem& system,
                                               VirtualEthernet& adapter) {
  const auto& switches = system.virtual_switches;
  // An empty name takes the first switch marked default. If none is marked, the name stays empty
  // and the lookup below refuses it.
  if (adapter.vswitch.empty()) {
    const auto fallback = std::ranges::find_if(switches, &VirtualSwitch::is_default);
    if (fallback != switches.end()) adapter.vswitch = fallback->name;
  }
  if (std::ranges::find(switches, adapter.vswitch, &VirtualSwitch::name) != switches.end()) {
    return {};
  }
  return Refusal(fmt::format("HSCL3E03 The virtual switch {} was not found on managed system {}.",
                             adapter.vswitch, system.name));
}

std::expected<void, Outcome> ChhwresEthernetAddAdapter(const ManagedSystem& system,
                                                       Partition& partition,
                                                       VirtualEthernet adapter) {
  // Checked before the switch, so a trunk on another kind of partition is refused even when its
  // switch is also unknown.
  if (adapter.trunk_priority > 0 && !partition.IsVirtualIoServer()) {
    return std::unexpected(ConsoleError(
        "HSCL0596 The attribute is_trunk is only valid for Virtual I/O Server partitions."));
  }
  // adapter is this function's own copy, so the default switch name goes only into what is stored.
  if (auto found = ResolveSwitch(system, adapter); !found) {
    return std::unexpected(ConsoleError(found.error()));
  }
  if (std::ssize(adapter.addl_vlan_ids) > system.virtual_io.max_vlans_per_port) {
    return std::unexpected(ConsoleError(fmt::format(
        "HSCL058C The virtual Ethernet adapter in slot {} has more than {} additional VLANs.",
        adapter.slot, system.virtual_io.max_vlans_per_port)));
  }
  // Valid slots are 0 to max_virtual_slots - 1 of the running partition: with 20, slot 19 is
  // accepted and 20 refused. true selects the HSCL294C DLPAR ADD wording.
  if (adapter.slot >= partition.max_virtual_slots) {
    return std::unexpected(DlparFailure(
        true, fmt::format("The virtual slot number {} is not valid: partition {} has {} "
                          "virtual slots.",
                          adapter.slot, partition.name, partition.max_virtual_slots)));
  }
  // binary_search needs UsedSlots sorted ascending. It spans all adapter kinds, so a slot held by
  // a SCSI adapter is refused too.
  if (std::ranges::binary_search(partition.adapters.UsedSlots(), adapter.slot)) {
    return std::unexpected(
        DlparFailure(true, fmt::format("The virtual slot {} of partition {} is already in use.",
                                       adapter.slot, partition.name)));
  }
  // A MAC is generated only when the request gave none, from the system prefix, partition ID and
  // slot.
  if (adapter.mac_addr.empty()) {
    adapter.mac_addr = HypervisorMac(system.virtual_io.mac_prefix, partition.id, adapter.slot);
  }
  partition.adapters.eth.push_back(std::move(adapter));
  return {};
}

std::string NoAdapter(const Partition& partition, int slot) {
  return fmt::format("There is no virtual Ethernet adapter in virtual slot {} of partition {}.",
                     slot, partition.name);
}

std::expected<void, Outcome> ChhwresEthernetRemoveAdapter(Partition& partition, int slot) {
  auto& adapters = partition.adapters.eth;
  // Only the Ethernet list is searched, so a slot holding another adapter kind reads as empty.
  // false selects the HSCL294D DLPAR REMOVE wording.
  const auto found = std::ranges::find(adapters, slot, &VirtualEthernet::slot);
  if (found == adapters.end())
    return std::unexpected(DlparFailure(false, NoAdapter(partition, slot)));
  adapters.erase(found);
  return {};
}

// The console's codes and wording for the refusals of a set are not known from any capture;
// they are ours, in the console's style.
std::expected<void, std::string> SetAdapter(const ManagedSystem& system, Partition& partition,
                                            int slot,
                                            const std::vector<ConfigAttribute>& attributes,
                                            bool allow_disruption) {
  // All names are checked before the adapter is looked up, so a profile-only or disruption refusal
  // wins over a missing adapter.
  for (const ConfigAttribute& attribute : attributes) {
    if (Known(kAddAttributes, attribute.name) && !Known(kSetAttributes, attribute.name)) {
      return Refusal(fmt::format(
          "HSCL2951 The attribute {} of a virtual Ethernet adapter can only be changed in a "
          "partition profile.",
          attribute.name));
    }
    if (!Known(kSetAttributes, attribute.name)) {
      return Refusal(UnknownAttributeMessage(attribute.name));
    }
    // Only these two need --allownetdisrupt; VLAN settings never do.
    const bool disrupts = attribute.name == "port_vlan_id" || attribute.name == "vswitch";
    if (disrupts && !allow_disruption) {
      return Refusal(fmt::format(
          "HSCL2952 Changing the attribute {} of a virtual Ethernet adapter interrupts the "
          "network of running partition {}. Specify --allownetdisrupt to change it.",
          attribute.name, partition.name));
    }
  }
  auto& adapters = partition.adapters.eth;
  const auto found = std::ranges::find(adapters, slot, &VirtualEthernet::slot);
  if (found == adapters.end()) return Refusal("HSCL2950 " + NoAdapter(partition, slot));
  // Work happens on a copy, so any refusal leaves the stored adapter as it was. The copy replaces
  // it only after every check passes.
  VirtualEthernet adapter = *found;
  ConfigValues values(attributes);
  adapter.ieee = values.Flag("ieee_virtual_eth").value_or(adapter.ieee);
  adapter.port_vlan_id = static_cast<int>(
      values.Integer("port_vlan_id", 1, kChhwresEthernetMaxVlan).value_or(adapter.port_vlan_id));
  // A whole list replaces the old one first, then + adds and - removes. So addl_vlan_ids=30,40
  // together with addl_vlan_ids-=30 leaves [40].
  adapter.addl_vlan_ids = VlanList(values, "addl_vlan_ids").value_or(adapter.addl_vlan_ids);
  // Only absent VLANs are appended: [30,40] with +=50 becomes [30,40,50].
  for (const int vlan : VlanList(values, "addl_vlan_ids+").value_or(std::vector<int>{})) {
    if (std::ranges::find(adapter.addl_vlan_ids, vlan) == adapter.addl_vlan_ids.end()) {
      adapter.addl_vlan_ids.push_back(vlan);
    }
  }
  for (const int vlan : VlanList(values, "addl_vlan_ids-").value_or(std::vector<int>{})) {
    // Removing a VLAN the adapter lacks is not an error.
    std::erase(adapter.addl_vlan_ids, vlan);
  }
  adapter.vswitch = values.Text("vswitch").value_or(adapter.vswitch);
  if (const auto& error = values.FirstError()) return Refusal(*error);
  // Judged on the result, so addl_vlan_ids+=8 on a non-IEEE adapter is refused.
  if (!adapter.ieee && !adapter.addl_vlan_ids.empty()) {
    return Refusal(InvalidValueMessage("addl_vlan_ids",
                                       fmt::format("{}", fmt::join(adapter.addl_vlan_ids, ","))));
  }
  if (auto known = ResolveSwitch(system, adapter); !known) return known;
  *found = std::move(adapter);
  return {};
}

std::expected<std::vector<ConfigAttribute>, Outcome> ReadSetRequest(const HmcArguments& arguments,
                                                                    std::string_view usage) {
  const auto text = arguments.Value("-a");
  // For a set a missing -a is a usage error; names and values are judged later in SetAdapter.
  if (!text) return std::unexpected(UsageError("A required option is missing: -a", usage));
  auto attributes = ParseConfigData(*text);
  if (!attributes) return std::unexpected(ConsoleError(attributes.error()));
  return std::move(*attributes);
}

}  // namespace

Outcome ChangeVirtualEthernet(const CommandContext& context, const HmcArguments& arguments,
                              std::string_view usage) {
  const auto request = ReadDlparRequest(arguments, "ars", usage);
  if (!request) return request.error();
  const auto slot = ReadVirtualSlot(arguments, usage);
  if (!slot) return slot.error();
  std::optional<VirtualEthernet> added;
  std::vector<ConfigAttribute> settings;
  // Command-line errors are returned before the system is looked up, so they win over an unknown
  // system or an inactive partition.
  if (request->operation == "a") {
    auto read = ChhwresEthernetReadAddRequest(arguments, *slot);
    if (!read) return read.error();
    added = std::move(*read);
  } else if (request->operation == "s") {
    auto read = ReadSetRequest(arguments, usage);
    if (!read) return read.error();
    settings = std::move(*read);
  }
  const bool allow_disruption = arguments.Has("--allownetdisrupt");

  // The callback can only return a string, so a refusal's full Outcome travels out through this
  // variable.
  std::optional<Outcome> refused;
  const auto changed = context.world.ChangeManagedSystem(
      request->system, [&](ManagedSystem& system) -> std::expected<void, std::string> {
        auto partition = FindTarget(system, request->partition);
        if (!partition) {
          refused = ConsoleError(partition.error());
        } else if (auto active = CheckDlparRmc(**partition); !active) {
          refused = ConsoleError(active.error());
        } else if (request->operation == "a") {
          if (auto done = ChhwresEthernetAddAdapter(system, **partition, *added); !done)
            refused = done.error();
        } else if (request->operation == "r") {
          if (auto done = ChhwresEthernetRemoveAdapter(**partition, *slot); !done)
            refused = done.error();
        } else if (auto done = SetAdapter(system, **partition, *slot, settings, allow_disruption);
                   !done) {
          refused = ConsoleError(done.error());
        }
        // A refusal makes the callback report failure; the string is never shown, and the recorded
        // Outcome is returned below.
        if (refused) return std::unexpected(std::string("refused"));
        return {};
      });
  // Only a missing system is singled out; a failure caused by a refusal falls through to that
  // refusal.
  if (!changed && changed.error().no_such_system) return UnknownSystem(request->system);
  if (refused) return *refused;
  return Done();
}

}  // namespace vantrel::hmcsim::commands

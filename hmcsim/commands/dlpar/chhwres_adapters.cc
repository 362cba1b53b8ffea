/*
 * Adds a virtual SCSI or Fibre Channel adapter to a partition, or removes one, for chhwres.
 * ChangeVirtualStorageAdapters reads the operation, the target and the slot, and for an add it
 * also parses -a into an adapter, all before the world is touched. It then looks up the partition
 * inside ChangeManagedSystem, checks the partition's RMC connection and runs the add or the
 * remove. An add checks the slot range, then whether the slot is free, then whether the partition
 * may serve, and then resolves the partner, so the first check that fails decides the refusal. A
 * refusal is kept as an Outcome beside the callback and returned in place of Done.
 */
#include "hmcsim/commands/dlpar/chhwres_adapters.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/dlpar/dlpar_checks.h"
#include "hmcsim/commands/dlpar/dlpar_request.h"
#include "hmcsim/commands/config_data.h"
#include "hmcsim/commands/config_values.h"
#include "hmcsim/commands/partition_target.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// Any subtype other than "fc" reads as SCSI in messages.
std::string KindName(std::string_view subtype) {
  return subtype == "fc" ? "Fibre Channel" : "SCSI";
}

// 16 hexadecimal digits.
bool IsWwpn(const std::string& text) {
  // isxdigit accepts either letter case. Taking the character as unsigned char keeps bytes above
  // 127 from reaching isxdigit as negative values.
  return text.size() == 16 &&
         std::ranges::all_of(text, [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Only a Virtual I/O Server serves storage to others (IBM i serves virtual SCSI too).
std::expected<void, std::string> CheckServerHost(const Partition& partition,
                                                 std::string_view subtype,
                                                 const VirtualStorageAdapter& adapter) {
  // A client may be added to any partition. A server needs a Virtual I/O Server, except that a
  // SCSI server may also go on an os400 partition; a Fibre Channel server on os400 is still
  // refused.
  if (adapter.adapter_type != "server" || partition.IsVirtualIoServer()) return {};
  if (subtype == "scsi" && partition.lpar_env == "os400") return {};
  return std::unexpected(fmt::format(
      "A virtual {} server adapter cannot be added to partition {}, which is not a Virtual I/O "
      "Server.",
      KindName(subtype), partition.name));
}

// Reads -a for an add: adapter_type and the partner, as the console's -a takes them.
std::expected<VirtualStorageAdapter, Outcome> ChhwresAdaptersReadAddRequest(
    const HmcArguments& arguments, std::string_view subtype, int slot) {
  // Without -a the list stays empty, and the add fails below on the missing adapter_type.
  std::vector<ConfigAttribute> attributes;
  if (const auto text = arguments.Value("-a")) {
    auto parsed = ParseConfigData(*text);
    if (!parsed) return std::unexpected(ConsoleError(parsed.error()));
    attributes = std::move(*parsed);
  }
  // Every attribute name is checked against this list first, so an unknown one such as vlan=3 is
  // refused before any value is read. The wwpn attributes are known only for fc, so on scsi they
  // are refused as unknown.
  std::vector<std::string_view> known = {"adapter_type", "remote_lpar_id", "remote_lpar_name",
                                         "remote_slot_num"};
  // wwpn1 and wwpn2 name the pair one by one, the form our own client writes.
  if (subtype == "fc") known.insert(known.end(), {"wwpns", "wwpn1", "wwpn2"});
  for (const ConfigAttribute& attribute : attributes) {
    if (std::ranges::find(known, attribute.name) == known.end()) {
      return std::unexpected(ConsoleError(UnknownAttributeMessage(attribute.name)));
    }
  }
  ConfigValues values(attributes);
  // adapter_type is the one attribute every add requires.
  if (!values.Has("adapter_type")) {
    return std::unexpected(ConsoleError(MissingAttributesMessage({"adapter_type"})));
  }
  VirtualStorageAdapter adapter;
  adapter.slot = slot;
  // A value other than client or server is refused through FirstError below, as the test with
  // "both" expects.
  adapter.adapter_type = values.OneOf("adapter_type", {"client", "server"}).value_or("client");
  // Partner IDs are taken in 1..65535, remote slots in 0..65535.
  if (const auto id = values.Integer("remote_lpar_id", 1, 65535)) {
    adapter.remote_lpar_id = static_cast<int>(*id);
  }
  adapter.remote_lpar_name = values.Text("remote_lpar_name").value_or("");
  if (const auto remote_slot = values.Integer("remote_slot_num", 0, 65535)) {
    adapter.remote_slot = static_cast<int>(*remote_slot);
  }
  if (const auto wwpns = values.List("wwpns")) adapter.wwpns = *wwpns;
  const auto wwpn1 = values.Text("wwpn1");
  const auto wwpn2 = values.Text("wwpn2");
  // wwpn1 and wwpn2 form a two-item list in that order. Given beside wwpns, they are refused
  // through values. Giving only one of them leaves an empty string in the other place, which fails
  // IsWwpn below. For example, wwpn1=xyz,wwpn2=c050760431670011 is refused as the value
  // "xyz,c050760431670011" for wwpns.
  if (wwpn1 || wwpn2) {
    if (!adapter.wwpns.empty()) values.Refuse(InvalidValueMessage("wwpn1", wwpn1.value_or("")));
    adapter.wwpns = {wwpn1.value_or(""), wwpn2.value_or("")};
  }
  // All values are read before this check, so the error reported is the first one values recorded.
  if (const auto& error = values.FirstError()) return std::unexpected(ConsoleError(*error));

  // A client, and either end of a Fibre Channel pair, must name its partner and its slot.
  const bool names_partner = adapter.remote_lpar_id || !adapter.remote_lpar_name.empty();
  const bool partner_needed = adapter.adapter_type == "client" || subtype == "fc";
  std::vector<std::string_view> missing;
  if (partner_needed && !names_partner) missing.push_back("remote_lpar_id");
  if (partner_needed && !adapter.remote_slot) missing.push_back("remote_slot_num");
  if (!missing.empty()) return std::unexpected(ConsoleError(MissingAttributesMessage(missing)));
  // WWPNs are kept only as exactly two 16-digit values on a client. Any WWPNs on a server, or a
  // list of another length, is refused with the list joined by commas.
  const bool wwpn_pair =
      adapter.wwpns.empty() || (adapter.wwpns.size() == 2 && adapter.adapter_type == "client" &&
                                std::ranges::all_of(adapter.wwpns, IsWwpn));
  if (!wwpn_pair) {
    return std::unexpected(ConsoleError(
        InvalidValueMessage("wwpns", fmt::format("{}", fmt::join(adapter.wwpns, ",")))));
  }
  return adapter;
}

// The partner the adapter names, completed; its absence is the hypervisor's refusal.
std::expected<void, std::string> ResolvePartner(const ManagedSystem& system,
                                                VirtualStorageAdapter& adapter) {
  // An adapter that names neither a partner ID nor a partner name is left as it is.
  const auto& partitions = system.partitions;
  if (!adapter.remote_lpar_id && adapter.remote_lpar_name.empty()) return {};
  // When both are given the ID decides the lookup, and the name must then match the partition
  // found, or the add is refused as not found by ID.
  const auto remote =
      adapter.remote_lpar_id
          ? std::ranges::find(partitions, *adapter.remote_lpar_id, &Partition::id)
          : std::ranges::find(partitions, adapter.remote_lpar_name, &Partition::name);
  if (remote == partitions.end() ||
      (!adapter.remote_lpar_name.empty() && remote->name != adapter.remote_lpar_name)) {
    return std::unexpected(
        adapter.remote_lpar_id
            ? fmt::format("The partition with ID {} was not found.", *adapter.remote_lpar_id)
            : fmt::format("The partition named {} was not found.", adapter.remote_lpar_name));
  }
  // Both halves are filled from the partition found, so an add that names only ID 2 also lists the
  // name db 01.
  adapter.remote_lpar_id = remote->id;
  adapter.remote_lpar_name = remote->name;
  return {};
}

std::expected<void, Outcome> ChhwresAdaptersAddAdapter(const ManagedSystem& system,
                                                       Partition& partition,
                                                       std::string_view subtype,
                                                       VirtualStorageAdapter adapter) {
  // The slot must be below max_virtual_slots: with 200 slots, slot 200 is refused.
  if (adapter.slot >= partition.max_virtual_slots) {
    // true gives the refusal the ADD heading; the removal below passes false and gets REMOVE, as
    // the tests show.
    return std::unexpected(DlparFailure(
        true, fmt::format("The virtual slot number {} is not valid: partition {} has {} "
                          "virtual slots.",
                          adapter.slot, partition.name, partition.max_virtual_slots)));
  }
  // binary_search needs UsedSlots in ascending order.
  if (std::ranges::binary_search(partition.adapters.UsedSlots(), adapter.slot)) {
    return std::unexpected(
        DlparFailure(true, fmt::format("The virtual slot {} of partition {} is already in use.",
                                       adapter.slot, partition.name)));
  }
  if (auto host = CheckServerHost(partition, subtype, adapter); !host) {
    return std::unexpected(DlparFailure(true, host.error()));
  }
  if (auto partner = ResolvePartner(system, adapter); !partner) {
    return std::unexpected(DlparFailure(true, partner.error()));
  }
  // Only a Fibre Channel client given no WWPNs gets a pair made by HypervisorWwpns from the
  // partition ID and the slot. A pair given in -a is kept as it is.
  if (subtype == "fc" && adapter.adapter_type == "client" && adapter.wwpns.empty()) {
    adapter.wwpns = HypervisorWwpns(partition.id, adapter.slot);
  }
  // The adapter is added at the end of its subtype's list.
  auto& adapters = subtype == "fc" ? partition.adapters.fc : partition.adapters.scsi;
  adapters.push_back(std::move(adapter));
  return {};
}

std::expected<void, Outcome> ChhwresAdaptersRemoveAdapter(Partition& partition,
                                                          std::string_view subtype, int slot) {
  // Only the subtype's own list is searched, so a slot holding the other kind reads as empty.
  // Removing scsi slot 21 from vios1, which holds an fc adapter there, is refused.
  auto& adapters = subtype == "fc" ? partition.adapters.fc : partition.adapters.scsi;
  const auto found = std::ranges::find(adapters, slot, &VirtualStorageAdapter::slot);
  if (found == adapters.end()) {
    return std::unexpected(DlparFailure(
        false, fmt::format("There is no virtual {} adapter in virtual slot {} of partition {}.",
                           KindName(subtype), slot, partition.name)));
  }
  adapters.erase(found);
  // The operating system gives up the adapter's device along with it.
  std::erase_if(partition.vios_devices,
                [&](const ViosDevice& device) { return device.slot == slot; });
  return {};
}

}  // namespace

Outcome ChangeVirtualStorageAdapters(const CommandContext& context, const HmcArguments& arguments,
                                     std::string_view subtype, std::string_view usage) {
  // "ar" limits -o to a and r, so -o m gets a usage error. The slot is read next, and an add's -a
  // only after both.
  const auto request = ReadDlparRequest(arguments, "ar", usage);
  if (!request) return request.error();
  const auto slot = ReadVirtualSlot(arguments, usage);
  if (!slot) return slot.error();
  const auto& target = request->partition;
  const bool add = request->operation == "a";
  std::optional<VirtualStorageAdapter> added;
  // Attributes are parsed before the system is looked up, so a bad -a is reported even for an
  // unknown system.
  if (add) {
    auto read = ChhwresAdaptersReadAddRequest(arguments, subtype, *slot);
    if (!read) return read.error();
    added = std::move(*read);
  }

  // refused holds the Outcome to return. The callback's own error string only tells
  // ChangeManagedSystem that the change failed, and only its no_such_system flag is read
  // afterwards.
  std::optional<Outcome> refused;
  const auto changed = context.world.ChangeManagedSystem(
      request->system, [&](ManagedSystem& system) -> std::expected<void, std::string> {
        auto partition = FindTarget(system, target);
        if (!partition) {
          refused = ConsoleError(partition.error());
        } else if (auto active = CheckDlparRmc(**partition); !active) {
          refused = ConsoleError(active.error());
        } else if (auto done = add ? ChhwresAdaptersAddAdapter(system, **partition, subtype, *added)
                                   : ChhwresAdaptersRemoveAdapter(**partition, subtype, *slot);
                   !done) {
          refused = done.error();
        }
        if (refused) return std::unexpected(std::string("refused"));
        return {};
      });
  // An unknown system is reported ahead of any refusal; when nothing was refused, Done is
  // returned.
  if (!changed && changed.error().no_such_system) return UnknownSystem(request->system);
  if (refused) return *refused;
  return Done();
}

}  // namespace vantrel::hmcsim::commands

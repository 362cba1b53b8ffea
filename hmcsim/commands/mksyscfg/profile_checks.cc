/*
 * Checks and completes partition profiles. CheckProfileRanges looks at a profile on its own.
 * FitProfileToSystem chains CheckProcessors, CheckIoSlots, CheckVirtualSlots, CheckEthernet and
 * ResolvePartners, stops at the first refusal, and gives WWPNs only when all of them pass.
 * CheckProcessors, CheckEthernet and ResolvePartner write into the profile as they go (pool name,
 * default switch, the missing half of a partner). A refusal from a later step therefore leaves
 * earlier completions in place. Processing units are doubles and are compared with a small
 * tolerance.
 */
#include "hmcsim/commands/mksyscfg/profile_checks.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/mksyscfg/partition_config.h"

namespace vantrel::hmcsim::commands {
namespace {

using Refusal = std::unexpected<std::string>;

// Tolerance for comparing processing units. Example: 3 virtual processors at 0.1 units each gives
// 3 * 0.1 = 0.30000000000000004, which is not below 0.3 units only once the epsilon is added.
constexpr double kProfileChecksEpsilon = 1e-9;

// Same first-match search as in partition creation: a pointer into system.partitions, or nullptr.
const Partition* ProfileChecksFindById(const ManagedSystem& system, int id) {
  const auto found = std::ranges::find(system.partitions, id, &Partition::id);
  return found == system.partitions.end() ? nullptr : &*found;
}

const Partition* ProfileChecksFindByName(const ManagedSystem& system, const std::string& name) {
  const auto found = std::ranges::find(system.partitions, name, &Partition::name);
  return found == system.partitions.end() ? nullptr : &*found;
}

// Equal values pass: 1/1/1 is in order. 2/1/3 is refused with RangeMessage, which shows all three
// values.
template <typename T>
std::expected<void, std::string> CheckOrder(std::string_view what, T min, T desired, T max) {
  if (min <= desired && desired <= max) return {};
  return Refusal(RangeMessage(what, min, desired, max));
}

// The per-virtual-processor minimum of processing units, and the system's limit on virtual
// processors.
std::expected<void, std::string> CheckProcessors(const ManagedSystem& system,
                                                 ProcessorSettings& procs) {
  const SystemProcessors& limits = system.processors;
  // The virtual processor limit is checked before the dedicated return, so it applies to dedicated
  // profiles too.
  if (procs.max_procs > limits.max_virtual_procs_per_lpar) {
    return Refusal(fmt::format(
        "HSCL0594 The maximum number of processors, {}, is more than managed system {} allows "
        "a partition, {}.",
        procs.max_procs, system.name, limits.max_virtual_procs_per_lpar));
  }
  // Dedicated profiles skip the unit and pool checks, so their shared_proc_pool_name is not filled
  // in.
  if (procs.Dedicated()) return {};
  // Checks min, desired and max each against its own processor count.
  for (const auto& [units, count] : {std::pair{procs.min_proc_units, procs.min_procs},
                                     std::pair{procs.desired_proc_units, procs.desired_procs},
                                     std::pair{procs.max_proc_units, procs.max_procs}}) {
    // Example with min_units_per_virtual_proc 0.05: 2 virtual processors need 0.1 units, so 0.05
    // units is refused and 0.1 passes.
    if (units + kProfileChecksEpsilon < count * limits.min_units_per_virtual_proc) {
      return Refusal(fmt::format(
          "HSCL0595 {:.2f} processing units are too few for {} virtual processors; each needs "
          "at least {:.2f}.",
          units, count, limits.min_units_per_virtual_proc));
    }
  }
  // Pool IDs from 0 to max_shared_proc_pools - 1 are accepted.
  if (procs.shared_proc_pool_id >= limits.max_shared_proc_pools) {
    return Refusal(fmt::format("HSCL0598 The shared processor pool {} was not found.",
                               procs.shared_proc_pool_id));
  }
  // Pool 0 is named DefaultPool and others are zero-padded to two digits: pool 3 becomes
  // SharedPool03 and pool 12 becomes SharedPool12.
  procs.shared_proc_pool_name = procs.shared_proc_pool_id == 0
                                    ? std::string("DefaultPool")
                                    : fmt::format("SharedPool{:02}", procs.shared_proc_pool_id);
  return {};
}

// Slots the system has; one another partition owns is refused (the partition's own are fine).
std::expected<void, std::string> CheckIoSlots(const ManagedSystem& system, int lpar_id,
                                              const PartitionProfile& profile) {
  for (const ProfileIoSlot& wanted : profile.io_slots) {
    // Wanted slots are matched to the system's slots by DRC index.
    const auto slot = std::ranges::find(system.io_slots, wanted.drc_index, &IoSlot::drc_index);
    if (slot == system.io_slots.end()) {
      return Refusal(fmt::format("HSCL0599 The I/O slot {} was not found on managed system {}.",
                                 wanted.drc_index, system.name));
    }
    // An unassigned slot passes, and so does one already assigned to `lpar_id`, so re-checking a
    // partition's own profile does not refuse its slots.
    if (slot->assigned_to && slot->assigned_to->id != lpar_id) {
      return Refusal(fmt::format("HSCL059A The I/O slot {} is assigned to partition {}.",
                                 wanted.drc_index, slot->assigned_to->name));
    }
  }
  return {};
}

std::expected<void, std::string> CheckEthernet(const ManagedSystem& system,
                                               std::vector<VirtualEthernet>& adapters) {
  // The default switch is looked up once for all adapters. When no switch is marked default, an
  // empty vswitch stays empty and is then refused by the name lookup below, unless some switch has
  // an empty name.
  const auto default_switch = std::ranges::find_if(
      system.virtual_switches, [](const VirtualSwitch& s) { return s.is_default; });
  for (VirtualEthernet& adapter : adapters) {
    if (adapter.vswitch.empty() && default_switch != system.virtual_switches.end()) {
      adapter.vswitch = default_switch->name;
    }
    if (std::ranges::find(system.virtual_switches, adapter.vswitch, &VirtualSwitch::name) ==
        system.virtual_switches.end()) {
      return Refusal(
          fmt::format("HSCL3E03 The virtual switch {} was not found on managed system {}.",
                      adapter.vswitch, system.name));
    }
    const int max_vlans = system.virtual_io.max_vlans_per_port;
    // std::ssize gives a signed count to compare with the int limit; a count equal to the limit
    // passes.
    if (std::ssize(adapter.addl_vlan_ids) > max_vlans) {
      return Refusal(fmt::format(
          "HSCL058C The virtual Ethernet adapter in slot {} has more than {} additional VLANs.",
          adapter.slot, max_vlans));
    }
  }
  return {};
}

// Completes a partner named by ID, by name or both; a named partner must exist.
std::expected<void, std::string> ResolvePartner(const ManagedSystem& system,
                                                std::optional<int>& remote_id,
                                                std::string& remote_name) {
  // When an ID is given it decides the partner, and a name given with it must be that partner's
  // name. Example: ID 3 with name db, where partition 3 is app, is refused naming db. Otherwise
  // the name is filled in from the ID.
  if (remote_id) {
    const Partition* remote = ProfileChecksFindById(system, *remote_id);
    if (remote == nullptr) {
      return Refusal(fmt::format("HSCL8012 The partition with ID {} was not found.", *remote_id));
    }
    if (!remote_name.empty() && remote_name != remote->name) {
      return Refusal(fmt::format("HSCL8012 The partition named {} was not found.", remote_name));
    }
    remote_name = remote->name;
  } else if (!remote_name.empty()) {
    // With only a name the ID is filled in; with neither, the adapter has no partner and nothing
    // is checked.
    const Partition* remote = ProfileChecksFindByName(system, remote_name);
    if (remote == nullptr) {
      return Refusal(fmt::format("HSCL8012 The partition named {} was not found.", remote_name));
    }
    remote_id = remote->id;
  }
  return {};
}

std::expected<void, std::string> ResolvePartners(const ManagedSystem& system,
                                                 VirtualAdapters& adapters) {
  // SCSI and Fibre Channel adapters share one element type, so the loop walks both lists through
  // pointers.
  for (auto* list : {&adapters.scsi, &adapters.fc}) {
    for (VirtualStorageAdapter& adapter : *list) {
      auto resolved = ResolvePartner(system, adapter.remote_lpar_id, adapter.remote_lpar_name);
      if (!resolved) return resolved;
    }
  }
  for (VirtualSerial& adapter : adapters.serial) {
    auto resolved = ResolvePartner(system, adapter.remote_lpar_id, adapter.remote_lpar_name);
    if (!resolved) return resolved;
  }
  return {};
}

// The hypervisor hands out WWPNs to Fibre Channel clients that bring none.
void GiveWwpns(std::vector<VirtualStorageAdapter>& adapters, int lpar_id) {
  for (VirtualStorageAdapter& adapter : adapters) {
    // Only client adapters with no WWPNs get them; server adapters and clients that brought WWPNs
    // keep theirs. The WWPNs are derived from the partition ID and the slot.
    if (adapter.adapter_type == "client" && adapter.wwpns.empty()) {
      adapter.wwpns = HypervisorWwpns(lpar_id, adapter.slot);
    }
  }
}

}  // namespace

// Checks run in a fixed order: memory, processor counts, processing units (shared only), huge
// pages, then units per virtual processor. The first failure is the one returned.
std::expected<void, std::string> CheckProfileRanges(const PartitionProfile& profile) {
  const MemorySettings& memory = profile.memory;
  const ProcessorSettings& procs = profile.processors;
  std::expected<void, std::string> checked =
      CheckOrder("memory", memory.min_mb, memory.desired_mb, memory.max_mb);
  if (checked) {
    checked = CheckOrder("processor", procs.min_procs, procs.desired_procs, procs.max_procs);
  }
  if (checked && !procs.Dedicated()) {
    // Units may exceed the next value by up to the epsilon. The message shows them through
    // FormatUnits rather than as raw doubles.
    const bool in_order =
        procs.min_proc_units <= procs.desired_proc_units + kProfileChecksEpsilon &&
        procs.desired_proc_units <= procs.max_proc_units + kProfileChecksEpsilon;
    if (!in_order) {
      checked = Refusal(RangeMessage("processing unit", FormatUnits(procs.min_proc_units),
                                     FormatUnits(procs.desired_proc_units),
                                     FormatUnits(procs.max_proc_units)));
    }
  }
  if (checked) {
    checked = CheckOrder("huge page", profile.min_num_huge_pages, profile.desired_num_huge_pages,
                         profile.max_num_huge_pages);
  }
  // Dedicated profiles and earlier refusals end here, because the per-virtual-processor rule below
  // concerns processing units only.
  if (!checked || procs.Dedicated()) return checked;
  // A virtual processor is at most one physical processor's worth of units.
  for (const auto& [units, count] : {std::pair{procs.min_proc_units, procs.min_procs},
                                     std::pair{procs.desired_proc_units, procs.desired_procs},
                                     std::pair{procs.max_proc_units, procs.max_procs}}) {
    // Example: 1.5 units over 1 virtual processor is refused, while 1.0 units over 1 passes.
    if (units > count + kProfileChecksEpsilon) {
      return Refusal(fmt::format(
          "HSCL0595 {} processing units cannot be spread over only {} virtual processors.",
          FormatUnits(units), count));
    }
  }
  return {};
}

std::expected<void, std::string> CheckVirtualSlots(const VirtualAdapters& adapters,
                                                   int max_virtual_slots) {
  // Every slot number must be below max_virtual_slots. Example with 30: slot 29 passes and slot 30
  // is refused.
  const std::vector<int> slots = adapters.UsedSlots();
  for (const int slot : slots) {
    if (slot >= max_virtual_slots) {
      return Refusal(fmt::format(
          "HSCL058B The virtual slot number {} is not valid. It must be less than the maximum "
          "number of virtual slots, {}.",
          slot, max_virtual_slots));
    }
  }
  // adjacent_find reports a duplicate only where equal numbers sit next to each other in the list
  // UsedSlots returns. The range check above runs first, so an out-of-range slot is reported
  // before a duplicate.
  if (const auto twice = std::ranges::adjacent_find(slots); twice != slots.end()) {
    return Refusal(fmt::format(
        "HSCL058A The virtual slot {} is assigned to more than one virtual adapter.", *twice));
  }
  return {};
}

std::expected<void, std::string> FitProfileToSystem(const ManagedSystem& system, int lpar_id,
                                                    PartitionProfile& profile) {
  // The pool name is written into the profile here, before the slot, switch and partner checks,
  // and stays even if one of those refuses.
  std::expected<void, std::string> checked = CheckProcessors(system, profile.processors);
  if (checked) checked = CheckIoSlots(system, lpar_id, profile);
  if (checked) checked = CheckVirtualSlots(profile.adapters, profile.max_virtual_slots);
  if (checked) checked = CheckEthernet(system, profile.adapters.eth);
  if (checked) checked = ResolvePartners(system, profile.adapters);
  // WWPNs are handed out only after every check has passed.
  if (checked) GiveWwpns(profile.adapters.fc, lpar_id);
  return checked;
}

}  // namespace vantrel::hmcsim::commands

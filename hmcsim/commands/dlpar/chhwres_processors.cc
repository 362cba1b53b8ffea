/*
 * Changes dynamically the processors a running partition holds and the system's free processing
 * units. AddProcessors and RemoveProcessors build the new settings with ChhwresProcessorsChanged,
 * validate them against the partition's limits in CheckHeld, and only then commit through Hold.
 * Hold settles the change in pool units with the system. Adding first checks that units apply to
 * the partition's mode and that the pool can supply them. A move refuses partitions of different
 * modes, then removes from the source before adding to the target. SetProcessorSettings checks the
 * -a attributes apart from any amount. Unit comparisons allow a small tolerance for floating
 * error.
 */
#include "hmcsim/commands/dlpar/chhwres_processors.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "hmcsim/commands/config_values.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/world/partition_states.h"

namespace vantrel::hmcsim::commands {
namespace {

using Refusal = std::unexpected<std::string>;

// Tolerance for comparisons of floating units, so a sum such as 0.1 + 0.2 still counts as equal to
// 0.3.
constexpr double kChhwresProcessorsEpsilon = 1e-9;

std::string ProcessorKind(const ProcessorSettings& procs) {
  return procs.Dedicated() ? "dedicated processors" : "virtual processors";
}

// Processing units belong to the shared pool; a partition with dedicated processors has none.
std::expected<void, std::string> CheckUnitsAllowed(const Partition& partition,
                                                   const ProcessorAmount& amount) {
  // Allowed when no units are asked for or the partition is on the shared pool; only units asked
  // of a dedicated partition are refused.
  if (!amount.units || !partition.processors.Dedicated()) return {};
  return Refusal(
      fmt::format("HSCL0596 The processing units of partition {} cannot be changed because it uses "
                  "dedicated processors.",
                  partition.name));
}

// `result` against the partition's current minimums and maximums and, on the shared pool,
// against what its virtual processors can carry: at least the system's minimum each, at most
// one whole processor each. Except for HSCL1566, whose text a console was seen to print, the
// codes and wording are ours, in the console's style.
std::expected<void, std::string> CheckHeld(const ManagedSystem& system, const Partition& partition,
                                           const ProcessorSettings& result) {
  const ProcessorSettings& limits = partition.processors;
  // The processor count is checked in both modes: dedicated processors, or virtual ones on the
  // shared pool.
  if (result.desired_procs > limits.max_procs) {
    return Refusal(
        fmt::format("HSCL2935 Partition {} would have {} {}, more than its current "
                    "maximum of {}.",
                    partition.name, result.desired_procs, ProcessorKind(limits), limits.max_procs));
  }
  if (result.desired_procs < limits.min_procs) {
    return Refusal(
        fmt::format("HSCL2936 Partition {} would have {} {}, less than its current "
                    "minimum of {}.",
                    partition.name, result.desired_procs, ProcessorKind(limits), limits.min_procs));
  }
  // A dedicated partition has no processing units to check, so the rest applies only to the shared
  // pool.
  if (limits.Dedicated()) return {};
  const double units = result.desired_proc_units;
  // The tolerance lets a value a hair over the maximum through, so rounding alone never causes a
  // refusal.
  if (units > limits.max_proc_units + kChhwresProcessorsEpsilon) {
    return Refusal(fmt::format(
        "HSCL2935 Partition {} would have {} processing units, more than its current maximum of "
        "{}.",
        partition.name, FormatUnits(units), FormatUnits(limits.max_proc_units)));
  }
  if (units + kChhwresProcessorsEpsilon < limits.min_proc_units) {
    return Refusal(fmt::format(
        "HSCL2936 Partition {} would have {} processing units, less than its current minimum of "
        "{}.",
        partition.name, FormatUnits(units), FormatUnits(limits.min_proc_units)));
  }
  // Each virtual processor needs at least the system's minimum units: with a minimum of 0.1, 4
  // virtual processors need 0.4 units, so 0.3 is refused.
  if (units + kChhwresProcessorsEpsilon <
      result.desired_procs * system.processors.min_units_per_virtual_proc) {
    return Refusal(fmt::format(
        "HSCL1566 The operation failed because the ratio of assigned processing units to "
        "assigned virtual processors for partition {} would have been less than the minimum "
        "ratio supported by the operating system on the partition.",
        partition.id));
  }
  // A virtual processor carries at most one unit: 2 virtual processors with 2.5 units are refused.
  if (units > result.desired_procs + kChhwresProcessorsEpsilon) {
    return Refusal(fmt::format(
        "HSCL1567 The operation failed because partition {} would have {} processing units for "
        "{} virtual processors, and a virtual processor cannot use more than one processor.",
        partition.name, FormatUnits(units), result.desired_procs));
  }
  return {};
}

// The partition's processors with `amount` added (sign 1) or taken away (sign -1).
ProcessorSettings ChhwresProcessorsChanged(const ProcessorSettings& procs,
                                           const ProcessorAmount& amount, int sign) {
  ProcessorSettings result = procs;
  // A missing part of the amount counts as zero, so a units-only change leaves the processor count
  // as it was.
  result.desired_procs += sign * amount.procs.value_or(0);
  // The new units go through RoundUnits before any check sees them.
  result.desired_proc_units =
      RoundUnits(result.desired_proc_units + sign * amount.units.value_or(0.0));
  return result;
}

// Makes `result` what the partition holds, settling the difference with the system's pool.
void Hold(ManagedSystem& system, Partition& partition, const ProcessorSettings& result) {
  // A positive difference is taken from the free units, and a negative one is returned to them; if
  // PoolUnits grows by 0.5, available_units drops by 0.5.
  const double taken = PoolUnits(result) - PoolUnits(partition.processors);
  system.processors.available_units = RoundUnits(system.processors.available_units - taken);
  // The whole settings are replaced, but limits and modes were copied from the old ones, so only
  // the desired values differ.
  partition.processors = result;
}

std::expected<void, std::string> CheckPool(const ManagedSystem& system, const Partition& partition,
                                           const ProcessorAmount& amount) {
  const double free_units = system.processors.available_units;
  if (partition.processors.Dedicated()) {
    const int wanted = amount.procs.value_or(0);
    // Dedicated processors come whole from the free units: 2.5 free gives 2, and 2.9999999999
    // gives 3 thanks to the tolerance.
    const int free_procs = static_cast<int>(std::floor(free_units + kChhwresProcessorsEpsilon));
    if (wanted <= free_procs) return {};
    return Refusal(
        fmt::format("HSCL2931 Managed system {} does not have enough processors available: {} were "
                    "requested and {} are available.",
                    system.name, wanted, free_procs));
  }
  // On the shared pool only units are drawn from the pool; virtual processors added without units
  // need nothing free.
  const double wanted = amount.units.value_or(0.0);
  if (wanted <= free_units + kChhwresProcessorsEpsilon) return {};
  return Refusal(fmt::format(
      "HSCL2931 Managed system {} does not have enough processing units available: {} were "
      "requested and {} are available.",
      system.name, FormatUnits(wanted), FormatUnits(free_units)));
}

}  // namespace

std::expected<void, std::string> AddProcessors(ManagedSystem& system, Partition& partition,
                                               const ProcessorAmount& amount) {
  // Order matters for the message: a dedicated partition asked for units gets HSCL0596 before any
  // pool or limit refusal.
  if (auto allowed = CheckUnitsAllowed(partition, amount); !allowed) return allowed;
  if (auto pool = CheckPool(system, partition, amount); !pool) return pool;
  const ProcessorSettings result = ChhwresProcessorsChanged(partition.processors, amount, 1);
  if (auto held = CheckHeld(system, partition, result); !held) return held;
  Hold(system, partition, result);
  return {};
}

std::expected<void, std::string> RemoveProcessors(ManagedSystem& system, Partition& partition,
                                                  const ProcessorAmount& amount) {
  if (auto allowed = CheckUnitsAllowed(partition, amount); !allowed) return allowed;
  // Removing only gives back to the pool, so no pool check is needed.
  const ProcessorSettings result = ChhwresProcessorsChanged(partition.processors, amount, -1);
  if (auto held = CheckHeld(system, partition, result); !held) return held;
  Hold(system, partition, result);
  return {};
}

std::expected<void, std::string> MoveProcessors(ManagedSystem& system, Partition& from,
                                                Partition& to, const ProcessorAmount& amount) {
  // A dedicated processor and a virtual one are not the same thing to move.
  if (from.processors.Dedicated() != to.processors.Dedicated()) {
    return Refusal(fmt::format(
        "HSCL2938 Processors cannot be moved from partition {}, which uses {} processors, to "
        "partition {}, which uses {} processors.",
        from.name, from.processors.proc_mode, to.name, to.processors.proc_mode));
  }
  // What the source gives up passes through the free pool on its way.
  if (auto removed = RemoveProcessors(system, from, amount); !removed) return removed;
  // The source has already given its share to the pool, so the target's pool check finds it there
  // and the move needs no free units of its own.
  return AddProcessors(system, to, amount);
}

std::expected<void, std::string> SetProcessorSettings(
    Partition& partition, const std::vector<ConfigAttribute>& attributes) {
  // Any attribute other than these two is refused before any value is read or set.
  for (const ConfigAttribute& attribute : attributes) {
    if (attribute.name != "sharing_mode" && attribute.name != "uncap_weight") {
      return Refusal(UnknownAttributeMessage(attribute.name));
    }
  }
  ConfigValues values(attributes);
  ProcessorSettings& procs = partition.processors;
  // uncap_weight is refused outright for dedicated processors, before any value check.
  if (procs.Dedicated() && values.Has("uncap_weight")) {
    return Refusal(
        "HSCL0596 The attribute uncap_weight is only valid for partitions that use shared "
        "processors.");
  }
  // The allowed sharing modes depend on the processor mode: idle-processor modes when dedicated,
  // cap or uncap on the shared pool.
  const std::vector<std::string_view> modes =
      procs.Dedicated()
          ? std::vector<std::string_view>{"keep_idle_procs", "share_idle_procs",
                                          "share_idle_procs_active", "share_idle_procs_always"}
          : std::vector<std::string_view>{"cap", "uncap"};
  const auto sharing_mode = values.OneOf("sharing_mode", modes);
  const auto weight = values.Integer("uncap_weight", 0, 255);
  // Both values are read and checked before either is stored, so an error in one leaves both
  // settings unchanged.
  if (const auto& error = values.FirstError()) return Refusal(*error);
  if (sharing_mode) procs.sharing_mode = *sharing_mode;
  if (weight) procs.uncap_weight = static_cast<int>(*weight);
  return {};
}

}  // namespace vantrel::hmcsim::commands

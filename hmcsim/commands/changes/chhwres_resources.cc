/*
 * Adds memory or processing units to a partition, or removes them, for chhwres -o a|r.
 * ChangePartitionResources checks options in this order: -m, -o, the partition target, then the
 * amount. Inside World::ChangeManagedSystem's callback it finds the partition, requires the
 * active-and-RMC check, and calls ChangeMemory or ChangeUnits. Both check the system's free pool
 * on an add and the partition's minimum and maximum, then move the difference between the pool and
 * the partition's desired value. A missing system is reported apart from other errors.
 */
#include "hmcsim/commands/changes/chhwres_resources.h"

#include <cstdint>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "hmcsim/commands/changes/dlpar_checks.h"
#include "hmcsim/commands/config_values.h"
#include "hmcsim/commands/partition_target.h"
#include "hmcsim/partition_states.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// 64 * 1024 * 1024 = 67108864 MB is the largest quantity -q accepts.
constexpr std::int64_t kMaxMemoryMb = std::int64_t{64} * 1024 * 1024;
// --procunits accepts 0.01 up to 1024 units.
constexpr double kMaxUnits = 1024;

// The amount a line asks for: MB of memory or processing units.
using Amount = std::variant<std::int64_t, double>;

// The console's codes and wording for these refusals are not known from any capture; they
// are ours, in the console's style.
std::expected<void, std::string> ChangeMemory(ManagedSystem& system, Partition& partition, bool add,
                                              std::int64_t mb) {
  MemorySettings& memory = partition.memory;
  // Only an add draws on the free pool; a remove skips this check.
  if (add && system.memory.available_mb < mb) {
    return std::unexpected(
        fmt::format("HSCL2930 Managed system {} does not have enough memory available: {} MB were "
                    "requested and {} MB are available.",
                    system.name, mb, system.memory.available_mb));
  }
  // Desired 4096 MB with a remove of 1024 gives 3072, which must stay within min_mb..max_mb.
  const std::int64_t result = memory.desired_mb + (add ? mb : -mb);
  if (result > memory.max_mb) {
    return std::unexpected(fmt::format(
        "HSCL2935 Partition {} would have {} MB of memory, more than its current maximum of {} "
        "MB.",
        partition.name, result, memory.max_mb));
  }
  if (result < memory.min_mb) {
    return std::unexpected(fmt::format(
        "HSCL2936 Partition {} would have {} MB of memory, less than its current minimum of {} "
        "MB.",
        partition.name, result, memory.min_mb));
  }
  // The pool moves by the partition's change: an add of 1024 takes 1024 MB from it, a remove
  // returns 1024. Nothing is written before all checks pass, so a refusal changes nothing.
  system.memory.available_mb -= result - memory.desired_mb;
  memory.desired_mb = result;
  return {};
}

std::expected<void, std::string> ChangeUnits(ManagedSystem& system, Partition& partition, bool add,
                                             double units) {
  ProcessorSettings& procs = partition.processors;
  if (procs.Dedicated()) {
    return std::unexpected(fmt::format(
        "HSCL0596 The processing units of partition {} cannot be changed because it uses "
        "dedicated processors.",
        partition.name));
  }
  const double free_units = system.processors.available_units;
  // The 1e-9 slack keeps floating-point error from refusing a request equal to what is free, e.g.
  // 0.3 of 0.3.
  if (add && free_units + 1e-9 < units) {
    return std::unexpected(fmt::format(
        "HSCL2931 Managed system {} does not have enough processing units available: {} were "
        "requested and {} are available.",
        system.name, FormatUnits(units), FormatUnits(free_units)));
  }
  // The sum is rounded before the limit checks, each of which allows the same 1e-9 slack.
  const double result = RoundUnits(procs.desired_proc_units + (add ? units : -units));
  if (result > procs.max_proc_units + 1e-9) {
    return std::unexpected(fmt::format(
        "HSCL2935 Partition {} would have {} processing units, more than its current maximum of "
        "{}.",
        partition.name, FormatUnits(result), FormatUnits(procs.max_proc_units)));
  }
  if (result + 1e-9 < procs.min_proc_units) {
    return std::unexpected(fmt::format(
        "HSCL2936 Partition {} would have {} processing units, less than its current minimum of "
        "{}.",
        partition.name, FormatUnits(result), FormatUnits(procs.min_proc_units)));
  }
  // The pool is adjusted by the rounded change and rounded again, then the new desired value is
  // stored.
  system.processors.available_units = RoundUnits(free_units - (result - procs.desired_proc_units));
  procs.desired_proc_units = result;
  return {};
}

// The amount the line asks for, or its usage error.
std::expected<Amount, Outcome> ReadAmount(const HmcArguments& arguments, bool memory,
                                          std::string_view usage) {
  // Memory needs -q and rejects the processor options; processors need --procunits and reject -q,
  // while --procs is reported as not simulated.
  if (memory) {
    if (arguments.Value("--procunits") || arguments.Value("--procs")) {
      return std::unexpected(
          UsageError("The --procs and --procunits options are only valid with -r proc.", usage));
    }
    const auto quantity = arguments.Value("-q");
    if (!quantity) return std::unexpected(UsageError("A required option is missing: -q", usage));
    // Quantities run from 1 MB to kMaxMemoryMb.
    const auto mb = ReadInteger(*quantity, 1, kMaxMemoryMb);
    if (!mb) {
      return std::unexpected(
          UsageError(fmt::format("An invalid quantity was entered: {}", *quantity), usage));
    }
    return *mb;
  }
  if (arguments.Value("-q")) {
    return std::unexpected(UsageError("The -q option is only valid with -r mem.", usage));
  }
  if (arguments.Value("--procs")) return std::unexpected(NotSimulated("chhwres -r proc --procs"));
  const auto text = arguments.Value("--procunits");
  if (!text) {
    return std::unexpected(UsageError("A required option is missing: --procunits", usage));
  }
  const auto units = ReadUnits(*text, 0.01, kMaxUnits);
  if (!units) {
    return std::unexpected(UsageError(
        fmt::format("An invalid number of processing units was entered: {}", *text), usage));
  }
  return *units;
}

}  // namespace

Outcome ChangePartitionResources(const CommandContext& context, const HmcArguments& arguments,
                                 std::string_view resource, std::string_view usage) {
  const auto system_name = arguments.Value("-m");
  if (!system_name) return UsageError("A required option is missing: -m", usage);
  const auto operation = arguments.Value("-o");
  if (!operation) return UsageError("A required option is missing: -o", usage);
  // Move and set operations are refused as not simulated before a and r are checked.
  if (*operation == "m" || *operation == "s") {
    return NotSimulated(fmt::format("chhwres -r {} -o {}", resource, *operation));
  }
  if (*operation != "a" && *operation != "r") {
    return UsageError(fmt::format("An invalid operation was entered: {}", *operation), usage);
  }
  // The target is read before the amount, so its usage errors come first.
  const auto target = ReadPartitionTarget(arguments, "-p", usage);
  if (!target) return target.error();
  const bool memory = resource == "mem";
  const auto amount = ReadAmount(arguments, memory, usage);
  if (!amount) return amount.error();
  const bool add = *operation == "a";

  const auto changed = context.world.ChangeManagedSystem(
      *system_name, [&](ManagedSystem& system) -> std::expected<void, std::string> {
        auto partition = FindTarget(system, *target);
        if (!partition) return std::unexpected(partition.error());
        // Memory or processing units are never touched unless the partition passes the
        // active-and-RMC check.
        if (auto ready = CheckDlparRmc(**partition); !ready) return ready;
        return memory ? ChangeMemory(system, **partition, add, std::get<std::int64_t>(*amount))
                      : ChangeUnits(system, **partition, add, std::get<double>(*amount));
      });
  // A missing managed system gets its own message; any other error from the callback is shown as a
  // console error.
  if (!changed && changed.error().no_such_system) return UnknownSystem(*system_name);
  if (!changed) return ConsoleError(changed.error().message);
  return Done();
}

}  // namespace vantrel::hmcsim::commands

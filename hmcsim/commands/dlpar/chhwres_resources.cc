/*
 * Turns a chhwres -r mem or -r proc line into a dynamic change of running partitions.
 * ChangePartitionResources first reads the partition request and then the Change, which is MB of
 * memory, a ProcessorAmount or a list of processor attributes, so every usage error is returned
 * before the world is touched. Apply then runs inside ChangeManagedSystem. A move finds both
 * partitions and checks each for an active RMC connection, while add, remove and set find the one
 * target, check it and hand the work to the memory or processor functions. Their error text
 * becomes the console's refusal, and only an unknown system gets its own message.
 */
#include "hmcsim/commands/dlpar/chhwres_resources.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/dlpar/chhwres_memory.h"
#include "hmcsim/commands/dlpar/chhwres_processors.h"
#include "hmcsim/commands/dlpar/dlpar_checks.h"
#include "hmcsim/commands/dlpar/dlpar_request.h"
#include "hmcsim/commands/config_data.h"
#include "hmcsim/commands/config_values.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// 64 * 1024 * 1024 = 67,108,864 MB is the largest -q accepted for memory; the product is built in
// int64, so it never passes through int.
constexpr std::int64_t kChhwresResourcesMaxMemoryMb = std::int64_t{64} * 1024 * 1024;
constexpr std::int64_t kChhwresResourcesMaxProcs = 1024;
// Upper bound for --procunits, the same figure as the processor count; the lower bound of 0.01 is
// given where the units are read.
constexpr double kMaxUnits = 1024;

// What a line asks for: MB of memory, processors, or processor settings to set.
using Change = std::variant<std::int64_t, ProcessorAmount, std::vector<ConfigAttribute>>;

// Memory takes only -q, a whole number of MB from 1 upward, so "-q 0" and "-q 1.5" are both
// invalid quantities; --procs or --procunits with -r mem are refused before -q is looked at.
std::expected<Change, Outcome> ReadMemoryAmount(const HmcArguments& arguments,
                                                std::string_view usage) {
  if (arguments.Value("--procunits") || arguments.Value("--procs")) {
    return std::unexpected(
        UsageError("The --procs and --procunits options are only valid with -r proc.", usage));
  }
  const auto quantity = arguments.Value("-q");
  if (!quantity) return std::unexpected(UsageError("A required option is missing: -q", usage));
  const auto mb = ReadInteger(*quantity, 1, kChhwresResourcesMaxMemoryMb);
  if (!mb) {
    return std::unexpected(
        UsageError(fmt::format("An invalid quantity was entered: {}", *quantity), usage));
  }
  return *mb;
}

// Processors come as --procs or, as older consoles also took it, -q; processing units as
// --procunits (two decimals at most); a line may give both kinds.
std::expected<Change, Outcome> ReadProcessorAmount(const HmcArguments& arguments,
                                                   std::string_view usage) {
  const auto quantity = arguments.Value("-q");
  const auto procs_text = arguments.Value("--procs");
  // Both forms name the same count, so giving both is a usage error rather than a choice between
  // them.
  if (quantity && procs_text) {
    return std::unexpected(
        UsageError("The -q and --procs options cannot both be specified.", usage));
  }
  ProcessorAmount amount;
  // Whichever form was given is read as a whole count from 1 to 1024; with neither, procs stays
  // empty and only units can satisfy the check below.
  if (const auto text = procs_text ? procs_text : quantity) {
    const auto procs = ReadInteger(*text, 1, kChhwresResourcesMaxProcs);
    if (!procs) {
      return std::unexpected(
          UsageError(fmt::format("An invalid number of processors was entered: {}", *text), usage));
    }
    amount.procs = static_cast<int>(*procs);
  }
  if (const auto text = arguments.Value("--procunits")) {
    // 0.01 is the smallest amount accepted, so 0.001 is refused.
    amount.units = ReadUnits(*text, 0.01, kMaxUnits);
    if (!amount.units) {
      return std::unexpected(UsageError(
          fmt::format("An invalid number of processing units was entered: {}", *text), usage));
    }
  }
  // With neither a count nor units there is nothing to change; a line with both keeps both, and
  // they are applied together.
  if (!amount.procs && !amount.units) {
    return std::unexpected(
        UsageError("A required option is missing: --procs or --procunits", usage));
  }
  return amount;
}

// -o s sets processor attributes from -a and takes no quantities.
std::expected<Change, Outcome> ReadSettings(const HmcArguments& arguments, std::string_view usage) {
  if (arguments.Value("-q") || arguments.Value("--procs") || arguments.Value("--procunits")) {
    return std::unexpected(
        UsageError("The -q, --procs and --procunits options are not valid with -o s.", usage));
  }
  const auto text = arguments.Value("-a");
  if (!text) return std::unexpected(UsageError("A required option is missing: -a", usage));
  // Attribute syntax errors come back as console errors rather than usage errors, so they carry no
  // usage text.
  auto attributes = ParseConfigData(*text);
  if (!attributes) return std::unexpected(ConsoleError(attributes.error()));
  return std::move(*attributes);
}

// -a is checked before anything kind-specific, so "-o a --procs 1 -a ..." reports the -a misuse
// first; memory lines never arrive with set true, because -o s on memory is answered earlier.
std::expected<Change, Outcome> ReadChange(const HmcArguments& arguments, bool memory, bool set,
                                          std::string_view usage) {
  if (arguments.Value("-a") && !set) {
    return std::unexpected(UsageError("The -a option is only valid with -o s.", usage));
  }
  if (memory) return ReadMemoryAmount(arguments, usage);
  return set ? ReadSettings(arguments, usage) : ReadProcessorAmount(arguments, usage);
}

// Adds or removes `change` (memory or processors) on one partition.
std::expected<void, std::string> Resize(ManagedSystem& system, Partition& partition,
                                        const Change& change, bool add) {
  // The int64 alternative is memory in MB; Apply sends settings elsewhere first, so anything else
  // arriving here is a ProcessorAmount.
  if (const auto* mb = std::get_if<std::int64_t>(&change)) {
    return add ? AddMemory(system, partition, *mb) : RemoveMemory(system, partition, *mb);
  }
  const auto& amount = std::get<ProcessorAmount>(change);
  return add ? AddProcessors(system, partition, amount)
             : RemoveProcessors(system, partition, amount);
}

// Both partitions are checked for RMC before anything moves, the source first, so with two unready
// partitions the source is the one reported; a move never carries settings, since only -o s reads
// them.
std::expected<void, std::string> Move(ManagedSystem& system, const DlparRequest& request,
                                      const Change& change) {
  const auto partitions = FindMovePartitions(system, request);
  if (!partitions) return std::unexpected(partitions.error());
  auto [from, to] = *partitions;
  if (auto ready = CheckDlparRmc(*from); !ready) return ready;
  if (auto ready = CheckDlparRmc(*to); !ready) return ready;
  if (const auto* mb = std::get_if<std::int64_t>(&change)) {
    return MoveMemory(system, *from, *to, *mb);
  }
  return MoveProcessors(system, *from, *to, std::get<ProcessorAmount>(change));
}

std::expected<void, std::string> Apply(ManagedSystem& system, const DlparRequest& request,
                                       const Change& change) {
  // A move names two partitions, so it is taken before the single-target lookup below.
  if (request.operation == "m") return Move(system, request, change);
  auto partition = FindTarget(system, request.partition);
  if (!partition) return std::unexpected(partition.error());
  // The RMC check covers settings as well as resizes, so -o s on a partition without RMC is
  // refused too.
  if (auto ready = CheckDlparRmc(**partition); !ready) return ready;
  if (const auto* settings = std::get_if<std::vector<ConfigAttribute>>(&change)) {
    return SetProcessorSettings(**partition, *settings);
  }
  // Only a and r can remain, since m and s are handled above; anything other than "a" removes.
  return Resize(system, **partition, change, request.operation == "a");
}

}  // namespace

Outcome ChangePartitionResources(const CommandContext& context, const HmcArguments& arguments,
                                 std::string_view resource, std::string_view usage) {
  const bool memory = resource == "mem";
  // Memory has no settings; -o s on it is answered as not simulated before the rest of the line is
  // checked.
  if (memory && arguments.Value("-o") == "s") return NotSimulated("chhwres -r mem -o s");
  // The allowed operation letters are a, r and m for memory, with s added for processors.
  const auto request = ReadDlparRequest(arguments, memory ? "arm" : "arms", usage);
  if (!request) return request.error();
  const auto change = ReadChange(arguments, memory, request->operation == "s", usage);
  if (!change) return change.error();

  // Apply's error string comes back as the message in ChangeManagedSystem's error.
  const auto changed = context.world.ChangeManagedSystem(
      request->system, [&](ManagedSystem& system) { return Apply(system, *request, *change); });
  // An unknown -m system is flagged by ChangeManagedSystem itself and gets the managed-system
  // HSCL8012 message, as for sys9.
  if (!changed && changed.error().no_such_system) return UnknownSystem(request->system);
  if (!changed) return ConsoleError(changed.error().message);
  // Success prints nothing.
  return Done();
}

}  // namespace vantrel::hmcsim::commands

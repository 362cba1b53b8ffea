// migrlpar: moves partitions between managed systems (partition mobility) in the forms of a
// real console: -o v (validate), -o m (validate and move), -o s (stop a move in progress)
// and -o r (recover after a failure). See hmcsim/README.md for the options it takes.

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/mobility/migration_checks.h"
#include "hmcsim/commands/mobility/migration_control.h"
#include "hmcsim/commands/mobility/migration_request.h"
#include "hmcsim/commands/mobility/mobility_commands.h"
#include "hmcsim/commands/mobility/remote_keys.h"
#include "hmcsim/commands/partition_target.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// Printed on standard output with status 0 for --help, and passed with every usage error.
constexpr std::string_view kMigrlparUsage =
    "Usage: migrlpar -o m | r | s | v | set -m managed-system\n"
    "                [-t target-managed-system]\n"
    "                [--ip IP-address [-u user-ID]]\n"
    "                {-p partition-name | --id partition-ID | --all}\n"
    "                [-n profile-name]\n"
    "                [--redundantvios {0 | 1 | 2}] [--mpio {1 | 2}]\n"
    "                [--vlanbridge {1 | 2}] [--vsi {1 | 2}]\n"
    "                [--npivval {port | portdisk}]\n"
    "                [-f input-data-file | -i \"input-data\"]\n"
    "                [-w wait-time] [-d detail-level] [--force] [-v]\n"
    "                [--help]\n";

// The options of a real console's migrlpar; those that change nothing this console
// simulates are refused as not simulated.
const HmcOptionSpec kMigrlparSpec = {
    .usage = kMigrlparUsage,
    .valued = {"-o", "-m", "-t", "-p", "--id", "-n", "-f", "-i", "--ip", "-u", "-w", "-d",
               "--redundantvios", "--mpio", "--vlanbridge", "--vsi", "--npivval"},
    .flags = {"--all", "--force", "-v"},
    .field_list = false};

// The accepted single-letter operations; "set" is handled before this list is consulted.
constexpr std::string_view kMigrlparOperations = "mvsr";

// An option of the real command that this console does not simulate, if the line has one.
std::optional<std::string_view> UnsimulatedOption(const HmcArguments& arguments) {
  // The first match is reported, and valued options are checked before flags, so "-d 1 --all"
  // names -d.
  for (const std::string_view valued :
       {"-f", "-d", "--redundantvios", "--mpio", "--vlanbridge", "--vsi", "--npivval"}) {
    if (arguments.Value(valued)) return valued;
  }
  for (const std::string_view flag : {"--all", "--force", "-v"}) {
    if (arguments.Has(flag)) return flag;
  }
  return std::nullopt;
}

Outcome Validate(const CommandContext& context, const MoveRequest& request) {
  // Validation works on a snapshot, so whatever CheckMove reads or reports, the world itself is
  // left as it was.
  WorldData data = context.world.Snapshot();
  const auto plan = CheckMove(data, request);
  if (!plan) return RefusalOutcome(plan.error());
  return AcceptedOutcome(plan->warnings);
}

Outcome Move(const CommandContext& context, const MoveRequest& request) {
  // The start time is taken once, before the change, and the move's length comes from the world's
  // configured durations.
  const MoveTiming timing{.now = std::chrono::steady_clock::now(),
                          .duration = context.world.Durations().migration};
  std::optional<MoveRefusal> refusal;
  std::vector<std::string> warnings;
  const auto changed =
      context.world.ChangeWorld([&](WorldData& data) -> std::expected<void, std::string> {
        // The move is checked again on the data ChangeWorld hands over, so StartMigration acts on
        // the same state the checks saw.
        auto plan = CheckMove(data, request);
        if (!plan) {
          refusal = plan.error();
          // This string only signals failure to ChangeWorld; the answer the user sees is built
          // from the refusal saved above.
          return std::unexpected(std::string("refused"));
        }
        warnings = plan->warnings;
        StartMigration(data, std::move(*plan), timing);
        return {};
      });
  // The refusal and the warnings are copied out of the lambda because the plan itself is moved
  // into StartMigration.
  if (!changed) return RefusalOutcome(*refusal);
  return AcceptedOutcome(warnings);
}

// -o s and -o r: a change of the partition's move, all or nothing.
Outcome ChangeMove(const CommandContext& context, char operation, const std::string& system,
                   const PartitionTarget& target) {
  const auto now = std::chrono::steady_clock::now();
  const auto changed =
      context.world.ChangeWorld([&](WorldData& data) -> std::expected<void, std::string> {
        auto move = FindPartitionMove(data, system, target);
        if (!move) return std::unexpected(move.error());
        if (operation == 's') return StopMove(data, **move, now);
        // Anything other than 's' is treated as a recovery; Migrlpar only passes 's' or 'r' here.
        return RecoverMove(data, **move);
      });
  // The messages of FindPartitionMove, StopMove and RecoverMove are all answered as console
  // errors.
  if (!changed) return ConsoleError(changed.error());
  return Done();
}

Outcome Migrlpar(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kMigrlparSpec);
  if (!arguments) return arguments.error();
  // --help is answered before -o is required, so "migrlpar --help" needs no other option.
  if (arguments->help) return {.out = std::string(kMigrlparUsage), .err = "", .status = 0};
  const auto operation = arguments->Value("-o");
  if (!operation) return UsageError("A required option is missing: -o", kMigrlparUsage);
  // "set" is tested before the length check, which would otherwise call it an invalid operation.
  if (*operation == "set") return NotSimulated("migrlpar -o set");
  // Exactly one letter out of mvsr: "x", "c" or "mv" are invalid operations.
  if (operation->size() != 1 ||
      kMigrlparOperations.find(operation->front()) == std::string_view::npos) {
    return UsageError(fmt::format("An invalid operation was entered: {}", *operation),
                      kMigrlparUsage);
  }
  const char op = operation->front();
  // Checked before the unsimulated options, so -f with -i is a usage error rather than "-f not
  // simulated".
  if (arguments->Value("-f") && arguments->Value("-i")) {
    return UsageError("The -f and -i options cannot be used together.", kMigrlparUsage);
  }
  if (const auto option = UnsimulatedOption(*arguments)) {
    return NotSimulated(fmt::format("migrlpar {}", *option));
  }
  // Only validation and moves need -t and the full request; stop and recover read just -m and the
  // partition.
  if (op == 'v' || op == 'm') {
    const auto request =
        ReadMoveRequest(*arguments, RemoteUser(context, *arguments), kMigrlparUsage);
    if (!request) return request.error();
    return op == 'v' ? Validate(context, *request) : Move(context, *request);
  }
  const auto system = arguments->Value("-m");
  if (!system) return UsageError("A required option is missing: -m", kMigrlparUsage);
  const auto target = ReadPartitionTarget(*arguments, "-p", kMigrlparUsage);
  if (!target) return target.error();
  return ChangeMove(context, op, *system, *target);
}

}  // namespace

void AddMigrlpar(CommandRegistry& registry) { registry.Add("migrlpar", Migrlpar); }

}  // namespace vantrel::hmcsim::commands

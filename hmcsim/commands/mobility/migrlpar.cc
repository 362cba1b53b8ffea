// migrlpar: moves partitions between managed systems (partition mobility): -o v (validate,
// also --suggestedvios), -o m (validate and move), -o s (stop a move in progress, as a real
// console does), -o r (recover after a failure), -o l (forget a finished move) and -o h
// (the partition's moves). See hmcsim/README.md for where these differ from a real
// console's options.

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
#include "hmcsim/migrations/migrations.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

constexpr std::string_view kMigrlparUsage =
    "Usage: migrlpar -o {m | v | s | r | l | h} -m managed-system\n"
    "                [-t target-managed-system]\n"
    "                [--ip IP-address [-u user-ID]]\n"
    "                {-p partition-name | --id partition-ID}\n"
    "                [-n new-partition-name] [-f profile-name] [--inactive]\n"
    "                [--vios \"VIOS-names\"] [-i \"input-data\"] [--timeout seconds]\n"
    "                [--suggestedvios] [--help]\n";

const HmcOptionSpec kMigrlparSpec = {.usage = kMigrlparUsage,
                                     .valued = {"-o", "-m", "-t", "-p", "--id", "-n", "-f", "-i",
                                                "--ip", "-u", "--vios", "--timeout"},
                                     .flags = {"--inactive", "--suggestedvios"},
                                     .field_list = false};

constexpr std::string_view kMigrlparOperations = "mvsrlh";

// -o v --suggestedvios: the running Virtual I/O Servers of the target, one per line.
Outcome SuggestVios(const CommandContext& context, const MoveRequest& request) {
  WorldData data = context.world.Snapshot();
  const auto checked = CheckMove(data, request);
  if (!checked && checked.error().message) return ConsoleError(*checked.error().message);
  const ManagedSystem* target =
      request.remote ? FindMoveSystem(data, request.remote->ipaddr, request.target_system)
                     : FindLocalSystem(data, request.target_system);
  std::string out;
  for (const Partition& partition : target->partitions) {
    if (partition.IsVirtualIoServer() && partition.state == "Running") out += partition.name + "\n";
  }
  return {.out = std::move(out), .err = "", .status = 0};
}

Outcome Validate(const CommandContext& context, const MoveRequest& request) {
  WorldData data = context.world.Snapshot();
  const auto plan = CheckMove(data, request);
  if (!plan) return RefusalOutcome(plan.error());
  return AcceptedOutcome(plan->warnings);
}

Outcome Move(const CommandContext& context, const MoveRequest& request) {
  const MoveTiming timing{.now = std::chrono::steady_clock::now(),
                          .console_now = context.world.Now(),
                          .duration = context.world.Durations().migration};
  std::optional<MoveRefusal> refusal;
  std::vector<std::string> warnings;
  const auto changed =
      context.world.ChangeWorld([&](WorldData& data) -> std::expected<void, std::string> {
        auto plan = CheckMove(data, request);
        if (!plan) {
          refusal = plan.error();
          return std::unexpected(std::string("refused"));
        }
        warnings = plan->warnings;
        StartMigration(data, std::move(*plan), timing);
        return {};
      });
  if (!changed) return RefusalOutcome(*refusal);
  return AcceptedOutcome(warnings);
}

Outcome History(const CommandContext& context, const std::string& system,
                const PartitionTarget& target) {
  WorldData data = context.world.Snapshot();
  const auto records = HistoryRecords(data, system, target, std::chrono::steady_clock::now());
  if (!records) return ConsoleError(records.error());
  return PrintListing(*records, std::nullopt, {});
}

// -o s, -o r and -o l: a change of the partition's move, all or nothing.
Outcome ChangeMove(const CommandContext& context, char operation, const std::string& system,
                   const PartitionTarget& target) {
  const auto now = std::chrono::steady_clock::now();
  const auto changed =
      context.world.ChangeWorld([&](WorldData& data) -> std::expected<void, std::string> {
        auto move = FindPartitionMove(data, system, target);
        if (!move) return std::unexpected(move.error());
        if (operation == 's') return StopMove(data, **move, now);
        if (operation == 'r') return RecoverMove(data, **move);
        return CleanUpMove(**move);
      });
  if (!changed) return ConsoleError(changed.error());
  return Done();
}

Outcome Migrlpar(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kMigrlparSpec);
  if (!arguments) return arguments.error();
  if (arguments->help) return {.out = std::string(kMigrlparUsage), .err = "", .status = 0};
  const auto operation = arguments->Value("-o");
  if (!operation) return UsageError("A required option is missing: -o", kMigrlparUsage);
  if (*operation == "set") return NotSimulated("migrlpar -o set");
  if (operation->size() != 1 ||
      kMigrlparOperations.find(operation->front()) == std::string_view::npos) {
    return UsageError(fmt::format("An invalid operation was entered: {}", *operation),
                      kMigrlparUsage);
  }
  const char op = operation->front();
  if (arguments->Has("--suggestedvios") && op != 'v') {
    return UsageError("The --suggestedvios option is only valid with -o v.", kMigrlparUsage);
  }
  if (op == 'v' || op == 'm') {
    const auto request =
        ReadMoveRequest(*arguments, RemoteUser(context, *arguments), kMigrlparUsage);
    if (!request) return request.error();
    if (arguments->Has("--suggestedvios")) return SuggestVios(context, *request);
    return op == 'v' ? Validate(context, *request) : Move(context, *request);
  }
  const auto system = arguments->Value("-m");
  if (!system) return UsageError("A required option is missing: -m", kMigrlparUsage);
  const auto target = ReadPartitionTarget(*arguments, "-p", kMigrlparUsage);
  if (!target) return target.error();
  if (op == 'h') return History(context, *system, *target);
  return ChangeMove(context, op, *system, *target);
}

}  // namespace

void AddMigrlpar(CommandRegistry& registry) { registry.Add("migrlpar", Migrlpar); }

}  // namespace vantrel::hmcsim::commands

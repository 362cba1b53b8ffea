// rmvterm: closes a partition's virtual terminal session. The simulated console opens no
// terminals, so there is never one to close; the console answers the same either way.

#include <string>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/partition_target.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

constexpr std::string_view kRmvtermUsage =
    "Usage: rmvterm -m managed-system {-p partition-name | --id partition-ID} [--help]\n";

const HmcOptionSpec kRmvtermSpec = {
    .usage = kRmvtermUsage, .valued = {"-m", "-p", "--id"}, .flags = {}, .field_list = false};

Outcome Rmvterm(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kRmvtermSpec);
  if (!arguments) return arguments.error();
  if (arguments->help) return {.out = std::string(kRmvtermUsage), .err = "", .status = 0};
  const auto system_name = arguments->Value("-m");
  if (!system_name) return UsageError("A required option is missing: -m", kRmvtermUsage);
  const auto target = ReadPartitionTarget(*arguments, "-p", kRmvtermUsage);
  if (!target) return target.error();
  auto system = context.world.FindManagedSystem(*system_name);
  if (!system) return UnknownSystem(*system_name);
  if (auto partition = FindTarget(*system, *target); !partition) {
    return ConsoleError(partition.error());
  }
  return Done();
}

}  // namespace

void AddRmvterm(CommandRegistry& registry) { registry.Add("rmvterm", Rmvterm); }

}  // namespace vantrel::hmcsim::commands

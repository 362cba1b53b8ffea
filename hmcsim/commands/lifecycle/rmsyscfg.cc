// rmsyscfg -r lpar: deletes a partition that is not active, with its profiles; the physical
// slots it owned become free and its ID can be given out again.

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/partition_target.h"
#include "hmcsim/commands/system_checks.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

constexpr std::string_view kUsage =
    "Usage: rmsyscfg -r lpar -m managed-system {-n partition-name | --id partition-ID}\n"
    "                [--help]\n"
    "       rmsyscfg -r {prof | sysprof} -m managed-system -n profile-name\n"
    "                [{-p partition-name | --id partition-ID}] [--help]\n";

const HmcOptionSpec kSpec = {
    .usage = kUsage, .valued = {"-r", "-m", "-n", "--id", "-p"}, .flags = {}, .field_list = false};

std::expected<void, std::string> RemovePartition(ManagedSystem& system,
                                                 const Partition& partition) {
  if (auto up = CheckSystemUp(system); !up) return up;
  // The console's text for this refusal is not known from any capture; HSCL05EA's wording,
  // which the console gives for other operations a partition must be off for, fits it.
  if (partition.state != "Not Activated") {
    return std::unexpected(
        std::string("HSCL05EA The partition must be in the Not Activated state to perform this "
                    "operation."));
  }
  const int id = partition.id;
  for (IoSlot& slot : system.io_slots) {
    if (slot.assigned_to && slot.assigned_to->id == id) slot.assigned_to.reset();
  }
  if (system.service_partition && system.service_partition->id == id) {
    system.service_partition.reset();
  }
  // Adapters of other partitions that named it keep doing so, as on a console: their
  // partner is simply gone.
  std::erase_if(system.partitions, [id](const Partition& p) { return p.id == id; });
  return {};
}

Outcome RemoveNamedPartition(const CommandContext& context, const HmcArguments& arguments) {
  const auto system_name = arguments.Value("-m");
  if (!system_name) return UsageError("A required option is missing: -m", kUsage);
  if (arguments.Value("-p")) {
    return UsageError("The -p option is only valid with -r prof or -r sysprof.", kUsage);
  }
  const auto target = ReadPartitionTarget(arguments, "-n", kUsage);
  if (!target) return target.error();
  const auto changed = context.world.ChangeManagedSystem(
      *system_name, [&](ManagedSystem& system) -> std::expected<void, std::string> {
        auto partition = FindTarget(system, *target);
        if (!partition) return std::unexpected(partition.error());
        return RemovePartition(system, **partition);
      });
  if (!changed && changed.error().no_such_system) return UnknownSystem(*system_name);
  if (!changed) return ConsoleError(changed.error().message);
  return Done();
}

Outcome Rmsyscfg(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kSpec);
  if (!arguments) return arguments.error();
  if (arguments->help) return {.out = std::string(kUsage), .err = "", .status = 0};
  const auto resource = arguments->Value("-r");
  if (!resource) return UsageError("A required option is missing: -r", kUsage);
  if (*resource == "lpar") return RemoveNamedPartition(context, *arguments);
  if (*resource == "prof" || *resource == "sysprof") {
    return NotSimulated(fmt::format("rmsyscfg -r {}", *resource));
  }
  return UsageError(fmt::format("An invalid resource type was entered: {}", *resource), kUsage);
}

}  // namespace

void AddRmsyscfg(CommandRegistry& registry) { registry.Add("rmsyscfg", Rmsyscfg); }

}  // namespace vantrel::hmcsim::commands

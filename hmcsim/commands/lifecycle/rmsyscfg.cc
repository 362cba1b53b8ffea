// rmsyscfg: deletes a partition that is not active, with its profiles (-r lpar), or one
// profile of a partition (-r prof). The physical slots a deleted partition owned become free
// and its ID can be given out again.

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

constexpr std::string_view kRmsyscfgUsage =
    "Usage: rmsyscfg -r lpar -m managed-system {-n partition-name | --id partition-ID}\n"
    "                [--help]\n"
    "       rmsyscfg -r {prof | sysprof} -m managed-system -n profile-name\n"
    "                [{-p partition-name | --id partition-ID}] [--help]\n";

const HmcOptionSpec kRmsyscfgSpec = {.usage = kRmsyscfgUsage,
                                     .valued = {"-r", "-m", "-n", "--id", "-p"},
                                     .flags = {},
                                     .field_list = false};

std::expected<void, std::string> RemovePartition(ManagedSystem& system,
                                                 const Partition& partition) {
  if (auto up = CheckSystemUp(system); !up) return up;
  // The console's text for this refusal is not known from any capture; HSCL05EA's wording,
  // which the console gives for other operations a partition must be off for, fits it.
  if (auto off = CheckNotActivated(partition); !off) return off;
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
  if (!system_name) return UsageError("A required option is missing: -m", kRmsyscfgUsage);
  if (arguments.Value("-p")) {
    return UsageError("The -p option is only valid with -r prof or -r sysprof.", kRmsyscfgUsage);
  }
  const auto target = ReadPartitionTarget(arguments, "-n", kRmsyscfgUsage);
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

// The partition's default profile is the one a start without a profile uses, so the console
// keeps it until another profile is made the default (its wording is not known from any
// capture; this is ours). Any other profile goes, the one a running partition was started
// with included: the partition keeps what it holds, and curr_profile still names it.
std::expected<void, std::string> RemoveProfile(ManagedSystem& system, Partition& partition,
                                               const std::string& profile_name) {
  if (auto up = CheckSystemUp(system); !up) return up;
  auto profile = FindTargetProfile(partition, profile_name);
  if (!profile) return std::unexpected(profile.error());
  if (profile_name == partition.default_profile) {
    return std::unexpected(fmt::format(
        "HSCL05F1 The profile {} is the default profile of partition {} and cannot be removed. "
        "Make another profile the default profile first.",
        profile_name, partition.name));
  }
  std::erase_if(partition.profiles,
                [&](const PartitionProfile& p) { return p.name == profile_name; });
  return {};
}

Outcome RemoveNamedProfile(const CommandContext& context, const HmcArguments& arguments) {
  const auto system_name = arguments.Value("-m");
  if (!system_name) return UsageError("A required option is missing: -m", kRmsyscfgUsage);
  const auto profile_name = arguments.Value("-n");
  if (!profile_name) return UsageError("A required option is missing: -n", kRmsyscfgUsage);
  const auto target = ReadPartitionTarget(arguments, "-p", kRmsyscfgUsage);
  if (!target) return target.error();
  const auto changed = context.world.ChangeManagedSystem(
      *system_name, [&](ManagedSystem& system) -> std::expected<void, std::string> {
        auto partition = FindTarget(system, *target);
        if (!partition) return std::unexpected(partition.error());
        return RemoveProfile(system, **partition, *profile_name);
      });
  if (!changed && changed.error().no_such_system) return UnknownSystem(*system_name);
  if (!changed) return ConsoleError(changed.error().message);
  return Done();
}

Outcome Rmsyscfg(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kRmsyscfgSpec);
  if (!arguments) return arguments.error();
  if (arguments->help) return {.out = std::string(kRmsyscfgUsage), .err = "", .status = 0};
  const auto resource = arguments->Value("-r");
  if (!resource) return UsageError("A required option is missing: -r", kRmsyscfgUsage);
  if (*resource == "lpar") return RemoveNamedPartition(context, *arguments);
  if (*resource == "prof") return RemoveNamedProfile(context, *arguments);
  if (*resource == "sysprof") return NotSimulated("rmsyscfg -r sysprof");
  return UsageError(fmt::format("An invalid resource type was entered: {}", *resource),
                    kRmsyscfgUsage);
}

}  // namespace

void AddRmsyscfg(CommandRegistry& registry) { registry.Add("rmsyscfg", Rmsyscfg); }

}  // namespace vantrel::hmcsim::commands

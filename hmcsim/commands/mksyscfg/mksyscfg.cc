// mksyscfg: creates a partition with its first profile (-r lpar -i), a new profile of an
// existing partition (-r prof -i), and saves
// a running partition's current configuration into a profile (-r prof -o save).

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/config_data.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/mksyscfg/partition_config.h"
#include "hmcsim/commands/mksyscfg/partition_creation.h"
#include "hmcsim/commands/mksyscfg/profile_creation.h"
#include "hmcsim/commands/mksyscfg/profile_save.h"
#include "hmcsim/commands/partition_target.h"
#include "hmcsim/commands/system_checks.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// Handles the mksyscfg console command, which creates a partition with its first profile (-r lpar
// -i), adds a profile to an existing partition (-r prof -i), or saves a partition's current
// configuration as a profile (-r prof -o save). Mksyscfg checks the command line and sends each
// case to its own function. Each of those functions reads and checks its input first and only then
// enters ChangeManagedSystem, whose lambda checks that the system is up before making any change.
// MksyscfgChanged turns the result into the console's reply. ChangedByMksyscfg gives the registry
// the partition that a save run targets.
constexpr std::string_view kMksyscfgUsage =
    "Usage: mksyscfg -r {lpar | prof | sysprof} -m managed-system\n"
    "                {-f configuration-file | -i \"configuration-data\"} [--help]\n"
    "       mksyscfg -r prof -m managed-system -o save\n"
    "                {-p partition-name | --id partition-ID} -n profile-name [--force]\n";

const HmcOptionSpec kMksyscfgSpec = {
    .usage = kMksyscfgUsage,
    .valued = {"-r", "-m", "-i", "-f", "-o", "-p", "--id", "-n"},
    .flags = {"--force"},
    .field_list = false};

// An unknown managed system gets its own message through UnknownSystem; any other refusal prints
// its text through ConsoleError. Success prints nothing.
Outcome MksyscfgChanged(const std::expected<void, World::ChangeRefused>& changed,
                        std::string_view system_name) {
  if (!changed && changed.error().no_such_system) return UnknownSystem(system_name);
  if (!changed) return ConsoleError(changed.error().message);
  return Done();
}

Outcome CreatePartition(const CommandContext& context, const HmcArguments& arguments,
                        const std::string& system_name) {
  // This runs before -i is read, so "mksyscfg -r lpar -m sys1 -o save -i name=x" is a usage error
  // even though its -i is present.
  if (arguments.Value("-o")) {
    return UsageError("The -o option is only valid with -r prof.", kMksyscfgUsage);
  }
  const auto data = arguments.Value("-i");
  if (!data) return UsageError("A required option is missing: -i", kMksyscfgUsage);
  // The data is parsed and fully validated into a Partition outside the change, so malformed or
  // invalid data is refused before ChangeManagedSystem touches the system.
  const auto attributes = ParseConfigData(*data);
  if (!attributes) return ConsoleError(attributes.error());
  auto partition = ReadPartitionConfig(*attributes);
  if (!partition) return ConsoleError(partition.error());

  // Checks that depend on the live system, such as whether the system is up and whatever
  // AddNewPartition checks, run inside the change lambda, after the data has been read.
  const auto changed = context.world.ChangeManagedSystem(system_name, [&](ManagedSystem& system) {
    if (auto up = CheckSystemUp(system); !up) return up;
    return AddNewPartition(system, *partition);
  });
  return MksyscfgChanged(changed, system_name);
}

Outcome CreateProfile(const CommandContext& context, const HmcArguments& arguments,
                      const std::string& system_name) {
  const auto data = arguments.Value("-i");
  if (!data) return UsageError("A required option is missing: -i", kMksyscfgUsage);
  // Only the syntax is checked here; the parsed attributes go unread to AddNewProfile inside the
  // change.
  const auto attributes = ParseConfigData(*data);
  if (!attributes) return ConsoleError(attributes.error());
  const auto changed = context.world.ChangeManagedSystem(system_name, [&](ManagedSystem& system) {
    if (auto up = CheckSystemUp(system); !up) return up;
    return AddNewProfile(system, *attributes);
  });
  return MksyscfgChanged(changed, system_name);
}

Outcome SaveProfile(const CommandContext& context, const HmcArguments& arguments,
                    const std::string& system_name) {
  // The target partition (by -p name or --id) and -n are read before the change, so a missing
  // option is reported as a usage error without touching the system.
  const auto target = ReadPartitionTarget(arguments, "-p", kMksyscfgUsage);
  if (!target) return target.error();
  const auto profile_name = arguments.Value("-n");
  if (!profile_name) return UsageError("A required option is missing: -n", kMksyscfgUsage);
  const bool force = arguments.Has("--force");

  const auto changed = context.world.ChangeManagedSystem(
      system_name, [&](ManagedSystem& system) -> std::expected<void, std::string> {
        auto partition = FindTarget(system, *target);
        if (!partition) return std::unexpected(partition.error());
        return SaveCurrentConfiguration(system, **partition, *profile_name, force);
      });
  return MksyscfgChanged(changed, system_name);
}

// A profile save copies what the partition holds while nothing else may change it, so the
// console runs it as one of the partition's reconfigurations; creating a partition is not.
std::optional<NamedPartition> ChangedByMksyscfg(const std::vector<std::string>& argv) {
  const auto arguments = ParseHmcArguments(argv, kMksyscfgSpec);
  // A help request or an unparsable line names no partition. The registry then runs the command
  // without tying it to one.
  if (!arguments || arguments->help) return std::nullopt;
  // A missing -r or -o compares unequal to the string, so only a line with exactly "-r prof" and
  // "-o save" and no -f goes on to name its -p or --id target.
  if (arguments->Value("-r") != "prof" || arguments->Value("-o") != "save" ||
      arguments->Value("-f")) {
    return std::nullopt;
  }
  return NamedTarget(*arguments, "-p");
}

Outcome Mksyscfg(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kMksyscfgSpec);
  if (!arguments) return arguments.error();
  // Help is answered before any required option is checked, so "mksyscfg --help" alone prints the
  // usage with status 0.
  if (arguments->help) return {.out = std::string(kMksyscfgUsage), .err = "", .status = 0};
  const auto resource = arguments->Value("-r");
  if (!resource) return UsageError("A required option is missing: -r", kMksyscfgUsage);
  if (*resource != "lpar" && *resource != "prof" && *resource != "sysprof") {
    return UsageError(fmt::format("An invalid resource type was entered: {}", *resource),
                      kMksyscfgUsage);
  }
  const auto system_name = arguments->Value("-m");
  if (!system_name) return UsageError("A required option is missing: -m", kMksyscfgUsage);
  // -f is refused as not simulated before the resource is dispatched, so it wins even for -r lpar.
  if (arguments->Value("-f")) return NotSimulated("mksyscfg -f");
  if (*resource == "lpar") return CreatePartition(context, *arguments, *system_name);
  if (*resource == "sysprof") return NotSimulated("mksyscfg -r sysprof");
  const auto operation = arguments->Value("-o");
  // With -r prof, a missing -o means profile creation. A line that has -o cannot also have -i, and
  // the only -o value accepted is "save". For example, "-o restore" is reported as "An invalid
  // operation was entered: restore".
  if (!operation) return CreateProfile(context, *arguments, *system_name);
  if (arguments->Value("-i")) {
    return UsageError("The -i and -o options cannot both be specified.", kMksyscfgUsage);
  }
  if (*operation == "save") return SaveProfile(context, *arguments, *system_name);
  return UsageError(fmt::format("An invalid operation was entered: {}", *operation),
                    kMksyscfgUsage);
}

}  // namespace

// Registers the runner under "mksyscfg" together with the function that picks out the partition a
// profile save targets.
void AddMksyscfg(CommandRegistry& registry) {
  registry.Add("mksyscfg", Mksyscfg, ChangedByMksyscfg);
}

}  // namespace vantrel::hmcsim::commands

// chsyscfg: changes the settings of a partition (-r lpar, through partition_settings.cc) or
// of a stored profile (-r prof, through profile_settings.cc) from -i configuration data, and
// applies a profile to a partition (-r lpar -o apply).

#include <fmt/format.h>

#include <string>

#include "hmcsim/commands/changes/partition_settings.h"
#include "hmcsim/commands/changes/profile_settings.h"
#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/config_data.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/partition_target.h"
#include "hmcsim/commands/system_checks.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

constexpr std::string_view kChsyscfgUsage =
    "Usage: chsyscfg -r {lpar | prof | sys | sysprof} -m managed-system\n"
    "                {-f configuration-file | -i \"configuration-data\"} [--force] [--help]\n"
    "       chsyscfg -r lpar -m managed-system -o apply\n"
    "                {-p partition-name | --id partition-ID} [-n profile-name] [--help]\n";

const HmcOptionSpec kChsyscfgSpec = {.usage = kChsyscfgUsage,
                                     .valued = {"-r", "-m", "-i", "-f", "-o", "-p", "--id", "-n"},
                                     .flags = {"--force"},
                                     .field_list = false};

// chsyscfg -r lpar -o apply {-p NAME | --id ID} [-n PROFILE]: the partition takes the
// profile (its default profile when none is named) as the one it runs with. This console
// keeps the resources the partition holds; which of a profile's settings a real console
// applies at once to a running partition is not known from any capture.
Outcome ApplyProfile(const CommandContext& context, const HmcArguments& arguments,
                     const std::string& system_name) {
  if (arguments.Value("-i")) {
    return UsageError("The -i and -o options cannot both be specified.", kChsyscfgUsage);
  }
  const auto target = ReadPartitionTarget(arguments, "-p", kChsyscfgUsage);
  if (!target) return target.error();
  const auto named = arguments.Value("-n");
  const auto changed = context.world.ChangeManagedSystem(
      system_name, [&](ManagedSystem& system) -> std::expected<void, std::string> {
        if (auto up = CheckSystemUp(system); !up) return up;
        auto partition = FindTarget(system, *target);
        if (!partition) return std::unexpected(partition.error());
        const std::string profile_name = named ? *named : (*partition)->default_profile;
        auto profile = FindTargetProfile(**partition, profile_name);
        if (!profile) return std::unexpected(profile.error());
        (*partition)->curr_profile = profile_name;
        return {};
      });
  if (!changed && changed.error().no_such_system) return UnknownSystem(system_name);
  if (!changed) return ConsoleError(changed.error().message);
  return Done();
}

Outcome Chsyscfg(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kChsyscfgSpec);
  if (!arguments) return arguments.error();
  if (arguments->help) return {.out = std::string(kChsyscfgUsage), .err = "", .status = 0};
  const auto resource = arguments->Value("-r");
  if (!resource) return UsageError("A required option is missing: -r", kChsyscfgUsage);
  if (*resource != "lpar" && *resource != "prof" && *resource != "sys" && *resource != "sysprof") {
    return UsageError(fmt::format("An invalid resource type was entered: {}", *resource),
                      kChsyscfgUsage);
  }
  const auto system_name = arguments->Value("-m");
  if (!system_name) return UsageError("A required option is missing: -m", kChsyscfgUsage);
  if (arguments->Value("-f")) return NotSimulated("chsyscfg -f");
  if (*resource == "sys" || *resource == "sysprof") {
    return NotSimulated(fmt::format("chsyscfg -r {}", *resource));
  }
  const auto operation = arguments->Value("-o");
  if (operation && (*operation != "apply" || *resource != "lpar")) {
    return UsageError(fmt::format("An invalid operation was entered: {}", *operation),
                      kChsyscfgUsage);
  }
  if (operation) return ApplyProfile(context, *arguments, *system_name);
  const auto data = arguments->Value("-i");
  if (!data) return UsageError("A required option is missing: -i", kChsyscfgUsage);
  const auto attributes = ParseConfigData(*data);
  if (!attributes) return ConsoleError(attributes.error());

  const auto changed = context.world.ChangeManagedSystem(
      *system_name, [&](ManagedSystem& system) -> std::expected<void, std::string> {
        if (auto up = CheckSystemUp(system); !up) return up;
        return *resource == "lpar" ? ChangePartitionSettings(system, *attributes)
                                   : ChangeProfileSettings(system, *attributes);
      });
  if (!changed && changed.error().no_such_system) return UnknownSystem(*system_name);
  if (!changed) return ConsoleError(changed.error().message);
  return Done();
}

}  // namespace

void AddChsyscfg(CommandRegistry& registry) { registry.Add("chsyscfg", Chsyscfg); }

}  // namespace vantrel::hmcsim::commands

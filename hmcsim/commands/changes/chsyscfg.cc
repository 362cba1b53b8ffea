// chsyscfg: changes the settings of a partition (-r lpar, through partition_settings.cc) or
// of a stored profile (-r prof, through profile_settings.cc) from -i configuration data.

#include <string>

#include <fmt/format.h>

#include "hmcsim/commands/changes/partition_settings.h"
#include "hmcsim/commands/changes/profile_settings.h"
#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/config_data.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/system_checks.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

constexpr std::string_view kChsyscfgUsage =
    "Usage: chsyscfg -r {lpar | prof | sys | sysprof} -m managed-system\n"
    "                {-f configuration-file | -i \"configuration-data\"} [--force] [--help]\n"
    "       chsyscfg -r prof -m managed-system -i \"configuration-data\" -o validate\n";

const HmcOptionSpec kChsyscfgSpec = {.usage = kChsyscfgUsage,
                                     .valued = {"-r", "-m", "-i", "-f", "-o"},
                                     .flags = {"--force"},
                                     .field_list = false};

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
  if (operation == "apply") return NotSimulated("chsyscfg -o apply");
  const auto data = arguments->Value("-i");
  if (!data) return UsageError("A required option is missing: -i", kChsyscfgUsage);
  const auto attributes = ParseConfigData(*data);
  if (!attributes) return ConsoleError(attributes.error());
  // -o validate checks a profile as it stands (the form our client writes; IBM's manual
  // pages list only -o apply, which this console does not have).
  if (operation && (*operation != "validate" || *resource != "prof")) {
    return UsageError(fmt::format("An invalid operation was entered: {}", *operation),
                      kChsyscfgUsage);
  }

  const auto changed = context.world.ChangeManagedSystem(
      *system_name, [&](ManagedSystem& system) -> std::expected<void, std::string> {
        if (auto up = CheckSystemUp(system); !up) return up;
        if (operation) return ValidateProfile(system, *attributes);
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

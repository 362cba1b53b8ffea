// chsysstate -r sys: powers a managed system on (to running or to standby), off, or
// restarts or rebuilds it; through chsysstate_lpar.cc, -r lpar starts and stops partitions.

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/lifecycle/chsysstate_lpar.h"
#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/hmc_command.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// The same text is printed for --help with exit 0 and after every usage error, and it is handed to
// ChangePartitionState so that -r lpar usage errors end with it too.
constexpr std::string_view kChsysstateUsage =
    "Usage: chsysstate -m managed-system -r sys\n"
    "                  -o {on | onstandby | off | rebuild} [--immed] [--restart]\n"
    "       chsysstate -m managed-system -r lpar -o on\n"
    "                  {-n partition-name | --id partition-ID} [-f partition-profile-name]\n"
    "                  [-b {norm | dd | ds | of | sms}]\n"
    "       chsysstate -m managed-system -r lpar -o {shutdown | osshutdown}\n"
    "                  {-n partition-name | --id partition-ID} [--immed] [--restart]\n"
    "       chsysstate -m managed-system -r lpar -o dumprestart\n"
    "                  {-n partition-name | --id partition-ID} [--help]\n";

// Options for every -r form are listed here because the line is parsed once, before -r is read;
// which options fit the chosen resource and operation is checked later, in each branch.
const HmcOptionSpec kChsysstateSpec = {.usage = kChsysstateUsage,
                                       .valued = {"-m", "-r", "-o", "-n", "--id", "-f", "-k", "-b"},
                                       .flags = {"--immed", "--restart", "--force"},
                                       .field_list = false};

// The system state a power operation leads to, or why the system refuses it.
std::expected<void, std::string> ApplySystemOperation(ManagedSystem& system,
                                                      std::string_view operation,
                                                      bool restart) {
  // Built before any change, so the refusal names the state the system was in, e.g. "HSCL0377 The
  // operation cannot be performed because managed system sys1 is in the Standby state."
  const std::string refused =
      fmt::format("The operation cannot be performed because managed system {} is in the {} "
                  "state.",
                  system.name, system.state);
  // Powering on works only from "Power Off": a system already in Standby that is asked for -o on
  // gets HSCL0377 and keeps its state.
  if (operation == "on" || operation == "onstandby") {
    if (system.state != "Power Off") return std::unexpected("HSCL0377 " + refused);
    system.state = operation == "on" ? "Operating" : "Standby";
    return {};
  }
  if (operation == "off") {
    // With --restart the state is left as it was, so a restart of an Operating system stays
    // Operating; without it, the system ends in "Power Off".
    if (system.IsDown()) return std::unexpected("HSCL0378 " + refused);
    // A restart comes back the way the system was running.
    system.state = restart ? system.state : "Power Off";
    return {};
  }
  // rebuild: the console reads the system afresh; nothing changes unless it cannot reach it.
  if (system.state == "No Connection") return std::unexpected("HSCL0379 " + refused);
  return {};
}

// Each check on the command line runs before the world is touched, so a usage error never changes
// a system; the order is -m, then -o, then the operation name, then the option combinations.
Outcome ChangeSystemState(const CommandContext& context, const HmcArguments& arguments) {
  const auto name = arguments.Value("-m");
  if (!name) return UsageError("A required option is missing: -m", kChsysstateUsage);
  const auto operation = arguments.Value("-o");
  if (!operation) return UsageError("A required option is missing: -o", kChsysstateUsage);
  const std::vector<std::string_view> operations = {"on", "onstandby", "off", "rebuild"};
  if (std::ranges::find(operations, *operation) == operations.end()) {
    return UsageError(fmt::format("An invalid operation was entered: {}", *operation),
                      kChsysstateUsage);
  }
  const bool immediate = arguments.Has("--immed");
  const bool restart = arguments.Has("--restart");
  // For example, "-o on --immed" and "-o rebuild --restart" both stop here.
  if ((immediate || restart) && *operation != "off") {
    return UsageError("The --immed and --restart options are only valid with -o off.",
                      kChsysstateUsage);
  }
  // The console restarts a system only as an immediate power off.
  if (restart && !immediate) {
    return UsageError("The --restart option is only valid with the --immed option.",
                      kChsysstateUsage);
  }

  // The callback's error string becomes the HSCL console error, while a name the world does not
  // know sets no_such_system instead; that flag is tested first so it gets UnknownSystem's answer.
  auto changed = context.world.ChangeManagedSystem(*name, [&](ManagedSystem& system) {
    return ApplySystemOperation(system, *operation, restart);
  });
  if (!changed && changed.error().no_such_system) return UnknownSystem(*name);
  if (!changed) return ConsoleError(changed.error().message);
  return Done();
}

Outcome Chsysstate(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kChsysstateSpec);
  if (!arguments) return arguments.error();
  // --help is answered before -r is required, so "chsysstate --help" alone prints the usage with
  // exit 0.
  if (arguments->help) return {.out = std::string(kChsysstateUsage), .err = "", .status = 0};
  const auto resource = arguments->Value("-r");
  if (!resource) return UsageError("A required option is missing: -r", kChsysstateUsage);
  if (*resource == "sys") return ChangeSystemState(context, *arguments);
  if (*resource == "lpar") return ChangePartitionState(context, *arguments, kChsysstateUsage);
  // A known resource that is not simulated gets NotSimulated, not an invalid-resource usage error.
  if (*resource == "sysprof") return NotSimulated("chsysstate -r sysprof");
  return UsageError(fmt::format("An invalid resource type was entered: {}", *resource),
                    kChsysstateUsage);
}

}  // namespace

void AddChsysstate(CommandRegistry& registry) { registry.Add("chsysstate", Chsysstate); }

}  // namespace vantrel::hmcsim::commands

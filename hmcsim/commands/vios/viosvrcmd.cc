// viosvrcmd: runs a command on a Virtual I/O Server through the console (see
// vios_commands.h for the commands the simulated servers know).

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/partition_target.h"
#include "hmcsim/commands/vios/vios_commands.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

constexpr std::string_view kViosvrcmdUsage =
    "Usage: viosvrcmd -m managed-system {-p partition-name | --id partition-ID}\n"
    "                 -c \"command\" [--help]\n";

const HmcOptionSpec kViosvrcmdSpec = {.usage = kViosvrcmdUsage,
                                      .valued = {"-m", "-p", "--id", "-c"},
                                      .flags = {},
                                      .field_list = false};

// The console's form of a failure on (or on the way to) the server: the reason, a blank
// line and the return code, on stdout.
Outcome CommandFailed(std::string_view reason, int rc) {
  return {.out = fmt::format("HSCL2970 The IOServer command has failed because of the "
                             "following reason: \n{}\n\nrc={}\n",
                             reason, rc),
          .err = "",
          .status = 1};
}

// Commands that change the server's devices are reconfigurations of the partition; those
// that only look are not.
std::optional<NamedPartition> ChangedByViosvrcmd(const std::vector<std::string>& argv) {
  const auto arguments = ParseHmcArguments(argv, kViosvrcmdSpec);
  if (!arguments || arguments->help) return std::nullopt;
  const auto command = arguments->Value("-c");
  if (!command || !ChangesViosDevices(*command)) return std::nullopt;
  return NamedTarget(*arguments, "-p");
}

Outcome Viosvrcmd(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kViosvrcmdSpec);
  if (!arguments) return arguments.error();
  if (arguments->help) return {.out = std::string(kViosvrcmdUsage), .err = "", .status = 0};
  const auto system_name = arguments->Value("-m");
  if (!system_name) return UsageError("A required option is missing: -m", kViosvrcmdUsage);
  const auto target = ReadPartitionTarget(*arguments, "-p", kViosvrcmdUsage);
  if (!target) return target.error();
  const auto command = arguments->Value("-c");
  if (!command) return UsageError("A required option is missing: -c", kViosvrcmdUsage);

  // Commands that change the server (cfgdev, vfcmap) and those that only look run alike.
  std::optional<Outcome> answer;
  const auto changed = context.world.ChangeManagedSystem(
      *system_name, [&](ManagedSystem& system) -> std::expected<void, std::string> {
        auto vios = FindTarget(system, *target);
        if (!vios) {
          answer = ConsoleError(vios.error());
        } else if (!(*vios)->IsVirtualIoServer()) {
          answer = CommandFailed(
              fmt::format("The partition {} is not a Virtual I/O Server partition.", (*vios)->name),
              1);
        } else if ((*vios)->state != "Running") {
          answer = CommandFailed(
              fmt::format("The Virtual I/O Server partition {} is not running; it is in the {} "
                          "state.",
                          (*vios)->name, (*vios)->state),
              1);
        } else if (auto ran = RunViosCommand(system, **vios, *command); !ran) {
          answer = ran.error().not_simulated
                       ? NotSimulated(fmt::format("viosvrcmd -c \"{}\"", ran.error().message))
                       : CommandFailed(ran.error().message, ran.error().rc);
        } else {
          answer = Outcome{.out = std::move(*ran), .err = "", .status = 0};
          return {};
        }
        return std::unexpected(std::string("refused"));
      });
  if (!changed && changed.error().no_such_system) return UnknownSystem(*system_name);
  return answer.value_or(Done());
}

}  // namespace

void AddViosvrcmd(CommandRegistry& registry) {
  registry.Add("viosvrcmd", Viosvrcmd, ChangedByViosvrcmd);
}

}  // namespace vantrel::hmcsim::commands

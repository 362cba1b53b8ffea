// mkauthkeys --ip: the SSH keys with which this console logs in to another one, as moves to
// a system of that console need them. `--test` checks that they let the remote user in
// (HSCL3653 when not); `--passwd` logs in once with the remote user's password and sets them
// up. The other forms of the real command (keys of this console's own users) are not
// simulated.

#include <fmt/format.h>

#include <string>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/mobility/mobility_commands.h"
#include "hmcsim/commands/mobility/remote_keys.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

constexpr std::string_view kMkauthkeysUsage =
    "Usage: mkauthkeys {-a | --add} \"key\"\n"
    "       mkauthkeys {-r | --remove} \"key-ID\"\n"
    "       mkauthkeys --ip IP-address [-u user-ID] {--passwd password | --test}\n"
    "       [--help]\n";

const HmcOptionSpec kMkauthkeysSpec = {
    .usage = kMkauthkeysUsage,
    .valued = {"--ip", "-u", "--passwd", "-a", "--add", "-r", "--remove"},
    .flags = {"--test"},
    .field_list = false};

// --test: whether the keys let the remote user in; changes nothing.
Outcome TestKeys(const CommandContext& context, const std::string& ipaddr,
                 const std::string& user) {
  WorldData data = context.world.Snapshot();
  const auto remote = FindRemoteConsole(data, ipaddr);
  if (!remote) return ConsoleError(remote.error());
  if (!RemoteKeysSetUp(**remote, user)) return ConsoleError(RemoteKeysMissingMessage(user));
  return Done();
}

// --passwd: logs in with the remote user's password and sets the keys up.
Outcome SetUpKeys(const CommandContext& context, const std::string& ipaddr, const std::string& user,
                  const std::string& password) {
  const auto changed =
      context.world.ChangeWorld([&](WorldData& data) -> std::expected<void, std::string> {
        auto remote = FindRemoteConsole(data, ipaddr);
        if (!remote) return std::unexpected(remote.error());
        if (user != (*remote)->user || password != (*remote)->password) {
          // Neither code nor wording is known from a capture; the password is never repeated.
          return std::unexpected(fmt::format(
              "HSCLA2B1 The user {} could not log in to the management console {}.", user, ipaddr));
        }
        (*remote)->keys_exchanged = true;
        return {};
      });
  if (!changed) return ConsoleError(changed.error());
  return Done();
}

Outcome Mkauthkeys(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kMkauthkeysSpec);
  if (!arguments) return arguments.error();
  if (arguments->help) return {.out = std::string(kMkauthkeysUsage), .err = "", .status = 0};
  for (const std::string_view local : {"-a", "--add", "-r", "--remove"}) {
    if (arguments->Value(local)) return NotSimulated(fmt::format("mkauthkeys {}", local));
  }
  const auto ipaddr = arguments->Value("--ip");
  if (!ipaddr) return UsageError("A required option is missing: --ip", kMkauthkeysUsage);
  const auto password = arguments->Value("--passwd");
  const bool test = arguments->Has("--test");
  if (test == password.has_value()) {
    return UsageError("Exactly one of the --passwd and --test options is required.",
                      kMkauthkeysUsage);
  }
  const std::string user = RemoteUser(context, *arguments);
  if (test) return TestKeys(context, *ipaddr, user);
  return SetUpKeys(context, *ipaddr, user, *password);
}

}  // namespace

void AddMkauthkeys(CommandRegistry& registry) { registry.Add("mkauthkeys", Mkauthkeys); }

}  // namespace vantrel::hmcsim::commands

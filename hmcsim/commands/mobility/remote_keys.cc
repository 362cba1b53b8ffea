/*
 * Helpers the mobility commands share to reach another console: the remote user name, the console
 * found by address, whether its keys let a user in, and the refusal message. FindRemoteConsole
 * returns a pointer into data.remote_consoles, which holds only while that vector is not resized.
 */
#include "hmcsim/commands/mobility/remote_keys.h"

#include <fmt/format.h>

#include <algorithm>

namespace vantrel::hmcsim::commands {

// -u wins, then the first USER entry of the session's environment, then hscroot.
std::string RemoteUser(const CommandContext& context, const HmcArguments& arguments) {
  if (const auto user = arguments.Value("-u")) return *user;
  for (const auto& [name, value] : context.invocation.environment) {
    if (name == "USER") return value;
  }
  return "hscroot";
}

std::expected<RemoteConsole*, std::string> FindRemoteConsole(WorldData& data,
                                                             std::string_view ipaddr) {
  // The first entry whose address matches the text exactly.
  const auto remote = std::ranges::find(data.remote_consoles, ipaddr, &RemoteConsole::ipaddr);
  if (remote == data.remote_consoles.end()) {
    return std::unexpected(
        fmt::format("HSCLA2B0 The management console {} could not be reached.", ipaddr));
  }
  return &*remote;
}

bool RemoteKeysSetUp(const RemoteConsole& remote, std::string_view user) {
  // The keys serve one user only: with keys_exchanged set, any other user is still refused.
  return remote.keys_exchanged && user == remote.user;
}

std::string RemoteKeysMissingMessage(std::string_view user) {
  return fmt::format(
      "HSCL3653 The Secure Shell (SSH) communication configuration between the source and "
      "destination management consoles has not been set up properly for the remote user {}. "
      "Run the mkauthkeys command to set up the SSH communication authentication keys.",
      user);
}

}  // namespace vantrel::hmcsim::commands

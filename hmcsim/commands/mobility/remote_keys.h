#ifndef VANTREL_HMCSIM_COMMANDS_MOBILITY_REMOTE_KEYS_H_
#define VANTREL_HMCSIM_COMMANDS_MOBILITY_REMOTE_KEYS_H_

// The trust between this console and another one that manages a move's target system. A
// real console logs in to the other one with SSH keys that `mkauthkeys --ip ... --passwd ...`
// set up beforehand; `migrlpar --ip` never takes a password. Here the keys are set up for the
// remote user of the world's `remote_consoles` entry once its password was given (or from
// the start with `keys_exchanged`).

#include <expected>
#include <string>
#include <string_view>

#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/console/command_registry.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// The user a line's `-u` names on the other console, else the session's own user, as the
// console defaults it.
[[nodiscard]] std::string RemoteUser(const CommandContext& context, const HmcArguments& arguments);

// The other console at `ipaddr`, or the message for an address no console answers at
// (HSCLA2B0, ours).
[[nodiscard]] std::expected<RemoteConsole*, std::string> FindRemoteConsole(WorldData& data,
                                                                           std::string_view ipaddr);

// Whether this console can log in to `remote` as `user` with its keys.
[[nodiscard]] bool RemoteKeysSetUp(const RemoteConsole& remote, std::string_view user);

// The console's HSCL3653 message for a remote user that the keys do not let in. It never
// repeats a password.
[[nodiscard]] std::string RemoteKeysMissingMessage(std::string_view user);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MOBILITY_REMOTE_KEYS_H_

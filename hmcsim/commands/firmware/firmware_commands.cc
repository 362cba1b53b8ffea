/*
 * Registers the lslic and lsupgdata handlers with the registry under those command names.
 */
#include "hmcsim/commands/firmware/firmware_commands.h"

#include "hmcsim/commands/command_set.h"

namespace vantrel::hmcsim::commands {

void AddFirmwareCommands(CommandRegistry& registry) {
  registry.Add("lslic", Lslic);
  registry.Add("lsupgdata", Lsupgdata);
}

}  // namespace vantrel::hmcsim::commands

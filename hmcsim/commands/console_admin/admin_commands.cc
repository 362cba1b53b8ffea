/*
 * Registers the three console-administration listings, lshmcfs, lshmcusr and lslicense, in the
 * registry.
 */
#include "hmcsim/commands/console_admin/admin_commands.h"

#include "hmcsim/commands/command_set.h"

namespace vantrel::hmcsim::commands {

void AddConsoleAdminCommands(CommandRegistry& registry) {
  AddLshmcfs(registry);
  AddLshmcusr(registry);
  AddLslicense(registry);
}

}  // namespace vantrel::hmcsim::commands

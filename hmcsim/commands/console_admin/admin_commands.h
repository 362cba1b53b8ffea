#ifndef VANTREL_HMCSIM_COMMANDS_CONSOLE_ADMIN_ADMIN_COMMANDS_H_
#define VANTREL_HMCSIM_COMMANDS_CONSOLE_ADMIN_ADMIN_COMMANDS_H_

// The listings of the console's own administration data, one file each; lshmc, which
// prints the rest of it, lives with the other listings.

#include "hmcsim/console/command_registry.h"

namespace vantrel::hmcsim::commands {

// lshmcfs (the installed fixes).
void AddLshmcfs(CommandRegistry& registry);
// lshmcusr (the console's users).
void AddLshmcusr(CommandRegistry& registry);
// lslicense (the console's licence).
void AddLslicense(CommandRegistry& registry);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_CONSOLE_ADMIN_ADMIN_COMMANDS_H_

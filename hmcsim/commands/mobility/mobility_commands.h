#ifndef VANTREL_HMCSIM_COMMANDS_MOBILITY_MOBILITY_COMMANDS_H_
#define VANTREL_HMCSIM_COMMANDS_MOBILITY_MOBILITY_COMMANDS_H_

// The partition mobility commands, registered with the others in StandardCommands.

#include "hmcsim/console/command_registry.h"

namespace vantrel::hmcsim::commands {

// migrlpar (validating, starting, following and stopping moves of partitions).
void AddMigrlpar(CommandRegistry& registry);
// mkauthkeys --ip (the keys that let this console log in to another one).
void AddMkauthkeys(CommandRegistry& registry);
// lslparmigr (the migration state of a system's partitions).
void AddLslparmigr(CommandRegistry& registry);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MOBILITY_MOBILITY_COMMANDS_H_

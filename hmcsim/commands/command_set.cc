/*
 * Builds the console's full command set by handing one CommandRegistry to each family's Add
 * function in turn and returning the filled registry.
 */
#include "hmcsim/commands/command_set.h"

#include "hmcsim/commands/mobility/mobility_commands.h"

namespace vantrel::hmcsim::commands {

CommandRegistry StandardCommands() {
  CommandRegistry registry;
  AddBashBuiltins(registry);
  AddConsoleInfoCommands(registry);
  AddConsoleAdminCommands(registry);
  AddLssyscfg(registry);
  AddLshwres(registry);
  AddChsysstate(registry);
  AddChhwres(registry);
  AddMksyscfg(registry);
  AddChsyscfg(registry);
  AddRmsyscfg(registry);
  AddRmvterm(registry);
  AddLparNetboot(registry);
  AddViosvrcmd(registry);
  // AddMigrlpar, AddMkauthkeys and AddLslparmigr are not declared in command_set.h; they come from
  // the mobility header included above.
  AddMigrlpar(registry);
  AddMkauthkeys(registry);
  AddLslparmigr(registry);
  AddFirmwareCommands(registry);
  AddSystemTools(registry);
  AddGrep(registry);
  AddTextFilters(registry);
  return registry;
}

}  // namespace vantrel::hmcsim::commands

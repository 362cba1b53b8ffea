#ifndef VANTREL_HMCSIM_COMMANDS_COMMAND_SET_H_
#define VANTREL_HMCSIM_COMMANDS_COMMAND_SET_H_

// The families of console commands. A new family gets a file of its own and one line in
// StandardCommands.

#include "hmcsim/console/command_registry.h"

namespace vantrel::hmcsim::commands {

// echo, true, false and the builtins the restricted shell refuses (cd, exec).
void AddBashBuiltins(CommandRegistry& registry);
// lshmc.
void AddConsoleInfoCommands(CommandRegistry& registry);
// lssyscfg (managed systems).
void AddLssyscfg(CommandRegistry& registry);
// lshwres (a system's processors, memory, virtual I/O, slots and virtual switches).
void AddLshwres(CommandRegistry& registry);
// chsysstate (a system's power state, starting and stopping partitions).
void AddChsysstate(CommandRegistry& registry);
// chhwres (a system's virtual switches; partitions' virtual SCSI and FC adapters, memory and
// processing units).
void AddChhwres(CommandRegistry& registry);
// mksyscfg (new partitions, saved profiles).
void AddMksyscfg(CommandRegistry& registry);
// chsyscfg (a partition's own settings, a profile's memory).
void AddChsyscfg(CommandRegistry& registry);
// rmsyscfg (deleting partitions).
void AddRmsyscfg(CommandRegistry& registry);
// rmvterm (closing a partition's terminal).
void AddRmvterm(CommandRegistry& registry);
// lpar_netboot (booting a partition from the network).
void AddLparNetboot(CommandRegistry& registry);
// viosvrcmd (commands run on a Virtual I/O Server).
void AddViosvrcmd(CommandRegistry& registry);
// lshmcfs, lshmcusr and lslicense (the console's fixes, users and licence).
void AddConsoleAdminCommands(CommandRegistry& registry);
// date and cat.
void AddSystemTools(CommandRegistry& registry);
// grep.
void AddGrep(CommandRegistry& registry);
// cut, head, tail, wc and sort.
void AddTextFilters(CommandRegistry& registry);
// lslic and lsupgdata (a system's firmware and microcode levels, past firmware updates).
void AddFirmwareCommands(CommandRegistry& registry);

// Every command the simulated console offers.
[[nodiscard]] CommandRegistry StandardCommands();

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_COMMAND_SET_H_

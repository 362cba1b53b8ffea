#ifndef VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_RESOURCES_H_
#define VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_RESOURCES_H_

// chhwres -r mem and chhwres -r proc: reads the line (-o a|r|m, and s for processors; the
// partition, the target of a move; -q MB of memory; --procs, -q and --procunits of
// processors; -a for a set) and makes the change on running partitions with an active RMC
// connection through chhwres_memory and chhwres_processors. chhwres.cc hands these over.

#include <string_view>

#include "hmcsim/console/command_registry.h"
#include "hmcsim/commands/hmc_command.h"

namespace vantrel::hmcsim::commands {

// `resource` is "mem" or "proc"; `usage` is chhwres's.
[[nodiscard]] shell::Outcome ChangePartitionResources(const CommandContext& context,
                                                      const HmcArguments& arguments,
                                                      std::string_view resource,
                                                      std::string_view usage);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_RESOURCES_H_

#ifndef VANTREL_HMCSIM_COMMANDS_CHANGES_CHHWRES_RESOURCES_H_
#define VANTREL_HMCSIM_COMMANDS_CHANGES_CHHWRES_RESOURCES_H_

// chhwres -r mem -q MB and chhwres -r proc --procunits UNITS with -o a|r: adds memory or
// processing units to a running partition, or removes them (dynamic LPAR). Adds come from the
// system's free pool, removes go back to it; only what the partition holds now changes, never
// its profiles. chhwres.cc hands these over.

#include <string_view>

#include "hmcsim/command_registry.h"
#include "hmcsim/commands/hmc_command.h"

namespace vantrel::hmcsim::commands {

// `resource` is "mem" or "proc"; `usage` is chhwres's.
[[nodiscard]] shell::Outcome ChangePartitionResources(const CommandContext& context,
                                                      const HmcArguments& arguments,
                                                      std::string_view resource,
                                                      std::string_view usage);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_CHANGES_CHHWRES_RESOURCES_H_

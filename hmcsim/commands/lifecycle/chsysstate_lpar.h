#ifndef VANTREL_HMCSIM_COMMANDS_CHANGES_CHSYSSTATE_LPAR_H_
#define VANTREL_HMCSIM_COMMANDS_CHANGES_CHSYSSTATE_LPAR_H_

// chsysstate -r lpar: starts a partition (-o on, with a profile, a boot mode or neither),
// stops it (-o osshutdown, -o shutdown, with --immed and --restart) or restarts it after a
// dump (-o dumprestart). chsysstate.cc hands these over.

#include <string_view>

#include "hmcsim/console/command_registry.h"
#include "hmcsim/commands/hmc_command.h"

namespace vantrel::hmcsim::commands {

// `usage` is chsysstate's.
[[nodiscard]] shell::Outcome ChangePartitionState(const CommandContext& context,
                                                  const HmcArguments& arguments,
                                                  std::string_view usage);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_CHANGES_CHSYSSTATE_LPAR_H_

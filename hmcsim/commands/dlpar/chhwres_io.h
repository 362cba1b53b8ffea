#ifndef VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_IO_H_
#define VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_IO_H_

// chhwres -r io -o a|r|m: physical I/O slots given to a running partition, taken from it, or
// moved from one running partition to another (dynamic LPAR). The slot is named by its DRC
// index with -l, as the console documents it, or with -s, the form our own client writes.
// Only who owns the slot now changes, never the partitions' profiles. chhwres.cc hands
// these over.

#include <string_view>

#include "hmcsim/console/command_registry.h"
#include "hmcsim/commands/hmc_command.h"

namespace vantrel::hmcsim::commands {

// `usage` is chhwres's.
[[nodiscard]] shell::Outcome ChangeIoSlots(const CommandContext& context,
                                           const HmcArguments& arguments, std::string_view usage);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_IO_H_

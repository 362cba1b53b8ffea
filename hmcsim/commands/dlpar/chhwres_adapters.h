#ifndef VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_ADAPTERS_H_
#define VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_ADAPTERS_H_

// chhwres -r virtualio --rsubtype scsi|fc -o a|r: adds a virtual SCSI or Fibre Channel
// adapter to a running partition whose operating system answers over RMC, or removes one
// (dynamic LPAR): a client on any partition, a server on a Virtual I/O Server, in a free slot
// below the partition's current max_virtual_slots. Only what the partition holds now
// changes, never its profiles. chhwres.cc hands these over.

#include <string_view>

#include "hmcsim/console/command_registry.h"
#include "hmcsim/commands/hmc_command.h"

namespace vantrel::hmcsim::commands {

// `subtype` is "scsi" or "fc"; `usage` is chhwres's.
[[nodiscard]] shell::Outcome ChangeVirtualStorageAdapters(const CommandContext& context,
                                                          const HmcArguments& arguments,
                                                          std::string_view subtype,
                                                          std::string_view usage);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_ADAPTERS_H_

#ifndef VANTREL_HMCSIM_COMMANDS_LISTINGS_LSHWRES_LPAR_H_
#define VANTREL_HMCSIM_COMMANDS_LISTINGS_LSHWRES_LPAR_H_

// lshwres at partition level: each partition's virtual adapters by subtype, its virtual
// slots, and its current processors and memory. lshwres.cc hands these listings over.

#include <string_view>

#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// Whether `subtype` of -r virtualio is listed per partition here.
[[nodiscard]] bool IsPartitionVirtualIoSubtype(std::string_view subtype);

// `lshwres -r virtualio --rsubtype eth|fc|scsi|serial|vnic|virtualopti|slot` at partition
// level, narrowed by --filter "lpar_names=..." or "lpar_ids=...".
[[nodiscard]] shell::Outcome ListPartitionVirtualIo(const ManagedSystem& system,
                                                    const HmcArguments& arguments,
                                                    std::string_view subtype,
                                                    std::string_view usage);

// `lshwres -r proc|mem --level lpar`; `resource` is "proc" or "mem".
[[nodiscard]] shell::Outcome ListPartitionResources(const ManagedSystem& system,
                                                    const HmcArguments& arguments,
                                                    std::string_view resource,
                                                    std::string_view usage);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_LISTINGS_LSHWRES_LPAR_H_

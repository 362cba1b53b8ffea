#ifndef VANTREL_HMCSIM_COMMANDS_MOBILITY_MOBILITY_ATTRIBUTES_H_
#define VANTREL_HMCSIM_COMMANDS_MOBILITY_MOBILITY_ATTRIBUTES_H_

// What a partition's own settings say about moving it and about restarting it on another
// system: its migration_disabled setting, and the refusals of chsyscfg's simplified remote
// restart switch. (Whether a system moves partitions at all are its capabilities
// active_lpar_mobility_capable and inactive_lpar_mobility_capable; a Virtual I/O Server is a
// mover service partition when its msp setting is 1.)

#include <expected>
#include <string>

#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// Whether moving the partition is not switched off (its migration_disabled setting).
[[nodiscard]] bool MigrationAllowed(const Partition& partition);

// chsyscfg -r lpar may switch simplified remote restart only while the partition is not
// activated, on a system that can restart partitions remotely; the error is the console's
// message.
[[nodiscard]] std::expected<void, std::string> CheckRemoteRestartChange(const ManagedSystem& system,
                                                                        const Partition& partition);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MOBILITY_MOBILITY_ATTRIBUTES_H_

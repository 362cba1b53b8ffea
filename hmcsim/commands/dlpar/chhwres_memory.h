#ifndef VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_MEMORY_H_
#define VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_MEMORY_H_

// Memory of running partitions changed dynamically (chhwres -r mem -q MB): added from the
// system's free memory, given back to it, or moved from one partition to another. Only what
// the partitions hold now changes, never their profiles. The callers have checked that the
// partitions are running with RMC.

#include <cstdint>
#include <expected>
#include <string>

#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// Gives `partition` `mb` more from the system's free memory, up to its current maximum. The
// error is the console's message.
[[nodiscard]] std::expected<void, std::string> AddMemory(ManagedSystem& system,
                                                         Partition& partition, std::int64_t mb);

// Gives `mb` of what `partition` holds back to the system, down to its current minimum.
[[nodiscard]] std::expected<void, std::string> RemoveMemory(ManagedSystem& system,
                                                            Partition& partition, std::int64_t mb);

// Takes `mb` from `from` and gives it to `to`; the system's free memory stays as it was.
[[nodiscard]] std::expected<void, std::string> MoveMemory(ManagedSystem& system, Partition& from,
                                                          Partition& to, std::int64_t mb);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_MEMORY_H_

#ifndef VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_PROCESSORS_H_
#define VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_PROCESSORS_H_

// Processors of running partitions changed dynamically (chhwres -r proc): dedicated
// processors, or the processing units and virtual processors of a partition on the shared
// pool, added from the system's free processors, given back, or moved between partitions;
// and the sharing mode and uncapped weight set (-o s). Only what the partitions hold now
// changes, never their profiles. The callers have checked that the partitions are running
// with RMC.

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "hmcsim/commands/config_data.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// How much a line adds, removes or moves: processors (dedicated ones, or virtual processors
// on the shared pool) and processing units; at least one of them.
struct ProcessorAmount {
  std::optional<int> procs;
  std::optional<double> units;
};

// Gives `partition` more from the system's free processors, within its current maximums. The
// error is the console's message.
[[nodiscard]] std::expected<void, std::string> AddProcessors(ManagedSystem& system,
                                                             Partition& partition,
                                                             const ProcessorAmount& amount);

// Gives some of what `partition` holds back to the system, down to its current minimums.
[[nodiscard]] std::expected<void, std::string> RemoveProcessors(ManagedSystem& system,
                                                                Partition& partition,
                                                                const ProcessorAmount& amount);

// Takes `amount` from `from` and gives it to `to`, which must use the same kind of
// processors; the system's free processors stay as they were.
[[nodiscard]] std::expected<void, std::string> MoveProcessors(ManagedSystem& system,
                                                              Partition& from, Partition& to,
                                                              const ProcessorAmount& amount);

// Sets the partition's sharing_mode and uncap_weight from -a, each one the partition's
// processor mode allows.
[[nodiscard]] std::expected<void, std::string> SetProcessorSettings(
    Partition& partition, const std::vector<ConfigAttribute>& attributes);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_PROCESSORS_H_

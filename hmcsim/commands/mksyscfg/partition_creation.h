#ifndef VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PARTITION_CREATION_H_
#define VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PARTITION_CREATION_H_

// Adds a partition that mksyscfg -r lpar described to its managed system, after the checks
// only the system can make: a free name and ID, the physical slots it asks for, the virtual
// switches and partner partitions its adapters name, its virtual slot numbers and the
// system's processor limits.

#include <expected>
#include <string>
#include <string_view>

#include "hmcsim/world/partition.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// Checks `partition` (as ReadPartitionConfig gives it) against `system` and appends it,
// completed: its ID (the lowest free one when it has none), logical serial number, adapter
// MACs, partners' IDs and names, switch names and pool name. On refusal `system` is left
// as it was and the error is the console's message.
[[nodiscard]] std::expected<void, std::string> AddNewPartition(ManagedSystem& system,
                                                               Partition partition);

// The console's message for a partition name another partition of the system has.
[[nodiscard]] std::string NameInUseMessage(std::string_view name);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PARTITION_CREATION_H_

#ifndef VANTREL_HMCSIM_COMMANDS_DLPAR_DLPAR_REQUEST_H_
#define VANTREL_HMCSIM_COMMANDS_DLPAR_DLPAR_REQUEST_H_

// What a chhwres line of memory, processors or physical slots names before its amounts: the
// system, the operation and the partition, and for a move the partition that receives.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/partition_target.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// A chhwres line's system, operation and partitions.
struct DlparRequest {
  std::string system;
  std::string operation;  // "a" add, "r" remove, "m" move, "s" set
  PartitionTarget partition;
  std::optional<PartitionTarget> target;  // -t or --tid, given exactly for a move
};

// Reads -m, -o (one of `operations`), -p or --id, and -t or --tid for a move; anything else
// is the command's usage error.
[[nodiscard]] std::expected<DlparRequest, shell::Outcome> ReadDlparRequest(
    const HmcArguments& arguments, std::string_view operations, std::string_view usage);

// The virtual slot number -s gives (0 to 65535); its absence or a bad number is the
// command's usage error.
[[nodiscard]] std::expected<int, shell::Outcome> ReadVirtualSlot(const HmcArguments& arguments,
                                                                 std::string_view usage);

// The partitions a move names, from and to, or the console's message: HSCL8012 for either
// one the system lacks, or a move of a partition onto itself.
[[nodiscard]] std::expected<std::pair<Partition*, Partition*>, std::string> FindMovePartitions(
    ManagedSystem& system, const DlparRequest& request);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_DLPAR_DLPAR_REQUEST_H_

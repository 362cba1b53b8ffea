#ifndef VANTREL_HMCSIM_COMMANDS_PARTITION_TARGET_H_
#define VANTREL_HMCSIM_COMMANDS_PARTITION_TARGET_H_

// The one partition a change command acts on, named with a name option (-p, -n) or --id.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// A partition as the command line names it: by name or by ID.
struct PartitionTarget {
  std::optional<std::string> name;
  std::optional<int> id;
};

// Reads exactly one of `name_option` and --id; anything else is the command's usage error.
[[nodiscard]] std::expected<PartitionTarget, shell::Outcome> ReadPartitionTarget(
    const HmcArguments& arguments, std::string_view name_option, std::string_view usage);

// The partition a change command's line names with -m and `name_option` or --id, so that
// the console can mark it busy before the command runs; nullopt when the line does not name
// one properly (the command then refuses it with its usage).
[[nodiscard]] std::optional<NamedPartition> NamedTarget(const HmcArguments& arguments,
                                                        std::string_view name_option);

// The partition of `system` the target names (by both name and ID when it gives both, as
// configuration data may), or the console's HSCL8012 message.
[[nodiscard]] std::expected<Partition*, std::string> FindTarget(ManagedSystem& system,
                                                                const PartitionTarget& target);

// The profile of `partition` named `profile_name`, or the console's HSCL8012 message.
[[nodiscard]] std::expected<PartitionProfile*, std::string> FindTargetProfile(
    Partition& partition, std::string_view profile_name);

// Nothing unless the partition is Not Activated, which changes it must be off for need; the
// error is the console's HSCL05EA message.
[[nodiscard]] std::expected<void, std::string> CheckNotActivated(const Partition& partition);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_PARTITION_TARGET_H_

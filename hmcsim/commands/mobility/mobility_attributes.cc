/*
 * Two checks a partition's own data answers for the mobility commands. MigrationAllowed scans the
 * partition's optional settings, and CheckRemoteRestartChange returns the console's message for
 * the first refusal it meets, or nothing when the switch may change.
 */
#include "hmcsim/commands/mobility/mobility_attributes.h"

#include <fmt/format.h>

#include <algorithm>

namespace vantrel::hmcsim::commands {

// A partition with no optional settings, or whose migration_disabled holds anything but the exact
// string "1", may move.
bool MigrationAllowed(const Partition& partition) {
  return std::ranges::none_of(partition.optional_settings, [](const auto& setting) {
    return setting.first == "migration_disabled" && setting.second == "1";
  });
}

std::expected<void, std::string> CheckRemoteRestartChange(const ManagedSystem& system,
                                                          const Partition& partition) {
  // Neither code nor wording of these refusals is known from a capture; they are ours.
  if (system.Capability("powervm_lpar_remote_restart_capable") != "1") {
    return std::unexpected(fmt::format(
        "HSCLB0D2 The managed system {} does not support simplified remote restart.", system.name));
  }
  // Checked after the capability, so on a system that cannot restart remotely even a running
  // partition gets HSCLB0D2.
  if (partition.state != "Not Activated") {
    return std::unexpected(fmt::format(
        "HSCLB0D3 The simplified remote restart capability of partition {} can only be changed "
        "while the partition is in the Not Activated state.",
        partition.name));
  }
  return {};
}

}  // namespace vantrel::hmcsim::commands

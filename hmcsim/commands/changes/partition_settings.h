#ifndef VANTREL_HMCSIM_COMMANDS_CHANGES_PARTITION_SETTINGS_H_
#define VANTREL_HMCSIM_COMMANDS_CHANGES_PARTITION_SETTINGS_H_

// chsyscfg -r lpar -i "...": changes settings of the partition itself, named by name= or
// lpar_id=: its name (new_name), auto_start, keylock, default_profile and
// simplified_remote_restart_capable. Active partitions may be changed too, except for the
// remote restart switch; none of these touches what a partition holds.

#include <expected>
#include <string>
#include <vector>

#include "hmcsim/commands/config_data.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// Checks the data whole, then changes the partition it names; the error is the console's
// message, and `system` is then left as it was.
[[nodiscard]] std::expected<void, std::string> ChangePartitionSettings(
    ManagedSystem& system, const std::vector<ConfigAttribute>& attributes);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_CHANGES_PARTITION_SETTINGS_H_

#ifndef VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_CREATION_H_
#define VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_CREATION_H_

// New profiles of an existing partition: from configuration data (mksyscfg -r prof -i), or
// as a copy of one it has (mksyscfg -r prof -o copy). A profile is what a later start with
// it asks for; what the partition holds now stays as it is.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "hmcsim/commands/config_data.h"
#include "hmcsim/commands/partition_target.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// Adds the profile the data describes (name=, lpar_name= or lpar_id=, then the profile's
// attributes) to its partition, checked whole against the partition's kind and the system.
// The error is the console's message, and `system` is then left as it was.
[[nodiscard]] std::expected<void, std::string> AddNewProfile(
    ManagedSystem& system, const std::vector<ConfigAttribute>& attributes);

// Adds a copy of the partition's profile `source` named `copy_name`.
[[nodiscard]] std::expected<void, std::string> CopyProfile(ManagedSystem& system,
                                                           const PartitionTarget& partition,
                                                           const std::string& source,
                                                           const std::string& copy_name);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_CREATION_H_

#ifndef VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_CREATION_H_
#define VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_CREATION_H_

// New profiles of an existing partition, from configuration data (mksyscfg -r prof -i). A
// profile is what a later start with it asks for; what the partition holds now stays as it
// is. A console has no copy operation: a copy is a read of the profile and a new one.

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

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_CREATION_H_

#ifndef VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_SAVE_H_
#define VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_SAVE_H_

// mksyscfg -r prof -o save: a running partition's current configuration, dynamic changes
// included, written into one of its profiles.

#include <expected>
#include <string>

#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// Saves what `partition` of `system` holds now (processors, memory, virtual slots and
// adapters, the physical slots it owns) as the profile `profile_name`, a new one or, with
// `force`, over an existing one, whose other settings it keeps. A new profile takes its
// other settings from the profile the partition runs. The error is the console's message.
[[nodiscard]] std::expected<void, std::string> SaveCurrentConfiguration(
    const ManagedSystem& system, Partition& partition, const std::string& profile_name, bool force);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_SAVE_H_

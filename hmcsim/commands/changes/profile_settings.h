#ifndef VANTREL_HMCSIM_COMMANDS_CHANGES_PROFILE_SETTINGS_H_
#define VANTREL_HMCSIM_COMMANDS_CHANGES_PROFILE_SETTINGS_H_

// chsyscfg -r prof -i "name=PROFILE,lpar_name=LPAR,...": changes a stored profile (memory,
// processors, slots and adapter lists set whole, added to or taken from, boot and start-up
// settings). A profile is what the next start with it asks for; what a running partition
// holds now stays as it is.

#include <expected>
#include <string>
#include <vector>

#include "hmcsim/commands/config_data.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// Checks the data and the changed profile whole (in itself and against the system), then
// changes the profile; the error is the console's message, and `system` is then left as it
// was.
[[nodiscard]] std::expected<void, std::string> ChangeProfileSettings(
    ManagedSystem& system, const std::vector<ConfigAttribute>& attributes);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_CHANGES_PROFILE_SETTINGS_H_

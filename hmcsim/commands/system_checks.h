#ifndef VANTREL_HMCSIM_COMMANDS_SYSTEM_CHECKS_H_
#define VANTREL_HMCSIM_COMMANDS_SYSTEM_CHECKS_H_

// Checks of a managed system that change commands share.

#include <expected>
#include <string>

#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// A system whose hypervisor is not running keeps no partition configuration and runs no
// partition; the error is the console's message.
[[nodiscard]] std::expected<void, std::string> CheckSystemUp(const ManagedSystem& system);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_SYSTEM_CHECKS_H_

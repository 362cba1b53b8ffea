/*
 * Returns success when a managed system is up, or the console's HSCL0376 message naming the system
 * and its state when it is down.
 */
#include "hmcsim/commands/system_checks.h"

#include <fmt/format.h>

namespace vantrel::hmcsim::commands {

std::expected<void, std::string> CheckSystemUp(const ManagedSystem& system) {
  if (!system.IsDown()) return {};
  return std::unexpected(fmt::format(
      "HSCL0376 The operation cannot be performed because managed system {} is in the {} "
      "state.",
      system.name, system.state));
}

}  // namespace vantrel::hmcsim::commands

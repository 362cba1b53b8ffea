#ifndef VANTREL_HMCSIM_COMMANDS_FIRMWARE_FIRMWARE_COMMANDS_H_
#define VANTREL_HMCSIM_COMMANDS_FIRMWARE_FIRMWARE_COMMANDS_H_

// The handlers of the firmware commands, which AddFirmwareCommands registers.

#include "hmcsim/console/command_registry.h"

namespace vantrel::hmcsim::commands {

// lslic -m SYSTEM [-t sys|sp|power|sas|ioc|fc|eth]: a system's licensed internal code levels.
[[nodiscard]] shell::Outcome Lslic(const CommandContext& context);

// lsupgdata -m SYSTEM: a system's past firmware updates.
[[nodiscard]] shell::Outcome Lsupgdata(const CommandContext& context);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_FIRMWARE_FIRMWARE_COMMANDS_H_

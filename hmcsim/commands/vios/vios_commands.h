#ifndef VANTREL_HMCSIM_COMMANDS_VIOS_VIOS_COMMANDS_H_
#define VANTREL_HMCSIM_COMMANDS_VIOS_VIOS_COMMANDS_H_

// The Virtual I/O Server commands viosvrcmd can run: cfgdev, lsdev -slots, vfcmap and
// lsmap -all [-npiv], over the server's devices in the world.

#include <expected>
#include <string>
#include <string_view>

#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// How a command failed on the server: its message and return code.
struct ViosFailure {
  std::string message;
  int rc = 1;
  bool not_simulated = false;  // a form of a known command this simulation lacks
};

// Runs `command` (as -c gives it) on the Virtual I/O Server `vios` of `system`; the result is
// what the command printed.
[[nodiscard]] std::expected<std::string, ViosFailure> RunViosCommand(const ManagedSystem& system,
                                                                     Partition& vios,
                                                                     std::string_view command);

// Whether `command` changes the server's devices (cfgdev, vfcmap) rather than only listing
// them.
[[nodiscard]] bool ChangesViosDevices(std::string_view command);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_VIOS_VIOS_COMMANDS_H_

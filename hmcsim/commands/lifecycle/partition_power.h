#ifndef VANTREL_HMCSIM_COMMANDS_CHANGES_PARTITION_POWER_H_
#define VANTREL_HMCSIM_COMMANDS_CHANGES_PARTITION_POWER_H_

// Starting and stopping partitions, as chsysstate -r lpar and lpar_netboot do it: the checks
// the console makes first, the resources the hypervisor hands out or takes back, and the
// states the partition passes through over time (see partition_states.h). Every function
// works on a system the caller changes under the world's lock, and on refusal may leave it
// half changed: World::ChangeManagedSystem then drops the copy.

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "hmcsim/world/partition_states.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// When a change happens and how long the states it starts last.
struct PowerTiming {
  std::chrono::steady_clock::time_point now;
  StateDurations durations;
};

// How a partition is to be started.
struct Activation {
  std::optional<std::string> profile;    // nullopt: with its current configuration
  std::optional<std::string> boot_mode;  // nullopt: the profile's, else the partition's own
};

// How a partition is to be stopped.
struct Shutdown {
  bool through_os = false;  // osshutdown: the operating system shuts itself down over RMC
  bool restart = false;     // starts again once down, keeping what it holds
};

// The boot modes -b takes; "of" and "sms" stop in Open Firmware instead of running.
[[nodiscard]] bool IsBootMode(std::string_view mode);

// Starts a Not Activated partition: takes the profile's resources (or its current ones) from
// the system's pool, the desired amount or, when the pool has less, as much as it has down
// to the minimum; the partition shows Starting until it runs (or stops in Open Firmware).
[[nodiscard]] std::expected<void, std::string> Activate(ManagedSystem& system, Partition& partition,
                                                        const Activation& activation,
                                                        const PowerTiming& timing);

// Stops an active partition: Shutting Down, then Not Activated (its resources back in the
// pool), or with a restart Starting and Running again. A stop under way may be overtaken.
[[nodiscard]] std::expected<void, std::string> ShutDown(ManagedSystem& system, Partition& partition,
                                                        const Shutdown& shutdown,
                                                        const PowerTiming& timing);

// dumprestart: the operating system writes a dump, then the partition starts again.
[[nodiscard]] std::expected<void, std::string> DumpRestart(ManagedSystem& system,
                                                           Partition& partition,
                                                           const PowerTiming& timing);

// Turns an active partition off at once, without its operating system (as lpar_netboot -f
// does before it boots from the network).
void PowerOffNow(ManagedSystem& system, Partition& partition);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_CHANGES_PARTITION_POWER_H_

#ifndef VANTREL_RESOURCE_COMMON_PARTITION_WAIT_H_
#define VANTREL_RESOURCE_COMMON_PARTITION_WAIT_H_

// Waiting for a partition to reach a state: the console changes state over seconds to
// minutes after it accepted a power command, and tells us only when asked.

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "common/env.h"
#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::resource {

// How often the console is asked for the partition's state while waiting.
inline constexpr std::chrono::seconds kStatePollInterval{5};

// How long a partition that was powered off (before a delete or a forced boot) may take to
// report Not Activated.
inline constexpr std::chrono::seconds kPowerOffWaitLimit{120};

// Whether a partition in `state` (the console's word, case ignored) holds its resources:
// Running, Open Firmware or Starting. Such a partition must be powered off before it can be
// deleted or activated again.
[[nodiscard]] bool isActivePartitionState(std::string_view state);

// What to wait for.
struct PartitionWait {
  std::string SystemName;
  std::string LPARName;
  std::string DesiredState;  // compared without regard to case
  // Counted from the start of the wait; the first reading is taken at once, so a limit of 0
  // or less gives exactly one reading.
  std::chrono::nanoseconds Limit{0};
  std::chrono::nanoseconds Interval = kStatePollInterval;
};

// How a wait ended.
enum class WaitEnd {
  kReached,      // the partition reported the desired state
  kTimedOut,     // the limit passed without it
  kQueryFailed,  // the console could not be asked; QueryError says why
  kStopped,      // Terraform asked the provider to stop
};

struct WaitOutcome {
  WaitEnd End = WaitEnd::kReached;
  std::string LastState;  // the state word of the last reading, as the console printed it
  std::optional<Error> QueryError;
};

// Reads the partition's state at once and then every `Interval`, until it equals the desired
// state, the limit has passed, a reading fails, or `stop` is requested (which ends the sleep
// between readings at once). Time and sleeps come from `env`.
[[nodiscard]] WaitOutcome waitForPartitionState(const console::Client& client, const Env& env,
                                                const PartitionWait& wait,
                                                const std::stop_token& stop);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_COMMON_PARTITION_WAIT_H_

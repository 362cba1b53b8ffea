#ifndef VANTREL_CONSOLECLIENT_OBJECTS_POLL_WAIT_H_
#define VANTREL_CONSOLECLIENT_OBJECTS_POLL_WAIT_H_

// The loop behind the partition objects' waits: ask, and ask again after a pause, until the
// answer is yes or the time is up. Time and sleeps come from an Env, so that a test passes
// minutes of waiting without spending them.

#include <chrono>
#include <functional>

#include "common/env.h"
#include "common/error.h"

namespace vantrel::console {

// The pause between two readings when the caller names none (or one of zero or less, which
// would ask the console again and again without a break).
inline constexpr std::chrono::seconds kDefaultPollInterval{10};

// How a wait ended when no reading failed.
enum class PollEnd {
  kReached,   // the check said yes
  kTimedOut,  // the limit had passed at a reading that said no
};

// Runs `check` at once and then again `interval` after each "no", until it says yes, fails
// (its error is returned unchanged) or, at a reading that said no, `limit` has passed since
// the start. The limit is tested only after a reading, so a wait may overrun it by one
// interval and one reading, and a limit of zero or less gives exactly one reading.
[[nodiscard]] Result<PollEnd> pollUntil(const Env& env, std::chrono::nanoseconds interval,
                                        std::chrono::nanoseconds limit,
                                        const std::function<Result<bool>()>& check);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_OBJECTS_POLL_WAIT_H_

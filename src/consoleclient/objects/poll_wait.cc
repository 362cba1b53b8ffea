/*
 * Implements pollUntil. It reads the check at once, then sleeps a fixed pause on the Env's
 * monotonic clock between readings until it gets a yes, an error or the deadline.
 */
#include "consoleclient/objects/poll_wait.h"

#include <stop_token>

#include "common/saturating.h"

namespace vantrel::console {

Result<PollEnd> pollUntil(const Env& env, std::chrono::nanoseconds interval,
                          std::chrono::nanoseconds limit,
                          const std::function<Result<bool>()>& check) {
  using Clock = std::chrono::steady_clock;
  const std::chrono::nanoseconds pause =
      interval > std::chrono::nanoseconds::zero() ? interval : kDefaultPollInterval;
  // SaturatingAdd stops a huge limit such as nanoseconds::max() from wrapping the deadline into
  // the past.
  const Clock::time_point deadline = SaturatingAdd<Clock>(env.MonotonicNow(), limit);
  // Nothing asks these waits to stop early: they end by the console's answer or the limit.
  const std::stop_token never_stopped;
  while (true) {
    const Result<bool> reached = check();
    if (!reached) return std::unexpected(reached.error());
    if (*reached) return PollEnd::kReached;
    const Clock::time_point now = env.MonotonicNow();
    if (now >= deadline) return PollEnd::kTimedOut;
    (void)env.SleepUntil(SaturatingAdd<Clock>(now, pause), never_stopped);
  }
}

}  // namespace vantrel::console

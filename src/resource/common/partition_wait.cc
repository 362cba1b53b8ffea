/*
 * Polls the console for one partition's state until it matches a wanted word, a deadline passes, a
 * query fails or a stop is requested. The WaitOutcome returned holds the ending, the last state
 * read, and any query error.
 */
#include "resource/common/partition_wait.h"

#include "common/saturating.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::resource {

bool isActivePartitionState(std::string_view state) {
  return console::equalsIgnoringCase(state, "running") ||
         console::equalsIgnoringCase(state, "open firmware") ||
         console::equalsIgnoringCase(state, "starting");
}

WaitOutcome waitForPartitionState(const console::Client& client, const Env& env,
                                  const PartitionWait& wait, const std::stop_token& stop) {
  const auto start = env.MonotonicNow();
  // SaturatingAdd keeps a huge Limit from overflowing the time point. A Limit of 0 or less puts
  // the deadline at or before start, so the check after the first reading ends the wait.
  const auto deadline = SaturatingAdd<std::chrono::steady_clock>(start, wait.Limit);
  // A zero or negative Interval falls back to kStatePollInterval; otherwise the catch-up loop
  // below could never move next_tick past now.
  const std::chrono::nanoseconds interval =
      wait.Interval > std::chrono::nanoseconds::zero() ? wait.Interval : kStatePollInterval;
  // Readings keep to the ticks of one ticker from the start, however long each one took.
  auto next_tick = start + interval;
  WaitOutcome outcome;
  for (;;) {
    Result<std::string> state = console::GetLPARState(client, wait.SystemName, wait.LPARName);
    if (!state) {
      outcome.End = WaitEnd::kQueryFailed;
      outcome.QueryError = state.error();
      return outcome;
    }
    outcome.LastState = std::move(*state);
    client.Log().Debug("waiting for a partition's state", {{"system", wait.SystemName},
                                                           {"lpar", wait.LPARName},
                                                           {"state", outcome.LastState},
                                                           {"desired_state", wait.DesiredState},
                                                           {"waited", env.MonotonicNow() - start}});
    // The match is tested before the deadline, so a reading that arrives after the limit but shows
    // the desired state still counts as reached.
    if (console::equalsIgnoringCase(outcome.LastState, wait.DesiredState)) {
      outcome.End = WaitEnd::kReached;
      return outcome;
    }
    const auto now = env.MonotonicNow();
    if (now >= deadline) {
      outcome.End = WaitEnd::kTimedOut;
      return outcome;
    }
    while (next_tick <= now) next_tick += interval;
    // A false return from SleepUntil is taken as a stop request, ending the wait without another
    // reading.
    if (!env.SleepUntil(next_tick, stop)) {
      outcome.End = WaitEnd::kStopped;
      return outcome;
    }
  }
}

}  // namespace vantrel::resource

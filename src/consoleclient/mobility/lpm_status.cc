/*
 * Reads where a partition move stands and waits for it to end. GetLPMStatus first asks the source
 * system for the partition's state. Empty output, the no-results notice or an HSCL8012 failure
 * mean the partition has left; the target's name listing then decides whether the move completed,
 * unless another console manages the target. WaitForLPMCompletion calls GetLPMStatus in a loop on
 * the env's monotonic clock, and listsLPAR is the whole-name check on a listing.
 */
#include "consoleclient/mobility/lpm_status.h"

#include <fmt/format.h>

#include <algorithm>
#include <stop_token>
#include <string>
#include <vector>

#include "common/go_format.h"
#include "consoleclient/lpar/lpar_filter.h"
#include "consoleclient/mobility/lpm_queries.h"
#include "consoleclient/mobility/lpm_validation.h"
#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::console {
namespace {

// Whether the console refused `command` because it knows no partition (or system) of that
// name: HSCL8012, whose code stays in every language.
bool lpmStatusNotFound(const Error& error, std::string_view command) {
  // failedCommandOutput gives nothing unless the error is this very command's failure. A
  // connection error or another command's failure therefore never counts as not found.
  return failedCommandOutput(error, command).find("HSCL8012") != std::string::npos;
}

}  // namespace

bool listsLPAR(std::string_view output, std::string_view lpar_name) {
  const std::vector<std::string> names = readPartitionNames(output);
  return std::ranges::find(names, lpar_name) != names.end();
}

Result<LPMStatus> GetLPMStatus(const Client& client, std::string_view source_system,
                               std::string_view target_system, std::string_view lpar_name,
                               std::string_view remote_hmc) {
  const std::string what =
      fmt::format("failed to get LPM status for {} on {}", lpar_name, source_system);
  // The filter is built before any command, so a name it cannot carry fails here with nothing
  // sent.
  const Result<std::string> filter = lparFilter(lpar_name);
  if (!filter) return std::unexpected(Error::Wrap(what, filter.error()));
  LPMStatus status;
  status.SourceSystem = source_system;
  status.TargetSystem = target_system;
  status.LPARName = lpar_name;

  const std::string source_read =
      fmt::format("lssyscfg -r lpar -m {} {} -F state", quoteArg(source_system), *filter);
  const Result<std::string> on_source = client.Run(source_read);
  if (on_source) {
    const std::string_view state = trimSpace(*on_source);
    // Empty output or the no-results notice means the source lists no such partition, the same as
    // HSCL8012, and the target is checked next.
    if (!state.empty() && !isNoResultsLine(state)) {
      status.State = state;
      return status;
    }
  } else if (!lpmStatusNotFound(on_source.error(), source_read)) {
    return std::unexpected(Error::Wrap(what, on_source.error()));
  }

  // The source no longer has the partition: the move completed if the target has it.
  bool arrived = !remote_hmc.empty();
  if (!arrived) {
    const Result<std::string> on_target =
        client.Run(fmt::format("lssyscfg -r lpar -m {} -F name", quoteArg(target_system)));
    if (!on_target) return std::unexpected(Error::Wrap(what, on_target.error()));
    arrived = listsLPAR(*on_target, lpar_name);
  }
  if (!arrived) {
    return std::unexpected(
        Error::Wrap(what, Error::New(fmt::format("LPAR {} is on neither {} nor {}", lpar_name,
                                                 source_system, target_system))));
  }
  // Only this completed path sets PercentComplete.
  status.State = kLPMStateCompleted;
  status.PercentComplete = 100;
  return status;
}

LPMWaitOutcome WaitForLPMCompletion(const Client& client, const Env& env,
                                    std::string_view source_system, std::string_view target_system,
                                    std::string_view lpar_name,
                                    std::chrono::nanoseconds poll_interval,
                                    std::chrono::nanoseconds time_limit,
                                    std::string_view remote_hmc) {
  const auto start = env.MonotonicNow();
  // Nothing asks a wait to stop early: it ends by the console's answer or by its limit.
  const std::stop_token never_stopped;
  while (true) {
    Result<LPMStatus> status =
        GetLPMStatus(client, source_system, target_system, lpar_name, remote_hmc);
    // A failed reading ends the wait at once with no LastStatus, so an error such as "on neither"
    // is never retried.
    if (!status) return {.LastStatus = std::nullopt, .Outcome = std::unexpected(status.error())};
    client.Log().Debug("waiting for a partition move", {{"system", source_system},
                                                        {"target", target_system},
                                                        {"lpar", lpar_name},
                                                        {"state", status->State},
                                                        {"waited", env.MonotonicNow() - start}});
    if (status->State == kLPMStateCompleted) {
      return {.LastStatus = std::move(*status), .Outcome = Ok()};
    }
    // A state that does not start with "Migrating - " ends the wait. For example, web01 left
    // "Running" on A gives "LPM failed: web01 is Running on A, not moving to B".
    if (!isLPMMoving(status->State)) {
      Error ended = Error::New(fmt::format("LPM failed: {} is {} on {}, not moving to {}",
                                           lpar_name, status->State, source_system, target_system));
      return {.LastStatus = std::move(*status), .Outcome = std::unexpected(std::move(ended))};
    }
    // The limit is strict and measured from before the first reading. With a 10 s limit and a 3 s
    // interval, readings run at about 0, 3, 6, 9 and 12 s, and the one at 12 s ends the wait.
    if (env.MonotonicNow() - start > time_limit) {
      Error timeout = Error::New(fmt::format("LPM timeout after {}", GoDuration(time_limit)));
      return {.LastStatus = std::move(*status), .Outcome = std::unexpected(std::move(timeout))};
    }
    (void)env.SleepUntil(env.MonotonicNow() + poll_interval, never_stopped);
  }
}

}  // namespace vantrel::console

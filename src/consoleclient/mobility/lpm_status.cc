#include "consoleclient/mobility/lpm_status.h"

#include <fmt/format.h>

#include <stop_token>
#include <string>

#include "common/go_format.h"
#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/quote.h"

namespace vantrel::console {

LPMStatus readLPMStatus(std::string_view output, std::string_view system_name,
                        std::string_view lpar_name) {
  const AttributeMap attributes = parseAttributes(output);
  LPMStatus status;
  status.State = attributes.Get("state");
  status.PercentComplete = parseInt(attributes.Get("progress"));
  status.RemainingTime = attributes.Get("remaining_time");
  status.SourceSystem = system_name;
  status.TargetSystem = attributes.Get("dest_sys");
  status.LPARName = lpar_name;
  status.ErrorMessage = attributes.Get("error");
  status.CurrentPhase = attributes.Get("phase");
  return status;
}

Result<LPMStatus> GetLPMStatus(const Client& client, std::string_view system_name,
                               std::string_view lpar_name) {
  const Result<std::string> output = client.Run(
      fmt::format("migrlpar -o s -m {} -p {}", quoteArg(system_name), quoteArg(lpar_name)));
  if (!output) {
    return std::unexpected(
        Error::Wrap(fmt::format("failed to get LPM status for {} on {}", lpar_name, system_name),
                    output.error()));
  }
  return readLPMStatus(*output, system_name, lpar_name);
}

LPMWaitOutcome WaitForLPMCompletion(const Client& client, const Env& env,
                                    std::string_view system_name, std::string_view lpar_name,
                                    std::chrono::nanoseconds poll_interval,
                                    std::chrono::nanoseconds time_limit) {
  const auto start = env.MonotonicNow();
  // Nothing asks a wait to stop early: it ends by the console's answer or by its limit.
  const std::stop_token never_stopped;
  while (true) {
    Result<LPMStatus> status = GetLPMStatus(client, system_name, lpar_name);
    if (!status) return {.LastStatus = std::nullopt, .Outcome = std::unexpected(status.error())};
    client.Log().Debug("waiting for a partition move", {{"system", system_name},
                                                        {"lpar", lpar_name},
                                                        {"state", status->State},
                                                        {"percent", status->PercentComplete},
                                                        {"waited", env.MonotonicNow() - start}});
    if (status->State == kLPMStateFailed) {
      Error failed = Error::New(fmt::format("LPM failed: {}", status->ErrorMessage));
      return {.LastStatus = std::move(*status), .Outcome = std::unexpected(std::move(failed))};
    }
    if (status->State == kLPMStateCompleted) {
      return {.LastStatus = std::move(*status), .Outcome = Ok()};
    }
    if (env.MonotonicNow() - start > time_limit) {
      Error timeout = Error::New(fmt::format("LPM timeout after {}", GoDuration(time_limit)));
      return {.LastStatus = std::move(*status), .Outcome = std::unexpected(std::move(timeout))};
    }
    (void)env.SleepUntil(env.MonotonicNow() + poll_interval, never_stopped);
  }
}

}  // namespace vantrel::console

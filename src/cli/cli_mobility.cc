// lpm validate, migrate and status: moves of partitions between managed
// systems.

#include <fmt/format.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "cli/cli_commands.h"
#include "consoleclient/mobility/lpm_migrate.h"
#include "consoleclient/mobility/lpm_status.h"
#include "consoleclient/mobility/lpm_validation.h"

namespace vantrel::cli {
namespace {

// These are how often WaitForLPMCompletion reads the partition's state under lpm migrate --wait,
// and the longest it keeps doing so. The help text of lpm migrate quotes both figures.
constexpr auto kPollInterval = std::chrono::seconds(10);
constexpr auto kLongestWait = std::chrono::hours(24);

// Sets the field names of the JSON form of lpm status; ordered_json keeps them in this order.
nlohmann::ordered_json StatusJson(const console::LPMStatus &status) {
  return {{"lpar", status.LPARName},
          {"source_system", status.SourceSystem},
          {"target_system", status.TargetSystem},
          {"state", status.State},
          {"percent_complete", status.PercentComplete},
          {"remaining_time", status.RemainingTime},
          {"current_phase", status.CurrentPhase},
          {"error_message", status.ErrorMessage}};
}

// A completed move reads "web 01 has moved from sys-a to sys-b". Any other state prints as "LPAR
// on SOURCE: STATE", with the target added only while isLPMMoving accepts the state.
std::string StatusText(const console::LPMStatus &status) {
  if (status.State == console::kLPMStateCompleted)
    return fmt::format("{} has moved from {} to {}\n", status.LPARName,
                       status.SourceSystem, status.TargetSystem);
  return fmt::format("{} on {}: {}{}\n", status.LPARName, status.SourceSystem,
                     status.State,
                     console::isLPMMoving(status.State)
                         ? fmt::format(" (moving to {})", status.TargetSystem)
                         : "");
}

} // namespace

// Operands arrive as SYSTEM, LPAR, TARGET, but ValidateLPM takes system, target, lpar. An invalid
// result becomes the error, with the console's messages joined by "; " (errors {"a", "b"} give "a;
// b"), so a refusal exits with status 1. Warnings are printed only when the move is possible.
Result<Output> RunLPMValidate(const CommandContext &context,
                              const std::vector<std::string> &operands) {
  const auto &system = operands.at(0);
  const auto &lpar = operands.at(1);
  const auto &target = operands.at(2);
  const console::LPMValidationResult result =
      console::ValidateLPM(context.client, system, target, lpar);
  if (!result.IsValid) {
    std::string reasons;
    for (const auto &error : result.Errors)
      reasons += (reasons.empty() ? "" : "; ") + error;
    // An invalid result with no messages still gets a reason, so the error never ends in a bare
    // colon.
    if (reasons.empty())
      reasons = "the console gave no reason";
    return std::unexpected(Error::New(fmt::format(
        "{} cannot move from {} to {}: {}", lpar, system, target, reasons)));
  }
  std::string text =
      fmt::format("{} can move from {} to {}\n", lpar, system, target);
  for (const auto &warning : result.Warnings)
    text += fmt::format("warning: {}\n", warning);
  // "valid" can only be true here, because every invalid result has already returned.
  const nlohmann::ordered_json json = {{"lpar", lpar},
                                       {"source_system", system},
                                       {"target_system", target},
                                       {"valid", true},
                                       {"warnings", result.Warnings}};
  return Output{text, json.dump(2) + "\n"};
}

// Starts the move first. Without --wait it reports only that the move started. With --wait it
// polls until WaitForLPMCompletion settles, and a failed outcome becomes the command's error.
Result<Output> RunLPMMigrate(const CommandContext &context,
                             const std::vector<std::string> &operands) {
  const auto &system = operands.at(0);
  const auto &lpar = operands.at(1);
  const auto &target = operands.at(2);
  if (auto moved = console::MigrateLPAR(context.client, system, target, lpar);
      !moved) {
    return std::unexpected(moved.error());
  }
  if (!context.invocation.wait) {
    const nlohmann::ordered_json json = {{"lpar", lpar},
                                         {"source_system", system},
                                         {"target_system", target},
                                         {"started", true}};
    return Output{
        fmt::format("{} is moving from {} to {}\n", lpar, system, target),
        json.dump(2) + "\n"};
  }
  const console::LPMWaitOutcome waited = console::WaitForLPMCompletion(
      context.client, context.env, system, target, lpar, kPollInterval,
      kLongestWait);
  if (!waited.Outcome)
    return std::unexpected(waited.Outcome.error());
  const nlohmann::ordered_json json = {{"lpar", lpar},
                                       {"source_system", system},
                                       {"target_system", target},
                                       {"completed", true}};
  return Output{fmt::format("{} moved from {} to {}\n", lpar, system, target),
                json.dump(2) + "\n"};
}

// Reorders the SYSTEM, LPAR, TARGET operands to the system, target, lpar order that GetLPMStatus
// takes.
Result<Output> RunLPMStatus(const CommandContext &context,
                            const std::vector<std::string> &operands) {
  const auto status = console::GetLPMStatus(context.client, operands.at(0),
                                            operands.at(2), operands.at(1));
  if (!status)
    return std::unexpected(status.error());
  return Output{StatusText(*status), StatusJson(*status).dump(2) + "\n"};
}

} // namespace vantrel::cli

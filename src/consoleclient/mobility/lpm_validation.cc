/*
 * Runs the console's move validation (`migrlpar -o v`) and turns its printed lines into an
 * LPMValidationResult. runValidation sends the command and passes readLPMValidation either the
 * output or, when the runner failed, the output recovered from the error's text by
 * failedCommandOutput together with the error. ValidateLPM quotes the three names itself.
 * ValidateLPMWithOptions takes its command from buildLPMCommand and turns a refusal into an
 * invalid result rather than an error.
 */
#include "consoleclient/mobility/lpm_validation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "consoleclient/mobility/lpm_command.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/readers/text_util.h"
#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

bool containsIgnoringCase(std::string_view text, std::string_view word) {
  // This is a case-blind substring search. Characters go through unsigned char because
  // std::tolower is undefined for negative values other than EOF.
  const auto found = std::ranges::search(text, word, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
  return !found.empty();
}

// Runs `command` and reads the answer, failed or not.
LPMValidationResult runValidation(const Client& client, const std::string& command) {
  const Result<std::string> output = client.Run(command);
  if (output) return readLPMValidation(*output, std::nullopt);
  return readLPMValidation(failedCommandOutput(output.error(), command), output.error());
}

}  // namespace

LPMValidationResult readLPMValidation(std::string_view output,
                                      const std::optional<Error>& failure) {
  LPMValidationResult result;
  for (const std::string_view raw_line : splitAll(output, '\n')) {
    const std::string_view line = trimSpace(raw_line);
    // The error test comes first, so "warning: error ahead" counts only as an error.
    if (containsIgnoringCase(line, "error")) {
      result.Errors.emplace_back(line);
    } else if (containsIgnoringCase(line, "warning")) {
      result.Warnings.emplace_back(line);
    }
  }
  if (failure) {
    // The runner's message stands in only when the output names no error, and a failure is never
    // valid.
    if (result.Errors.empty()) result.Errors.push_back(failure->message());
    result.IsValid = false;
  } else {
    result.IsValid = result.Errors.empty();
  }
  return result;
}

std::string failedCommandOutput(const Error& error, std::string_view command) {
  if (!Is(error, ErrCommandFailed())) return {};
  // The runner writes "<sentinel>: <command>: <cause>[: <output>]"; the causes of a command
  // that ran ("Process exited with status 1") hold no ": ".
  const std::string prefix = fmt::format("{}: {}: ", ErrCommandFailed().message(), command);
  const std::string& text = error.message();
  if (!text.starts_with(prefix)) return {};
  // The search starts after the prefix because the command may itself hold ": ", as a quoted "a:
  // b" does.
  const std::size_t output_start = text.find(": ", prefix.size());
  if (output_start == std::string::npos) return {};
  // The +2 skips the ": " separator, and any ": " inside the output stays.
  return text.substr(output_start + 2);
}

LPMValidationResult ValidateLPM(const Client& client, std::string_view source_system,
                                std::string_view target_system, std::string_view lpar_name) {
  LPMValidationResult result =
      runValidation(client, fmt::format("migrlpar -o v -m {} -t {} -p {}", quoteArg(source_system),
                                        quoteArg(target_system), quoteArg(lpar_name)));
  result.SourceSystem = source_system;
  result.TargetSystem = target_system;
  result.LPARName = lpar_name;
  return result;
}

LPMValidationResult ValidateLPMWithOptions(const Client& client, const LPMOperation& lpm) {
  const Result<std::string> command = buildLPMCommand("v", lpm);
  LPMValidationResult result;
  if (command) {
    result = runValidation(client, *command);
  } else {
    result.IsValid = false;
    // A refused command sends nothing, and its message is the one error.
    result.Errors.push_back(command.error().message());
  }
  // The names are filled in whether the command ran or was refused.
  result.SourceSystem = lpm.SourceSystem;
  result.TargetSystem = lpm.TargetSystem;
  result.LPARName = lpm.LPARName;
  result.TargetVIOS = lpm.TargetVIOS;
  return result;
}

}  // namespace vantrel::console

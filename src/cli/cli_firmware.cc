// firmware: the firmware report of a managed system.

#include "cli/cli_commands.h"
#include "consoleclient/firmware/firmware_report.h"

namespace vantrel::cli {

// Builds both forms from one report. A failed report or a failed JSON conversion becomes the
// command's error. A line feed is added to either form that lacks one, so both strings of Output
// end with one.
Result<Output> RunFirmware(const CommandContext& context,
                           const std::vector<std::string>& operands) {
  const auto report = console::GenerateFirmwareReport(context.client, operands.at(0), context.env);
  if (!report) return std::unexpected(report.error());
  auto json = report->ToJSON();
  if (!json) return std::unexpected(json.error());
  std::string text = report->PrintSummary();
  if (!text.ends_with('\n')) text += '\n';
  if (!json->ends_with('\n')) *json += '\n';
  return Output{std::move(text), std::move(*json)};
}

}  // namespace vantrel::cli

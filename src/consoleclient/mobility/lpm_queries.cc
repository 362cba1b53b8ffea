#include "consoleclient/mobility/lpm_queries.h"

#include <fmt/format.h>

#include "consoleclient/lpar/lpar_filter.h"
#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/readers/text_util.h"
#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

// Runs `command`; a failure is wrapped in `what`.
Result<std::string> runQuery(const Client& client, const std::string& command,
                             std::string_view what) {
  Result<std::string> output = client.Run(command);
  if (!output) return std::unexpected(Error::Wrap(what, output.error()));
  return output;
}

}  // namespace

std::vector<std::string> readPartitionNames(std::string_view output) {
  std::vector<std::string> names;
  for (const std::string_view raw_line : splitAll(output, '\n')) {
    const std::string_view line = trimSpace(raw_line);
    // A console that finds no partition says so in a line that names none.
    if (!line.empty() && !isNoResultsLine(line)) names.emplace_back(line);
  }
  return names;
}

AttributeMap readSystemMobilityInfo(std::string_view output) {
  const std::vector<AttributeMap> lines = parseCSVOutput(
      output, {"name", "max_lpars_per_migrate", "mobility_capable", "mover_service_lpar"});
  return lines.empty() ? AttributeMap() : lines.front();
}

Result<std::vector<AttributeMap>> GetLPMMigrationHistory(const Client& /*client*/,
                                                         std::string_view /*system_name*/,
                                                         std::string_view lpar_name) {
  return std::unexpected(Error::Wrap(fmt::format("failed to get LPM history for {}", lpar_name),
                                     Error::Wrap("the history of moves", ErrNotSupported())));
}

Result<std::vector<std::string>> GetRecommendedTargetVIOS(const Client& /*client*/,
                                                          std::string_view /*source_system*/,
                                                          std::string_view /*target_system*/,
                                                          std::string_view lpar_name) {
  return std::unexpected(Error::Wrap(fmt::format("failed to get suggested VIOS for {}", lpar_name),
                                     Error::Wrap("suggested target VIOS", ErrNotSupported())));
}

Result<bool> IsLPARMobileCapable(const Client& client, std::string_view system_name,
                                 std::string_view lpar_name) {
  const std::string what = fmt::format("failed to check mobility capability for {}", lpar_name);
  const Result<std::string> filter = lparFilter(lpar_name);
  if (!filter) return std::unexpected(Error::Wrap(what, filter.error()));
  const Result<std::string> output = runQuery(
      client,
      fmt::format("lssyscfg -r lpar -m {} {} -F mobility_capable", quoteArg(system_name), *filter),
      what);
  if (!output) return std::unexpected(output.error());
  return parseBool(trimSpace(*output));
}

Result<std::vector<std::string>> ListMobileCapableLPARs(const Client& client,
                                                        std::string_view system_name) {
  const Result<std::string> output =
      runQuery(client,
               fmt::format("lssyscfg -r lpar -m {} -F name --filter \"mobility_capable=1\"",
                           quoteArg(system_name)),
               fmt::format("failed to list mobile capable LPARs on {}", system_name));
  if (!output) return std::unexpected(output.error());
  return readPartitionNames(*output);
}

Result<AttributeMap> GetSystemMobilityInfo(const Client& client, std::string_view system_name) {
  const Result<std::string> output = runQuery(
      client,
      fmt::format(
          "lssyscfg -r sys -m {} -F name,max_lpars_per_migrate,mobility_capable,mover_service_lpar",
          quoteArg(system_name)),
      fmt::format("failed to get mobility info for {}", system_name));
  if (!output) return std::unexpected(output.error());
  return readSystemMobilityInfo(*output);
}

}  // namespace vantrel::console

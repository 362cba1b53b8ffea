/*
 * Answers partition-mobility questions by running lssyscfg through runQuery and handing each
 * output to a pure reader, so the readers work on text alone. A system counts as moving partitions
 * when either capability column parses true. IsLPARMobileCapable and ListMobileCapableLPARs skip
 * their second query when the first already decides the answer. GetSystemMobilityInfo always runs
 * both queries and merges the two outputs into one map. The history and suggested-VIOS lookups
 * build their ErrNotSupported errors without touching the client.
 */
#include "consoleclient/mobility/lpm_queries.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "consoleclient/lpar/lpar_filter.h"
#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/readers/scalar_parse.h"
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

// These names serve both as the -F column list and as keys of the parsed maps, so one constant
// keeps the two the same.
constexpr std::string_view kLpmActiveCapable = "active_lpar_mobility_capable";
constexpr std::string_view kLpmInactiveCapable = "inactive_lpar_mobility_capable";

// `lssyscfg -r sys -m <system> -F active_lpar_mobility_capable,inactive_lpar_mobility_capable`.
std::string lpmQueriesCapabilitiesCommand(std::string_view system_name) {
  return fmt::format("lssyscfg -r sys -m {} -F {},{}", quoteArg(system_name), kLpmActiveCapable,
                     kLpmInactiveCapable);
}

// Whether a system's capabilities say that it moves partitions of either kind.
bool lpmQueriesMoves(const AttributeMap& capabilities) {
  return parseBool(capabilities.Get(kLpmActiveCapable)) ||
         parseBool(capabilities.Get(kLpmInactiveCapable));
}

}  // namespace

std::vector<std::string> readPartitionNames(std::string_view output) {
  std::vector<std::string> names;
  for (const std::string_view raw_line : splitAll(output, '\n')) {
    // Each line is trimmed before it is tested, so an empty line or one of only blanks is skipped.
    const std::string_view line = trimSpace(raw_line);
    // A console that finds no partition says so in a line that names none.
    if (!line.empty() && !isNoResultsLine(line)) names.emplace_back(line);
  }
  return names;
}

bool readSystemMovesPartitions(std::string_view output) {
  const std::vector<AttributeMap> lines =
      parseCSVOutput(output, {std::string(kLpmActiveCapable), std::string(kLpmInactiveCapable)});
  // Only the first line counts. An empty output reports the system as not moving partitions.
  return !lines.empty() && lpmQueriesMoves(lines.front());
}

std::vector<std::string> readMovablePartitions(std::string_view output) {
  std::vector<std::string> names;
  for (const AttributeMap& partition : parseCSVOutput(output, {"name", "lpar_env"})) {
    // Every partition whose lpar_env is not exactly vioserver is kept, in output order.
    if (partition.Get("lpar_env") != "vioserver") names.emplace_back(partition.Get("name"));
  }
  return names;
}

AttributeMap readSystemMobilityInfo(std::string_view system_output,
                                    std::string_view partitions_output) {
  const std::vector<AttributeMap> lines = parseCSVOutput(
      system_output, {"name", std::string(kLpmActiveCapable), std::string(kLpmInactiveCapable)});
  // The first line is copied whole, so name and both capabilities keep the console's own text.
  AttributeMap info = lines.empty() ? AttributeMap() : lines.front();
  // The lines.empty() test comes first and short-circuits, so lpmQueriesMoves never decides on a
  // map that has no line behind it.
  info.Set("mobility_capable", !lines.empty() && lpmQueriesMoves(info) ? "1" : "0");
  std::vector<std::string> movers;
  for (const AttributeMap& partition :
       parseCSVOutput(partitions_output, {"name", "lpar_env", "msp"})) {
    // Both conditions must hold: a VIOS with msp 0, or a partition of another kind with msp 1, is
    // not listed. Two such servers, vios1 and vios2, give "vios1,vios2".
    if (partition.Get("lpar_env") == "vioserver" && partition.Get("msp") == "1") {
      movers.emplace_back(partition.Get("name"));
    }
  }
  info.Set("mover_service_lpar",
           movers.empty() ? std::string("none") : fmt::format("{}", fmt::join(movers, ",")));
  return info;
}

Result<std::vector<AttributeMap>> GetLPMMigrationHistory(const Client& /*client*/,
                                                         std::string_view /*system_name*/,
                                                         std::string_view lpar_name) {
  // The client and system are never used: the error is returned without any command.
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
  // The filter is built first, so a refused name costs no console command.
  const Result<std::string> filter = lparFilter(lpar_name);
  if (!filter) return std::unexpected(Error::Wrap(what, filter.error()));
  const Result<std::string> kind = runQuery(
      client, fmt::format("lssyscfg -r lpar -m {} {} -F lpar_env", quoteArg(system_name), *filter),
      what);
  // runQuery has already wrapped the error in `what`, so it is passed on as it is.
  if (!kind) return std::unexpected(kind.error());
  // A Virtual I/O Server serves the moves of others and never moves itself.
  if (trimSpace(*kind) == "vioserver") return false;
  const Result<std::string> capabilities =
      runQuery(client, lpmQueriesCapabilitiesCommand(system_name), what);
  if (!capabilities) return std::unexpected(capabilities.error());
  return readSystemMovesPartitions(*capabilities);
}

Result<std::vector<std::string>> ListMobileCapableLPARs(const Client& client,
                                                        std::string_view system_name) {
  const std::string what = fmt::format("failed to list mobile capable LPARs on {}", system_name);
  const Result<std::string> capabilities =
      runQuery(client, lpmQueriesCapabilitiesCommand(system_name), what);
  if (!capabilities) return std::unexpected(capabilities.error());
  // A system that moves nothing yields an empty list rather than an error, and the partition query
  // is skipped.
  if (!readSystemMovesPartitions(*capabilities)) return std::vector<std::string>();
  const Result<std::string> partitions = runQuery(
      client, fmt::format("lssyscfg -r lpar -m {} -F name,lpar_env", quoteArg(system_name)), what);
  if (!partitions) return std::unexpected(partitions.error());
  return readMovablePartitions(*partitions);
}

Result<AttributeMap> GetSystemMobilityInfo(const Client& client, std::string_view system_name) {
  const std::string what = fmt::format("failed to get mobility info for {}", system_name);
  const Result<std::string> system =
      runQuery(client,
               fmt::format("lssyscfg -r sys -m {} -F name,{},{}", quoteArg(system_name),
                           kLpmActiveCapable, kLpmInactiveCapable),
               what);
  if (!system) return std::unexpected(system.error());
  const Result<std::string> partitions = runQuery(
      client, fmt::format("lssyscfg -r lpar -m {} -F name,lpar_env,msp", quoteArg(system_name)),
      what);
  if (!partitions) return std::unexpected(partitions.error());
  // The outputs are read only after both queries succeed, so a failing second query returns an
  // error and no partial map.
  return readSystemMobilityInfo(*system, *partitions);
}

}  // namespace vantrel::console

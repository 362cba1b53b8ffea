/*
 * Sets and reads a partition's simplified remote restart flag with chsyscfg and lssyscfg. Enable
 * and Disable differ only in the value and the error prefix they hand to one shared setter.
 * GetSRRStatus builds a name filter, reads both capability columns and leaves the parsing to
 * readSRRStatus, which can also be called on output captured elsewhere.
 */
#include "consoleclient/mobility/remote_restart.h"

#include <fmt/format.h>

#include <vector>

#include "consoleclient/lpar/lpar_filter.h"
#include "consoleclient/lpar_changes/attribute_value.h"
#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/quote.h"

namespace vantrel::console {
namespace {

constexpr std::string_view kSimplified = "simplified_remote_restart_capable";
constexpr std::string_view kRemote = "remote_restart_capable";

// `what` wraps both a refused name and a failed command, so callers see the same prefix for
// either.
Status setSimplifiedRemoteRestart(const Client& client, std::string_view system_name,
                                  std::string_view lpar_name, bool enabled, std::string_view what) {
  // The name stands inside the double-quoted -i list, so it is checked as an attribute-list value
  // rather than passed through quoteArg.
  const Result<std::string> name = attributeListValue("partition name", lpar_name);
  if (!name) return std::unexpected(Error::Wrap(what, name.error()));
  const Result<std::string> output =
      client.Run(fmt::format("chsyscfg -r lpar -m {} -i \"name={},{}={}\"", quoteArg(system_name),
                             *name, kSimplified, enabled ? 1 : 0));
  if (!output) return std::unexpected(Error::Wrap(what, output.error()));
  return Ok();
}

}  // namespace

Status EnableSimplifiedRemoteRestart(const Client& client, std::string_view system_name,
                                     std::string_view lpar_name) {
  return setSimplifiedRemoteRestart(client, system_name, lpar_name, true,
                                    fmt::format("failed to enable SRR for {}", lpar_name));
}

Status DisableSimplifiedRemoteRestart(const Client& client, std::string_view system_name,
                                      std::string_view lpar_name) {
  return setSimplifiedRemoteRestart(client, system_name, lpar_name, false,
                                    fmt::format("failed to disable SRR for {}", lpar_name));
}

std::map<std::string, bool> readSRRStatus(std::string_view output) {
  // The column names follow the -F order used in GetSRRStatus; any line after the first is
  // ignored.
  const std::vector<AttributeMap> lines =
      parseCSVOutput(output, {std::string(kSimplified), std::string(kRemote)});
  // An empty output gives an empty map, whose missing values parse as false, so the result always
  // holds both keys.
  const AttributeMap first = lines.empty() ? AttributeMap() : lines.front();
  return {{std::string(kSimplified), parseBool(first.Get(kSimplified))},
          {std::string(kRemote), parseBool(first.Get(kRemote))}};
}

Result<std::map<std::string, bool>> GetSRRStatus(const Client& client, std::string_view system_name,
                                                 std::string_view lpar_name) {
  const std::string what = fmt::format("failed to get SRR status for {}", lpar_name);
  const Result<std::string> filter = lparFilter(lpar_name);
  if (!filter) return std::unexpected(Error::Wrap(what, filter.error()));
  const Result<std::string> output = client.Run(fmt::format(
      "lssyscfg -r lpar -m {} {} -F {},{}", quoteArg(system_name), *filter, kSimplified, kRemote));
  if (!output) return std::unexpected(Error::Wrap(what, output.error()));
  return readSRRStatus(*output);
}

}  // namespace vantrel::console

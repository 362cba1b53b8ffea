/*
 * Reads what dynamic reconfiguration can change on a partition and the figures the partition runs
 * with. GetLPARDLPARCapability runs one lssyscfg listing filtered to the partition and passes the
 * comma-separated answer to parseDLPARCapability. GetRunningLPARResources reuses the memory and
 * processor allocation queries and copies their attributes into a map of typed values. For the
 * limits it falls back to the curr_ names through limit.
 */
#include "consoleclient/dlpar/dlpar_queries.h"

#include <fmt/format.h>

#include <vector>

#include "consoleclient/lpar/lpar_filter.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/readers/scalar_parse.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::console {
namespace {

// The value of `name`, or of "curr_<name>" when the listing has no `name`: consoles print
// the running limits only under the curr_ names (curr_min_mem, curr_max_procs ...).
std::string_view limit(const AttributeMap& allocation, std::string_view name) {
  // An empty value counts as missing. For "max_procs" the lookup tries max_procs and then
  // curr_max_procs.
  const std::string_view value = allocation.Get(name);
  return value.empty() ? allocation.Get(fmt::format("curr_{}", name)) : value;
}

}  // namespace

DLPARCapability parseDLPARCapability(std::string_view output) {
  // Blanks and a trailing newline are trimmed before splitting, so "  0,1,0\n" gives the values
  // "0", "1" and "0".
  const std::vector<std::string_view> values = splitAll(trimSpace(output), ',');
  // An index past the last value reads false, so "1" gives memory true and both processor and io
  // false.
  const auto value = [&values](std::size_t index) {
    return index < values.size() && parseBool(values[index]);
  };
  // All three keys are set whatever the output held, so callers can use at() on any of them.
  return DLPARCapability{{"memory", value(0)}, {"processor", value(1)}, {"io", value(2)}};
}

Result<DLPARCapability> GetLPARDLPARCapability(const Client& client, std::string_view system_name,
                                               std::string_view lpar_name) {
  const std::string prefix =
      fmt::format("failed to get DLPAR capability for {} on {}", lpar_name, system_name);
  // The filter is built before anything runs. A name that lparFilter refuses fails under the
  // prefix, and no command is sent.
  const Result<std::string> filter = lparFilter(lpar_name);
  if (!filter) return std::unexpected(Error::Wrap(prefix, filter.error()));
  // The -F fields are listed in the same order that parseDLPARCapability reads them by index.
  const Result<std::string> output = client.Run(fmt::format(
      "lssyscfg -r lpar -m {} {} -F dlpar_mem_capable,dlpar_proc_capable,dlpar_io_capable",
      quoteArg(system_name), *filter));
  if (!output) return std::unexpected(Error::Wrap(prefix, output.error()));
  return parseDLPARCapability(*output);
}

RunningResources GetRunningLPARResources(const Client& client, std::string_view system_name,
                                         std::string_view lpar_name) {
  RunningResources resources;
  // The two queries succeed or fail independently. A failed one only leaves its own keys out of
  // the map.
  if (const Result<AttributeMap> memory = GetLPARMemoryAllocation(client, system_name, lpar_name)) {
    // curr_mem is read under its own name; only the limits go through the curr_ fallback.
    resources["curr_mem_mb"] = parseInt64(memory->Get("curr_mem"));
    resources["min_mem_mb"] = parseInt64(limit(*memory, "min_mem"));
    resources["max_mem_mb"] = parseInt64(limit(*memory, "max_mem"));
  }
  if (const Result<AttributeMap> processors =
          GetLPARProcessorAllocation(client, system_name, lpar_name)) {
    resources["curr_procs"] = parseInt64(processors->Get("curr_procs"));
    // Processing units are fractional, so they parse as double, while processor counts parse as
    // int64.
    resources["curr_proc_units"] = parseFloat(processors->Get("curr_proc_units"));
    resources["min_procs"] = parseInt64(limit(*processors, "min_procs"));
    resources["max_procs"] = parseInt64(limit(*processors, "max_procs"));
    resources["min_proc_units"] = parseFloat(limit(*processors, "min_proc_units"));
    resources["max_proc_units"] = parseFloat(limit(*processors, "max_proc_units"));
    // The mode is copied into a std::string so that the map owns its text after `processors` goes
    // out of scope.
    resources["sharing_mode"] = std::string(processors->Get("curr_sharing_mode"));
  }
  return resources;
}

}  // namespace vantrel::console

/*
 * Reads partitions with `lssyscfg -r lpar` and their processor and memory allocation with
 * `lshwres`, turning the output into LPAR records, attribute maps or a profile-sync pair. A
 * listing asks for a fixed field list and reads it by position. A read by name filters on the
 * partition and takes every printed attribute, or just the fields a suffix names. GetLPARByID runs
 * two commands: it resolves the ID to a name, then calls GetLPAR. Reads by name go through
 * runPartitionQuery or getAllocation, which build the filter first, so a refused name fails before
 * any command is run.
 */
#include "consoleclient/lpar/lpar_queries.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <utility>

#include "consoleclient/lpar/lpar_filter.h"
#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::console {
namespace {

// The field list of the partition listing, which parseLPARsFromOutput reads by.
const std::vector<std::string>& lparQueriesListFields() {
  // Shared by the -F list in ListLPARs and by parseCSVOutput, which pairs values with these names
  // by position.
  static const std::vector<std::string> fields = {
      "name",     "lpar_id",   "state",      "default_profile", "curr_profile",
      "lpar_env", "rmc_state", "rmc_ipaddr", "os_version"};
  return fields;
}

// The value of `name`, or of `console_name` when `name` is absent: real consoles print
// some attributes under other names than the documented ones.
std::string_view documentedOrConsoleName(const AttributeMap& attributes, std::string_view name,
                                         std::string_view console_name) {
  // Find is non-null whenever the attribute is present, so a present but empty documented value
  // still wins over the console's name.
  if (const std::string* value = attributes.Find(name)) return *value;
  return attributes.Get(console_name);
}

// The filtered read `lssyscfg -r lpar -m <system> <filter><suffix>` wrapped in `prefix`.
Result<std::string> runPartitionQuery(const Client& client, std::string_view system_name,
                                      std::string_view lpar_name, std::string_view suffix,
                                      std::string_view prefix) {
  // A partition name the filter refuses fails here, wrapped in the prefix, before anything is run.
  const Result<std::string> filter = lparFilter(lpar_name);
  if (!filter) return std::unexpected(Error::Wrap(prefix, filter.error()));
  // suffix is empty for a full read, or " -F <fields>". It needs its leading space because it
  // follows the filter directly.
  Result<std::string> output = client.Run(
      fmt::format("lssyscfg -r lpar -m {} {}{}", quoteArg(system_name), *filter, suffix));
  if (!output) return std::unexpected(Error::Wrap(prefix, output.error()));
  return output;
}

// The attribute map of `lshwres -r <resource> -m <system> --level lpar <filter>`.
Result<AttributeMap> getAllocation(const Client& client, std::string_view resource,
                                   std::string_view system_name, std::string_view lpar_name,
                                   std::string_view prefix) {
  const Result<std::string> filter = lparFilter(lpar_name);
  if (!filter) return std::unexpected(Error::Wrap(prefix, filter.error()));
  // resource is inserted without quoting; both callers pass a literal, "proc" or "mem".
  const Result<std::string> output = client.Run(fmt::format(
      "lshwres -r {} -m {} --level lpar {}", resource, quoteArg(system_name), *filter));
  if (!output) return std::unexpected(Error::Wrap(prefix, output.error()));
  // Unlike the partition reads, an empty output gives an empty map here, not a not-found error.
  return parseAttributes(*output);
}

}  // namespace

// SystemName comes from the argument, not the output. IPAddress mirrors rmc_ipaddr, and
// ProfileName is not set on this path.
std::vector<LPAR> parseLPARsFromOutput(std::string_view output, std::string_view system_name) {
  std::vector<LPAR> lpars;
  for (const AttributeMap& record : parseCSVOutput(output, lparQueriesListFields())) {
    LPAR lpar;
    lpar.Name = record.Get("name");
    lpar.ID = parseInt64(record.Get("lpar_id"));
    lpar.State = record.Get("state");
    lpar.DefaultProfile = record.Get("default_profile");
    lpar.CurrentProfile = record.Get("curr_profile");
    lpar.Environment = record.Get("lpar_env");
    lpar.RMCState = record.Get("rmc_state");
    lpar.RMCIPAddress = record.Get("rmc_ipaddr");
    lpar.OSVersion = record.Get("os_version");
    lpar.IPAddress = lpar.RMCIPAddress;
    lpar.SystemName = system_name;
    lpars.push_back(std::move(lpar));
  }
  return lpars;
}

// Fills more fields than a listing. ProfileName and CurrentProfile both come from curr_profile.
LPAR lparFromAttributes(const AttributeMap& attributes, std::string_view system_name) {
  LPAR lpar;
  lpar.Name = attributes.Get("name");
  lpar.ID = parseInt64(attributes.Get("lpar_id"));
  lpar.State = attributes.Get("state");
  lpar.ProfileName = attributes.Get("curr_profile");
  lpar.SystemName = system_name;
  lpar.OSVersion = attributes.Get("os_version");
  lpar.RMCState = attributes.Get("rmc_state");
  lpar.RMCIPAddress = attributes.Get("rmc_ipaddr");
  lpar.LogicalSerialNumber = attributes.Get("logical_serial_num");
  lpar.DefaultProfile = attributes.Get("default_profile");
  lpar.CurrentProfile = lpar.ProfileName;
  lpar.PartitionType = attributes.Get("lpar_type");
  lpar.BootMode = attributes.Get("boot_mode");
  // For example, an output printing only lpar_keylock=norm still gives KeylockPosition "norm".
  lpar.KeylockPosition = documentedOrConsoleName(attributes, "keylock", "lpar_keylock");
  lpar.MemoryMode = attributes.Get("mem_mode");
  lpar.WorkloadGroup = documentedOrConsoleName(attributes, "work_group", "work_group_id");
  lpar.Environment = attributes.Get("lpar_env");
  lpar.IPAddress = lpar.RMCIPAddress;
  lpar.AllowPerfCollection = attributes.Get("allow_perf_collection");
  return lpar;
}

Result<LPAR> parseLPARFromOutput(std::string_view output, std::string_view system_name,
                                 std::string_view lpar_name) {
  const AttributeMap attributes = parseAttributes(output);
  // Callers take "not found" in this message to mean the partition is gone.
  if (attributes.empty()) {
    return std::unexpected(
        Error::New(fmt::format("LPAR {} not found on {}", lpar_name, system_name)));
  }
  return lparFromAttributes(attributes, system_name);
}

Result<LPARProfileSync> parseLPARProfileSync(std::string_view output) {
  // Field form: a profile name holding a comma comes quoted and stays one value.
  const std::vector<std::string> values = splitCSVLine(trimSpace(output));
  // Empty output or a lone "1" gives fewer than two values and an error quoting the raw output.
  // Values after the second are ignored.
  if (values.size() < 2) {
    return std::unexpected(Error::New(fmt::format("unexpected output format: {}", output)));
  }
  // For example, "1,normal" gives SyncEnabled true and CurrentProfile "normal". Any first value
  // other than "1" reads as false.
  return LPARProfileSync{.SyncEnabled = values[0] == "1", .CurrentProfile = values[1]};
}

Result<std::vector<LPAR>> ListLPARs(const Client& client, std::string_view system_name) {
  // No filter and no name to refuse: every partition of the system is listed.
  const Result<std::string> output =
      client.Run(fmt::format("lssyscfg -r lpar -m {} -F {}", quoteArg(system_name),
                             fmt::join(lparQueriesListFields(), ",")));
  if (!output) {
    return std::unexpected(
        Error::Wrap(fmt::format("failed to list LPARs on {}", system_name), output.error()));
  }
  return parseLPARsFromOutput(*output, system_name);
}

Result<LPAR> GetLPAR(const Client& client, std::string_view system_name,
                     std::string_view lpar_name) {
  const Result<std::string> output =
      runPartitionQuery(client, system_name, lpar_name, "",
                        fmt::format("failed to get LPAR {} on {}", lpar_name, system_name));
  if (!output) return std::unexpected(output.error());
  return parseLPARFromOutput(*output, system_name, lpar_name);
}

Result<LPAR> GetLPARByID(const Client& client, std::string_view system_name,
                         std::int64_t lpar_id) {
  // The ID is an integer, so it goes straight into the filter with no escaping or refusal step.
  const Result<std::string> output = client.Run(fmt::format(
      "lssyscfg -r lpar -m {} --filter \"lpar_ids={}\"", quoteArg(system_name), lpar_id));
  if (!output) {
    return std::unexpected(Error::Wrap(
        fmt::format("failed to get LPAR ID {} on {}", lpar_id, system_name), output.error()));
  }
  const AttributeMap attributes = parseAttributes(*output);
  // An empty output means no partition has that ID. This message names the ID, not a name.
  if (attributes.empty()) {
    return std::unexpected(
        Error::New(fmt::format("LPAR ID {} not found on {}", lpar_id, system_name)));
  }
  // A second command fetches the full record by name. Its errors carry GetLPAR's prefix, which
  // names the partition, not the ID.
  return GetLPAR(client, system_name, attributes.Get("name"));
}

Result<std::string> GetLPARState(const Client& client, std::string_view system_name,
                                 std::string_view lpar_name) {
  const Result<std::string> output = runPartitionQuery(
      client, system_name, lpar_name, " -F state",
      fmt::format("failed to get LPAR state for {} on {}", lpar_name, system_name));
  if (!output) return std::unexpected(output.error());
  // Trimming drops surrounding whitespace such as the trailing newline, so "Running\n" gives
  // "Running".
  const std::string_view state = trimSpace(*output);
  // An empty listing is no state.
  if (isNoResultsLine(state)) return std::string();
  return std::string(state);
}

Result<LPARProfileSync> GetLPARProfileSync(const Client& client, std::string_view system_name,
                                           std::string_view lpar_name) {
  // The fields are in the order parseLPARProfileSync reads them: the sync flag first, then the
  // current profile.
  const Result<std::string> output = runPartitionQuery(
      client, system_name, lpar_name, " -F sync_curr_profile,curr_profile",
      fmt::format("failed to get LPAR sync profile for {} on {}", lpar_name, system_name));
  if (!output) return std::unexpected(output.error());
  return parseLPARProfileSync(*output);
}

Result<AttributeMap> GetLPARProcessorAllocation(const Client& client,
                                                std::string_view system_name,
                                                std::string_view lpar_name) {
  // The returned map holds whatever attributes lshwres prints for the partition's processors.
  return getAllocation(
      client, "proc", system_name, lpar_name,
      fmt::format("failed to get processor allocation for LPAR {} on {}", lpar_name,
                  system_name));
}

Result<AttributeMap> GetLPARMemoryAllocation(const Client& client,
                                             std::string_view system_name,
                                             std::string_view lpar_name) {
  // Same path as the processor read, with the "mem" resource and its own message prefix.
  return getAllocation(
      client, "mem", system_name, lpar_name,
      fmt::format("failed to get memory allocation for LPAR {} on {}", lpar_name,
                  system_name));
}

}  // namespace vantrel::console

/*
 * Changes a running partition's memory or processing units with chhwres add (a) or remove (r)
 * operations, sent through runChange, which discards output and wraps failures in an
 * operation-specific message. The Set functions first read the current allocation and then send at
 * most one chhwres for the difference, so a target equal to the current value sends nothing after
 * the query.
 */
#include "consoleclient/lpar_changes/lpar_dlpar.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "common/go_format.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/lpar_changes/change_command.h"
#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/readers/scalar_parse.h"

namespace vantrel::console {
namespace {

// `chhwres -r <resource> -m <system> -o <operation> -p <lpar> <quantity>`, run; a failure is
// wrapped in `what`.
Status runChhwres(const Client& client, std::string_view resource, std::string_view operation,
                  std::string_view system_name, std::string_view lpar_name,
                  std::string_view quantity, std::string_view what) {
  // Only the system and partition names go through quoteArg; resource, operation and quantity are
  // pasted in as the callers built them.
  return runChange(client,
                   fmt::format("chhwres -r {} -m {} -o {} -p {} {}", resource,
                               quoteArg(system_name), operation, quoteArg(lpar_name), quantity),
                   what);
}

}  // namespace

Status DLPARAddMemory(const Client& client, std::string_view system_name,
                      std::string_view lpar_name, std::int64_t quantity_mb) {
  return runChhwres(client, "mem", "a", system_name, lpar_name, fmt::format("-q {}", quantity_mb),
                    fmt::format("DLPAR add memory failed for {} on {}", lpar_name, system_name));
}

Status DLPARRemoveMemory(const Client& client, std::string_view system_name,
                         std::string_view lpar_name, std::int64_t quantity_mb) {
  return runChhwres(client, "mem", "r", system_name, lpar_name, fmt::format("-q {}", quantity_mb),
                    fmt::format("DLPAR remove memory failed for {} on {}", lpar_name, system_name));
}

Status DLPARAddProcUnits(const Client& client, std::string_view system_name,
                         std::string_view lpar_name, double units) {
  // Units are written with two decimals, ties to even, so 0.125 is sent as 0.12.
  return runChhwres(
      client, "proc", "a", system_name, lpar_name,
      fmt::format("--procunits {}", FormatFixed(units, 2)),
      fmt::format("DLPAR add proc units failed for {} on {}", lpar_name, system_name));
}

Status DLPARRemoveProcUnits(const Client& client, std::string_view system_name,
                            std::string_view lpar_name, double units) {
  return runChhwres(
      client, "proc", "r", system_name, lpar_name,
      fmt::format("--procunits {}", FormatFixed(units, 2)),
      fmt::format("DLPAR remove proc units failed for {} on {}", lpar_name, system_name));
}

Status SetLPARMemory(const Client& client, std::string_view system_name, std::string_view lpar_name,
                     std::int64_t target_mb) {
  // A target of 0 or less returns Ok without querying or changing anything.
  if (target_mb <= 0) return Ok();
  const Result<AttributeMap> allocation = GetLPARMemoryAllocation(client, system_name, lpar_name);
  if (!allocation) {
    return std::unexpected(
        Error::Wrap("failed to get current memory allocation", allocation.error()));
  }
  std::int64_t current_mb = parseInt64(allocation->Get("curr_mem"));
  // When curr_mem reads as 0, run_mem is used instead; the same fallback applies to processing
  // units below.
  if (current_mb == 0) current_mb = parseInt64(allocation->Get("run_mem"));
  if (target_mb == current_mb) return Ok();
  // Example: current 4096 and target 2048 removes 2048; target 6144 adds 2048.
  if (target_mb < current_mb) {
    return DLPARRemoveMemory(client, system_name, lpar_name, current_mb - target_mb);
  }
  return DLPARAddMemory(client, system_name, lpar_name, target_mb - current_mb);
}

Status SetLPARProcUnits(const Client& client, std::string_view system_name,
                        std::string_view lpar_name, double target_units) {
  // Written as !(x > 0) so that NaN, for which every comparison is false, also returns Ok.
  if (!(target_units > 0)) return Ok();
  const Result<AttributeMap> allocation =
      GetLPARProcessorAllocation(client, system_name, lpar_name);
  if (!allocation) {
    return std::unexpected(
        Error::Wrap("failed to get current proc allocation", allocation.error()));
  }
  double current_units = parseFloat(allocation->Get("curr_proc_units"));
  if (current_units == 0) current_units = parseFloat(allocation->Get("run_proc_units"));
  const double difference = target_units - current_units;
  if (difference == 0) return Ok();
  if (difference > 0) return DLPARAddProcUnits(client, system_name, lpar_name, difference);
  // Example: current 0.5 and target 0.3 give a difference near -0.2, so remove is sent with its
  // absolute value, written as 0.20.
  return DLPARRemoveProcUnits(client, system_name, lpar_name, std::fabs(difference));
}

}  // namespace vantrel::console

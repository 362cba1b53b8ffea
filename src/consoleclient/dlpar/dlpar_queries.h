#ifndef VANTREL_CONSOLECLIENT_DLPAR_DLPAR_QUERIES_H_
#define VANTREL_CONSOLECLIENT_DLPAR_DLPAR_QUERIES_H_

// What dynamic reconfiguration can do to a partition now: whether the console can change
// its memory, processors and I/O while it runs, and the resources it runs with.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// "memory", "processor" and "io", each true when the console can change it on the running
// partition. All three keys are always present.
using DLPARCapability = std::map<std::string, bool>;

// A figure of the running partition: a count, a number of processing units, or a mode.
using RunningResourceValue = std::variant<std::int64_t, double, std::string>;

// The running partition's figures by name: "curr_mem_mb", "min_mem_mb", "max_mem_mb"
// (integers); "curr_procs", "min_procs", "max_procs" (integers), "curr_proc_units",
// "min_proc_units", "max_proc_units" (doubles) and "sharing_mode" (text).
using RunningResources = std::map<std::string, RunningResourceValue>;

// Reads the answer to `-F dlpar_mem_capable,dlpar_proc_capable,dlpar_io_capable`: the
// values in that order, a missing one false.
[[nodiscard]] DLPARCapability parseDLPARCapability(std::string_view output);

// Asks the console which resources of the partition it can change while it runs.
[[nodiscard]] Result<DLPARCapability> GetLPARDLPARCapability(const Client& client,
                                                             std::string_view system_name,
                                                             std::string_view lpar_name);

// The memory and processor figures the partition runs with, from the two allocation
// queries. Never fails: the figures of a query that failed are left out, so the map is
// empty when neither could be read.
[[nodiscard]] RunningResources GetRunningLPARResources(const Client& client,
                                                       std::string_view system_name,
                                                       std::string_view lpar_name);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_DLPAR_DLPAR_QUERIES_H_

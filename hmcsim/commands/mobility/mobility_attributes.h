#ifndef VANTREL_HMCSIM_COMMANDS_MOBILITY_MOBILITY_ATTRIBUTES_H_
#define VANTREL_HMCSIM_COMMANDS_MOBILITY_MOBILITY_ATTRIBUTES_H_

// What lssyscfg and chsyscfg say and do about moving partitions and restarting them on
// another system.
//
// The console client asks lssyscfg for a few names that no real console prints:
// `mobility_capable` of a partition (also as a --filter), and `max_lpars_per_migrate`,
// `mobility_capable` and `mover_service_lpar` of a system. This console answers them under
// -F only, so that its full listings stay those of a real console (see hmcsim/README.md).

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hmcsim/console/record_format.h"
#include "hmcsim/shell/shell_run.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// Whether moving the partition is not switched off (its migration_disabled setting).
[[nodiscard]] bool MigrationAllowed(const Partition& partition);

// Whether the partition can be moved at all: not a Virtual I/O Server, migration not
// disabled, and a system that moves partitions (active or inactive ones).
[[nodiscard]] bool MobilityCapable(const ManagedSystem& system, const Partition& partition);

// The partition attributes only -F asks for, in the order they are added to a record.
[[nodiscard]] const std::vector<std::string>& PartitionMobilityFieldNames();
// `record` (of `partition`) with those attributes added.
void AddPartitionMobilityFields(const ManagedSystem& system, const Partition& partition,
                                Record& record);

// The system attributes only -F asks for.
[[nodiscard]] const std::vector<std::string>& SystemMobilityFieldNames();
// `record` (of `system`) with those attributes added.
void AddSystemMobilityFields(const ManagedSystem& system, Record& record);

// A --filter of partitions with its "mobility_capable=..." part taken out.
struct MobilityFilter {
  std::optional<std::string> rest;  // the other filters, nullopt when none is left
  std::optional<std::vector<std::string>> mobility_capable;  // the wanted values ("1", "0")
};

// Splits `text` the way the console reads a filter: commas separate, a word with "=" starts
// the next filter, other words add values to the current one.
[[nodiscard]] MobilityFilter SplitMobilityFilter(std::string_view text);

// Whether the filter's mobility_capable values (if any) select the partition.
[[nodiscard]] bool MobilityFilterSelects(const MobilityFilter& filter, const ManagedSystem& system,
                                         const Partition& partition);

// chsyscfg -r lpar may switch simplified remote restart only while the partition is not
// activated, on a system that can restart partitions remotely; the error is the console's
// message.
[[nodiscard]] std::expected<void, std::string> CheckRemoteRestartChange(const ManagedSystem& system,
                                                                        const Partition& partition);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MOBILITY_MOBILITY_ATTRIBUTES_H_

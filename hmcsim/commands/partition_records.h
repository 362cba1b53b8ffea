#ifndef VANTREL_HMCSIM_COMMANDS_PARTITION_RECORDS_H_
#define VANTREL_HMCSIM_COMMANDS_PARTITION_RECORDS_H_

// How lssyscfg prints partitions (-r lpar) and profiles (-r prof): the attributes, their
// order and values, and the console's slash-separated adapter and slot lists.

#include <string>
#include <string_view>
#include <vector>

#include "hmcsim/console/language.h"
#include "hmcsim/world/partition.h"
#include "hmcsim/console/record_format.h"

namespace vantrel::hmcsim::commands {

// A partition in the console's order, its values in `language`. Virtual I/O Servers and
// IBM i partitions print no boot_mode; a partition that is not active reports its OS
// version as Unknown.
[[nodiscard]] Record PartitionRecord(const Partition& partition,
                                     Language language = Language::kEnglish);

// Every attribute -F accepts for a partition, in print order.
[[nodiscard]] std::vector<std::string> PartitionAttributeNames();

// A profile of `partition` in the console's order. Shared-processor attributes (processing
// units, weight, pool) are printed only with shared processors, huge pages and memory
// expansion not for Virtual I/O Servers.
[[nodiscard]] Record ProfileRecord(const Partition& partition, const PartitionProfile& profile);

// Every attribute -F accepts for a profile, in print order.
[[nodiscard]] std::vector<std::string> ProfileAttributeNames();

// The partition attributes that are printed only once set, in print order.
[[nodiscard]] const std::vector<std::string_view>& OptionalPartitionSettingNames();

// A list value: the elements joined by commas, an element holding a comma wrapped in
// double quotes (which the record's own quoting then doubles), or "none" when empty.
[[nodiscard]] std::string ListValue(const std::vector<std::string>& elements);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_PARTITION_RECORDS_H_

#ifndef VANTREL_HMCSIM_WORLD_PARTITION_READER_H_
#define VANTREL_HMCSIM_WORLD_PARTITION_READER_H_

// Reads a managed system's "partitions" from the world file, fills the defaults that keep
// a world file short, and checks that the system's references to partitions hold.

#include <expected>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hmcsim/world/partition.h"

namespace vantrel::hmcsim {

struct ManagedSystem;

// The partitions of `system_json` for `system` (whose identity, virtual I/O settings and
// slots are already read). The error names the partition and what is wrong.
[[nodiscard]] std::expected<std::vector<Partition>, std::string> ReadPartitions(
    const nlohmann::json& system_json, const ManagedSystem& system);

// Checks a system whose partitions are read: partition names and IDs are unique, slot
// owners and the service partition name an existing partition by both ID and name, no two
// adapters of one partition share a slot, and profiles ask only for slots the system has.
// A system without partitions is not checked, so a world file may leave them out.
[[nodiscard]] std::expected<void, std::string> CheckPartitionReferences(
    const ManagedSystem& system);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_WORLD_PARTITION_READER_H_

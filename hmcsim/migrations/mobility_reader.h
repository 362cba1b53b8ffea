#ifndef VANTREL_HMCSIM_MIGRATIONS_MOBILITY_READER_H_
#define VANTREL_HMCSIM_MIGRATIONS_MOBILITY_READER_H_

// Reads what the world file says about moving partitions between systems: the partitions'
// own mobility settings, the other consoles that partitions can be moved to, and failures a
// test arranges for moves to come.

#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hmcsim/world/world.h"

namespace vantrel::hmcsim {

// Sets the mobility settings the partitions of `system_json` give ("migration_disabled",
// "simplified_remote_restart_capable" and, for a Virtual I/O Server that is a mover service
// partition, "msp", all false by default) on the partitions of `system`, which are already
// read.
void ReadPartitionMobility(const nlohmann::json& system_json, ManagedSystem& system);

// Reads one managed system of the world file.
using SystemReader =
    std::function<std::expected<ManagedSystem, std::string>(const nlohmann::json& system_json)>;

// The world file's "remote_consoles": `ipaddr` (required), `user` (hscroot), `password`,
// `keys_exchanged` (false) and `managed_systems`, read with `read_system`.
[[nodiscard]] std::expected<std::vector<RemoteConsole>, std::string> ReadRemoteConsoles(
    const nlohmann::json& root, const SystemReader& read_system);

// The world file's "migration_failures": `system` and `lpar_name` (required), `at_percent`
// (50) and `message`.
[[nodiscard]] std::vector<PlannedMigrationFailure> ReadPlannedFailures(const nlohmann::json& root);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_MIGRATIONS_MOBILITY_READER_H_

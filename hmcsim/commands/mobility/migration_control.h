#ifndef VANTREL_HMCSIM_COMMANDS_MOBILITY_MIGRATION_CONTROL_H_
#define VANTREL_HMCSIM_COMMANDS_MOBILITY_MIGRATION_CONTROL_H_

// What `migrlpar` does with a move the console already knows: start it (-o m), stop it
// (-o s) and recover the partition of a failed one (-o r). A partition's move is the latest
// one that took it off this system, or brought it to this system.
//
// The codes and texts of the refusals are ours (see migration_checks.h).

#include <chrono>
#include <expected>
#include <string>

#include "hmcsim/commands/mobility/migration_checks.h"
#include "hmcsim/commands/partition_target.h"
#include "hmcsim/console/record_format.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// When a move starts, on the steady clock, and how long it takes.
struct MoveTiming {
  std::chrono::steady_clock::time_point now;
  std::chrono::milliseconds duration{0};
};

// Starts the planned move: the partition shows "Migrating - ..." on its source, the target
// keeps what the partition holds for it, and a failure the world arranged for the partition
// (or a time-out shorter than the move) is scheduled.
void StartMigration(WorldData& data, MovePlan plan, const MoveTiming& timing);

// The partition's move on the system that `-m` names, or the console's message: an unknown
// system or partition (HSCL8012), or no move of the partition.
[[nodiscard]] std::expected<Migration*, std::string> FindPartitionMove(
    WorldData& data, const std::string& system_name, const PartitionTarget& target);

// -o s: stops a running move before it finishes; the partition stays on its source as it was.
[[nodiscard]] std::expected<void, std::string> StopMove(WorldData& data, Migration& move,
                                                        std::chrono::steady_clock::time_point now);

// -o r: brings the partition of a failed move back to the state it had before the move.
[[nodiscard]] std::expected<void, std::string> RecoverMove(WorldData& data, Migration& move);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MOBILITY_MIGRATION_CONTROL_H_

#ifndef VANTREL_HMCSIM_MIGRATIONS_MIGRATIONS_H_
#define VANTREL_HMCSIM_MIGRATIONS_MIGRATIONS_H_

// Moves of partitions between managed systems over time. A move that the console accepted
// (commands/mobility) runs for its duration; the world settles moves that are due before
// any command looks at it, as it settles partition states, so that every command sees a move
// running, done or failed consistently. A move that completes takes the partition, with its
// profiles and adapters, off its source system and puts it on the target; one that fails
// leaves it on the source in its "Migrating" state until it is recovered.

#include <chrono>
#include <string>
#include <string_view>

#include "hmcsim/world/world.h"

namespace vantrel::hmcsim {

// How far `move` has got at `now`, in percent; an ended move stays where it ended.
[[nodiscard]] int MigrationProgress(const Migration& move,
                                    std::chrono::steady_clock::time_point now);

// The system called `name`: one of this console's when `console` is empty, else one that
// the other console at that address manages. Null when there is none.
[[nodiscard]] ManagedSystem* FindMoveSystem(WorldData& data, std::string_view console,
                                            std::string_view name);
[[nodiscard]] const ManagedSystem* FindMoveSystem(const WorldData& data, std::string_view console,
                                                  std::string_view name);

// The state a moving partition shows: "Migrating - Running" or "Migrating - Not Activated".
[[nodiscard]] std::string MigratingState(bool inactive);

// The Virtual I/O Server of `system` that `mapping` names (by name or by ID), or null.
[[nodiscard]] Partition* MappedVios(ManagedSystem& system, const MigrationMapping& mapping);
[[nodiscard]] const Partition* MappedVios(const ManagedSystem& system,
                                          const MigrationMapping& mapping);

// Gives back to the target system what the move held there.
void ReleaseReservation(WorldData& data, const Migration& move);

// Ends, in order, every running move whose failure or completion is due at `now`.
void SettleMigrations(WorldData& data, std::chrono::steady_clock::time_point now);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_MIGRATIONS_MIGRATIONS_H_

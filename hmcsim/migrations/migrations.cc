/*
 * Moves run by the clock: a move's progress comes from its start and duration, and
 * SettleMigrations ends the running moves that are due, either failing them (which gives back what
 * the move reserved on the target) or completing them through CompleteMigration. The shared state
 * is the world's list of moves and the available memory and processing units of the systems.
 * Commands should call SettleMigrations before they read a move or a partition, so that they all
 * see the same result. System and Virtual I/O Server lookups come from one template each, in const
 * and non-const forms.
 */
#include "hmcsim/migrations/migrations.h"

#include <fmt/format.h>

#include <algorithm>

#include "hmcsim/migrations/migration_completion.h"
#include "hmcsim/world/partition_states.h"

namespace vantrel::hmcsim {
namespace {

// System becomes const when Data is const. An empty console searches this console's systems;
// otherwise only the first remote console with that address is searched, and null comes back when
// it lacks the name.
template <typename Data, typename System = std::conditional_t<std::is_const_v<Data>,
                                                              const ManagedSystem, ManagedSystem>>
System* FindIn(Data& data, std::string_view console, std::string_view name) {
  auto find = [&](auto& systems) -> System* {
    const auto found = std::ranges::find(systems, name, &ManagedSystem::name);
    return found == systems.end() ? nullptr : &*found;
  };
  if (console.empty()) return find(data.managed_systems);
  for (auto& remote : data.remote_consoles) {
    if (remote.ipaddr == console) return find(remote.managed_systems);
  }
  return nullptr;
}

// Matches by ID when the mapping has one, else by name; only Virtual I/O Servers count, and the
// first match wins.
template <typename System,
          typename Vios = std::conditional_t<std::is_const_v<System>, const Partition, Partition>>
Vios* FindMappedVios(System& system, const MigrationMapping& mapping) {
  for (Vios& partition : system.partitions) {
    if (!partition.IsVirtualIoServer()) continue;
    if (mapping.target_vios_id ? partition.id == *mapping.target_vios_id
                               : partition.name == mapping.target_vios) {
      return &partition;
    }
  }
  return nullptr;
}

// The reservation is released first, so the target regains its memory and units; the partition
// itself is left as it is on the source.
void Fail(WorldData& data, Migration& move, int progress, std::string message) {
  ReleaseReservation(data, move);
  move.outcome = MigrationOutcome::kFailed;
  move.final_progress = progress;
  move.error = std::move(message);
}

}  // namespace

// Example: duration 10000 ms and elapsed 2500 ms give 25. A time before the start clamps to 0, a
// time past the end clamps to 100, and a zero duration reads as 100.
int MigrationProgress(const Migration& move, std::chrono::steady_clock::time_point now) {
  if (move.outcome != MigrationOutcome::kRunning) return move.final_progress;
  if (move.duration.count() <= 0) return 100;
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - move.started);
  return static_cast<int>(
      std::clamp<long long>(elapsed.count() * 100 / move.duration.count(), 0, 100));
}

ManagedSystem* FindMoveSystem(WorldData& data, std::string_view console, std::string_view name) {
  return FindIn(data, console, name);
}

const ManagedSystem* FindMoveSystem(const WorldData& data, std::string_view console,
                                    std::string_view name) {
  return FindIn(data, console, name);
}

std::string MigratingState(bool inactive) {
  return inactive ? "Migrating - Not Activated" : "Migrating - Running";
}

Partition* MappedVios(ManagedSystem& system, const MigrationMapping& mapping) {
  return FindMappedVios(system, mapping);
}

const Partition* MappedVios(const ManagedSystem& system, const MigrationMapping& mapping) {
  return FindMappedVios(system, mapping);
}

// Nothing happens when the target system is gone; otherwise the reserved memory and units are
// added back.
void ReleaseReservation(WorldData& data, const Migration& move) {
  ManagedSystem* target = FindMoveSystem(data, move.target_console, move.target_system);
  if (target == nullptr) return;
  target->memory.available_mb += move.reserved_mb;
  target->processors.available_units =
      RoundUnits(target->processors.available_units + move.reserved_units);
}

void SettleMigrations(WorldData& data, std::chrono::steady_clock::time_point now) {
  // A failed move leaves its partition "Migrating" on the source until it is recovered.
  for (Migration& move : data.migrations.moves) {
    if (move.outcome != MigrationOutcome::kRunning) continue;
    // A planned failure counts only when it falls within the duration, and it is checked before
    // completion, so it wins. Example: duration 10 s, fails_after 4 s, now at 12 s gives a failure
    // at failure_progress.
    if (move.fails_after && *move.fails_after <= move.duration &&
        move.started + *move.fails_after <= now) {
      Fail(data, move, move.failure_progress, move.failure_message);
      continue;
    }
    if (move.started + move.duration > now) continue;
    // The world may have changed since the move began; then the move fails at 99 with the reason
    // CompleteMigration gives.
    if (auto done = CompleteMigration(data, move); !done) {
      Fail(data, move, 99, done.error());
      continue;
    }
    // No release on success: the arrived partition holds what the move reserved.
    move.outcome = MigrationOutcome::kCompleted;
    move.final_progress = 100;
  }
}

}  // namespace vantrel::hmcsim

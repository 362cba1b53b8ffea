/*
 * Drives a planned move through its life on the WorldData. StartMigration marks the partition as
 * migrating and reserves the target's memory and processors. It also arms a scripted failure or a
 * -w timeout, then appends the move. FindPartitionMove finds the latest move of a partition named
 * at either end. StopMove and RecoverMove return the partition to its state before the move;
 * StopMove also releases the reservation.
 */
#include "hmcsim/commands/mobility/migration_control.h"

#include <fmt/format.h>

#include <algorithm>

#include "hmcsim/migrations/migrations.h"
#include "hmcsim/world/partition_states.h"

namespace vantrel::hmcsim::commands {
namespace {

bool Names(const PartitionTarget& target, const std::string& name, int id) {
  // An unset name or ID matches anything; when both are set, both must match.
  return (!target.name || *target.name == name) && (!target.id || *target.id == id);
}

// Whether `move` took the named partition off `system`, or brought it to `system` (of this
// console) under that name.
bool IsMoveOf(const Migration& move, const std::string& system, const PartitionTarget& target) {
  if (move.source_system == system && Names(target, move.lpar_name, move.lpar_id)) return true;
  // A move is found from its target side only when it stayed on this console, that is, when
  // target_console is empty.
  return move.target_console.empty() && move.target_system == system &&
         Names(target, move.target_lpar_name, move.target_lpar_id);
}

Partition* OnSource(WorldData& data, const Migration& move) {
  ManagedSystem* source = FindMoveSystem(data, "", move.source_system);
  if (source == nullptr) return nullptr;
  const auto found = std::ranges::find(source->partitions, move.lpar_id, &Partition::id);
  return found == source->partitions.end() ? nullptr : &*found;
}

// A moving partition goes back to the state it had before its move, holding what it held.
void ReturnToPriorState(WorldData& data, const Migration& move) {
  Partition* partition = OnSource(data, move);
  // The state is restored only while it still starts with "Migrating", so a partition already
  // returned keeps its state.
  if (partition != nullptr && partition->state.starts_with("Migrating")) {
    partition->state = move.prior_state;
  }
}

std::string NoMoveMessage(const std::string& name) {
  return fmt::format("HSCLA2D2 There is no migration of partition {}.", name);
}

}  // namespace

void StartMigration(WorldData& data, MovePlan plan, const MoveTiming& timing) {
  Migration move = std::move(plan.move);
  move.started = timing.now;
  move.duration = timing.duration;
  if (Partition* partition = OnSource(data, move)) {
    partition->state = MigratingState(move.inactive);
    // Pending states are dropped so that nothing queued before the move runs during it.
    partition->pending_states.clear();
  }
  if (ManagedSystem* target = FindMoveSystem(data, move.target_console, move.target_system)) {
    target->memory.available_mb -= move.reserved_mb;
    // RoundUnits keeps repeated subtractions from leaving floating-point residue in the free
    // units.
    target->processors.available_units =
        RoundUnits(target->processors.available_units - move.reserved_units);
  }
  auto& planned = data.migrations.planned_failures;
  const auto failure = std::ranges::find_if(planned, [&](const PlannedMigrationFailure& f) {
    return f.system == move.source_system && f.lpar_name == move.lpar_name;
  });
  // A planned failure is used once and then erased. For example, a 10-minute move planned to fail
  // at 40 percent fails after 4 minutes.
  if (failure != planned.end()) {
    move.fails_after = move.duration * failure->at_percent / 100;
    move.failure_progress = failure->at_percent;
    move.failure_message = failure->message;
    planned.erase(failure);
  }
  // A timeout applies only if it ends before the move would and before any planned failure. For
  // example, a 20-minute move with -w 5 fails after 300000 ms at progress 25.
  if (plan.timeout && *plan.timeout < move.duration &&
      (!move.fails_after || *plan.timeout < *move.fails_after)) {
    move.fails_after = std::chrono::duration_cast<std::chrono::milliseconds>(*plan.timeout);
    move.failure_progress = static_cast<int>(*move.fails_after * 100 / move.duration);
    move.failure_message =
        fmt::format("HSCLA2F1 The migration of partition {} did not complete within {} minutes.",
                    move.lpar_name, plan.timeout->count());
  }
  data.migrations.moves.push_back(std::move(move));
}

std::expected<Migration*, std::string> FindPartitionMove(WorldData& data,
                                                         const std::string& system_name,
                                                         const PartitionTarget& target) {
  ManagedSystem* system = FindLocalSystem(data, system_name);
  if (system == nullptr) {
    return std::unexpected(
        fmt::format("HSCL8012 The managed system {} was not found.", system_name));
  }
  auto& moves = data.migrations.moves;
  // Moves are scanned newest first, so a partition moved more than once yields its latest move.
  for (auto move = moves.rbegin(); move != moves.rend(); ++move) {
    if (IsMoveOf(*move, system->name, target)) return &*move;
  }
  // With no move on record, an unknown partition gets the lookup's own error, and a known one gets
  // the no-migration message.
  auto partition = FindTarget(*system, target);
  if (!partition) return std::unexpected(partition.error());
  return std::unexpected(NoMoveMessage((*partition)->name));
}

std::expected<void, std::string> StopMove(WorldData& data, Migration& move,
                                          std::chrono::steady_clock::time_point now) {
  // Only a running move can be stopped; a stopped, failed or finished one is refused.
  if (move.outcome != MigrationOutcome::kRunning) {
    return std::unexpected(
        fmt::format("HSCLA2D9 No migration is in progress for partition {}.", move.lpar_name));
  }
  const int progress = MigrationProgress(move, now);
  // Once the partition runs on the target, there is nothing left to stop.
  if (progress >= 95) {
    return std::unexpected(fmt::format(
        "HSCLA2D5 The migration of partition {} can no longer be stopped: it is finishing.",
        move.lpar_name));
  }
  // The partition returns to its prior state before the reservation is released, and then the move
  // is marked stopped at its current progress.
  ReturnToPriorState(data, move);
  ReleaseReservation(data, move);
  move.outcome = MigrationOutcome::kStopped;
  move.final_progress = progress;
  move.error = "The migration was stopped by the user.";
  return {};
}

std::expected<void, std::string> RecoverMove(WorldData& data, Migration& move) {
  // A failed move can be recovered only once; recovered blocks a second recovery.
  if (move.outcome != MigrationOutcome::kFailed || move.recovered) {
    return std::unexpected(fmt::format(
        "HSCLA2D3 There is no failed migration to recover for partition {}.", move.lpar_name));
  }
  ReturnToPriorState(data, move);
  move.recovered = true;
  return {};
}

}  // namespace vantrel::hmcsim::commands

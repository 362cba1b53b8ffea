#include "hmcsim/commands/mobility/migration_control.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "hmcsim/migrations/migrations.h"
#include "hmcsim/world/partition_states.h"

namespace vantrel::hmcsim::commands {
namespace {

bool Names(const PartitionTarget& target, const std::string& name, int id) {
  return (!target.name || *target.name == name) && (!target.id || *target.id == id);
}

// Whether `move` took the named partition off `system`, or brought it to `system` (of this
// console) under that name.
bool IsMoveOf(const Migration& move, const std::string& system, const PartitionTarget& target) {
  if (move.source_system == system && Names(target, move.lpar_name, move.lpar_id)) return true;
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
  if (partition != nullptr && partition->state.starts_with("Migrating")) {
    partition->state = move.prior_state;
  }
}

// MM/DD/YYYY HH:MM:SS in the console's zone, as its listings print times.
std::string ConsoleTime(const WorldData& data, std::chrono::system_clock::time_point when) {
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(when) + data.console.clock.utc_offset_minutes * 60L;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &parts);
  return text;
}

std::string NoMoveMessage(const std::string& name) {
  return fmt::format("HSCLA2D2 There is no migration of partition {}.", name);
}

}  // namespace

void StartMigration(WorldData& data, MovePlan plan, const MoveTiming& timing) {
  Migration move = std::move(plan.move);
  move.started = timing.now;
  move.duration = timing.duration;
  move.start_time = timing.console_now;
  if (Partition* partition = OnSource(data, move)) {
    partition->state = MigratingState(move.inactive);
    partition->pending_states.clear();
  }
  if (ManagedSystem* target = FindMoveSystem(data, move.target_console, move.target_system)) {
    target->memory.available_mb -= move.reserved_mb;
    target->processors.available_units =
        RoundUnits(target->processors.available_units - move.reserved_units);
  }
  auto& planned = data.migrations.planned_failures;
  const auto failure = std::ranges::find_if(planned, [&](const PlannedMigrationFailure& f) {
    return f.system == move.source_system && f.lpar_name == move.lpar_name;
  });
  if (failure != planned.end()) {
    move.fails_after = move.duration * failure->at_percent / 100;
    move.failure_progress = failure->at_percent;
    move.failure_message = failure->message;
    planned.erase(failure);
  }
  if (plan.timeout && *plan.timeout < move.duration &&
      (!move.fails_after || *plan.timeout < *move.fails_after)) {
    move.fails_after = std::chrono::duration_cast<std::chrono::milliseconds>(*plan.timeout);
    move.failure_progress = static_cast<int>(*move.fails_after * 100 / move.duration);
    move.failure_message = fmt::format(
        "HSCLA2F1 The migration of partition {} did not complete within the time-out of {} "
        "seconds.",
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
  for (auto move = moves.rbegin(); move != moves.rend(); ++move) {
    if (!move->cleaned_up && IsMoveOf(*move, system->name, target)) return &*move;
  }
  auto partition = FindTarget(*system, target);
  if (!partition) return std::unexpected(partition.error());
  return std::unexpected(NoMoveMessage((*partition)->name));
}

std::expected<void, std::string> StopMove(WorldData& data, Migration& move,
                                          std::chrono::steady_clock::time_point now) {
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
  ReturnToPriorState(data, move);
  ReleaseReservation(data, move);
  move.outcome = MigrationOutcome::kStopped;
  move.final_progress = progress;
  move.error = "The migration was stopped by the user.";
  move.end_time = ConsoleNow(data);
  return {};
}

std::expected<void, std::string> RecoverMove(WorldData& data, Migration& move) {
  if (move.outcome != MigrationOutcome::kFailed || move.recovered) {
    return std::unexpected(fmt::format(
        "HSCLA2D3 There is no failed migration to recover for partition {}.", move.lpar_name));
  }
  ReturnToPriorState(data, move);
  move.recovered = true;
  return {};
}

std::expected<void, std::string> CleanUpMove(Migration& move) {
  if (move.outcome == MigrationOutcome::kRunning) {
    return std::unexpected(
        fmt::format("HSCLA2D4 The migration of partition {} is still in "
                    "progress.",
                    move.lpar_name));
  }
  if (move.outcome == MigrationOutcome::kFailed && !move.recovered) {
    return std::unexpected(fmt::format(
        "HSCLA2D6 The failed migration of partition {} must be recovered first.", move.lpar_name));
  }
  move.cleaned_up = true;
  return {};
}

std::expected<std::vector<Record>, std::string> HistoryRecords(
    WorldData& data, const std::string& system_name, const PartitionTarget& target,
    std::chrono::steady_clock::time_point now) {
  ManagedSystem* system = FindLocalSystem(data, system_name);
  if (system == nullptr) {
    return std::unexpected(
        fmt::format("HSCL8012 The managed system {} was not found.", system_name));
  }
  std::vector<Record> records;
  for (const Migration& move : data.migrations.moves) {
    if (!IsMoveOf(move, system->name, target)) continue;
    records.push_back({{"lpar_name", move.lpar_name},
                       {"lpar_id", std::to_string(move.lpar_id)},
                       {"source_sys", move.source_system},
                       {"dest_sys", move.target_system},
                       {"dest_lpar_name", move.target_lpar_name},
                       {"dest_lpar_id", std::to_string(move.target_lpar_id)},
                       {"migration_type", move.inactive ? "inactive" : "active"},
                       {"remote_manager", move.target_console},
                       {"state", MigrationState(move)},
                       {"progress", std::to_string(MigrationProgress(move, now))},
                       {"start_time", ConsoleTime(data, move.start_time)},
                       {"end_time", move.end_time ? ConsoleTime(data, *move.end_time) : ""},
                       {"error", move.error}});
  }
  if (records.empty()) {
    if (auto partition = FindTarget(*system, target); !partition) {
      return std::unexpected(partition.error());
    }
  }
  return records;
}

}  // namespace vantrel::hmcsim::commands

#ifndef VANTREL_HMCSIM_WORLD_PARTITION_STATES_H_
#define VANTREL_HMCSIM_WORLD_PARTITION_STATES_H_

// Partition states that change over time, as on a real console: a partition being started
// shows Starting for a while, one being stopped Shutting Down. A command that starts or stops
// a partition schedules the states ahead of it (Partition::pending_states); the world settles
// every state that is due before any command looks at or changes a system, so all commands
// see one consistent world, whatever thread or connection they come from.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "hmcsim/world/partition.h"

namespace vantrel::hmcsim {

struct ManagedSystem;

// How long the hypervisor takes to start a partition (Starting until Running or Open
// Firmware) and to stop one (Shutting Down until Not Activated); a restart takes both. A move
// to another system (see hmcsim/migrations/migrations.h) takes `migration`.
struct StateDurations {
  std::chrono::milliseconds activation{3000};
  std::chrono::milliseconds shutdown{3000};
  std::chrono::milliseconds migration{5000};
};

// One state of a schedule and how long after the previous one it comes.
struct ScheduledState {
  std::string state;
  std::chrono::milliseconds after{0};
};

// Moves the partition into `state` at once, with what comes with it: leaving the active
// states gives its processors and memory back to the system's pool; RMC is active only while
// the partition runs and has an RMC address; a running Virtual I/O Server configures devices
// for its server adapters.
void EnterState(ManagedSystem& system, Partition& partition, std::string state);

// Replaces whatever lay ahead of the partition with `steps`, the first `after` `now`.
void ScheduleStates(Partition& partition, std::chrono::steady_clock::time_point now,
                    const std::vector<ScheduledState>& steps);

// Enters, in order, every pending state of the system's partitions that is due at `now`.
void SettleStates(ManagedSystem& system, std::chrono::steady_clock::time_point now);

// The processing units the partition's current processors take from the system's pool: its
// entitled units, or one whole unit per dedicated processor.
[[nodiscard]] double PoolUnits(const ProcessorSettings& processors);

// Processing units rounded to the hundredths a real system counts in.
[[nodiscard]] double RoundUnits(double units);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_WORLD_PARTITION_STATES_H_

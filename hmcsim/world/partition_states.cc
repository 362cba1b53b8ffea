#include "hmcsim/world/partition_states.h"

#include <cmath>

#include "hmcsim/world/world.h"

namespace vantrel::hmcsim {
namespace {

void ReleaseResources(ManagedSystem& system, const Partition& partition) {
  system.memory.available_mb += partition.memory.desired_mb;
  system.processors.available_units =
      RoundUnits(system.processors.available_units + PoolUnits(partition.processors));
}

}  // namespace

double RoundUnits(double units) { return std::round(units * 100.0) / 100.0; }

double PoolUnits(const ProcessorSettings& processors) {
  return processors.Dedicated() ? processors.desired_procs : processors.desired_proc_units;
}

void EnterState(ManagedSystem& system, Partition& partition, std::string state) {
  const bool was_active = partition.IsActive();
  partition.state = std::move(state);
  // What it held stays recorded as its current configuration, printed as nothing while it is
  // not active, so that the next start without a profile asks for the same again.
  if (was_active && !partition.IsActive()) ReleaseResources(system, partition);
  // RMC talks to the partition's operating system: none before it runs, and none without an
  // address to reach it at.
  const bool running = partition.state == "Running";
  partition.rmc_state = running && !partition.rmc_ipaddr.empty() ? "active" : "inactive";
  if (running && partition.IsVirtualIoServer()) ConfigureViosDevices(partition);
}

void ScheduleStates(Partition& partition, std::chrono::steady_clock::time_point now,
                    const std::vector<ScheduledState>& steps) {
  partition.pending_states.clear();
  std::chrono::steady_clock::time_point due = now;
  for (const ScheduledState& step : steps) {
    due += step.after;
    partition.pending_states.push_back({.state = step.state, .due = due});
  }
}

void SettleStates(ManagedSystem& system, std::chrono::steady_clock::time_point now) {
  for (Partition& partition : system.partitions) {
    std::vector<PendingState>& pending = partition.pending_states;
    std::size_t reached = 0;
    while (reached < pending.size() && pending[reached].due <= now) {
      EnterState(system, partition, pending[reached].state);
      ++reached;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(reached));
  }
}

}  // namespace vantrel::hmcsim

#include "hmcsim/commands/lifecycle/partition_power.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/partition_target.h"
#include "hmcsim/commands/system_checks.h"

namespace vantrel::hmcsim::commands {
namespace {

constexpr std::array<std::string_view, 5> kBootModes = {"norm", "dd", "ds", "of", "sms"};

// The console's codes for these refusals are known (HSCL05EA with its text, HSCL1558,
// HSCL0DB4); the wording of the last two, and the codes and wording of the resource
// refusals, are not known from any capture and are ours.
constexpr std::string_view kMustBeNotActivated =
    "HSCL05EA The partition must be in the Not Activated state to perform this operation.";

std::string NotActiveMessage(const Partition& partition, std::string_view done) {
  return fmt::format("HSCL1558 The partition {} cannot be {} because it is in the {} state.",
                     partition.name, done, partition.state);
}

std::string NoRmcMessage(const Partition& partition) {
  return fmt::format(
      "HSCL0DB4 The operating system of partition {} cannot be shut down because there is no "
      "active RMC connection between the management console and the partition.",
      partition.name);
}

// An adapter of the same slot that the partition already has, whose hypervisor-given
// identity (MAC, WWPNs) a start with a profile keeps.
template <typename Adapter>
const Adapter* SameSlot(const std::vector<Adapter>& adapters, int slot) {
  const auto found = std::ranges::find(adapters, slot, &Adapter::slot);
  return found == adapters.end() ? nullptr : &*found;
}

template <typename Adapter>
void GiveMacs(std::vector<Adapter>& adapters, const std::vector<Adapter>& before,
              const ManagedSystem& system, int lpar_id) {
  for (Adapter& adapter : adapters) {
    if (!adapter.mac_addr.empty()) continue;
    const Adapter* kept = SameSlot(before, adapter.slot);
    adapter.mac_addr = kept != nullptr && !kept->mac_addr.empty()
                           ? kept->mac_addr
                           : HypervisorMac(system.virtual_io.mac_prefix, lpar_id, adapter.slot);
  }
}

// What the partition holds once started with `profile`: its processors, memory, virtual
// slots and adapters.
void ApplyProfile(const ManagedSystem& system, Partition& partition,
                  const PartitionProfile& profile) {
  VirtualAdapters adapters = profile.adapters;
  GiveMacs(adapters.eth, partition.adapters.eth, system, partition.id);
  GiveMacs(adapters.vnic, partition.adapters.vnic, system, partition.id);
  for (VirtualStorageAdapter& adapter : adapters.fc) {
    if (adapter.adapter_type != "client" || !adapter.wwpns.empty()) continue;
    const VirtualStorageAdapter* kept = SameSlot(partition.adapters.fc, adapter.slot);
    adapter.wwpns = kept != nullptr && !kept->wwpns.empty()
                        ? kept->wwpns
                        : HypervisorWwpns(partition.id, adapter.slot);
  }
  partition.adapters = std::move(adapters);
  partition.processors = profile.processors;
  partition.memory = profile.memory;
  partition.max_virtual_slots = profile.max_virtual_slots;
  partition.desired_lpar_proc_compat_mode = profile.lpar_proc_compat_mode;
  partition.curr_profile = profile.name;
}

// The hypervisor gives a starting partition the desired memory and processors, or, when the
// system has less free, what it has down to the minimum; below that the start is refused.
std::expected<void, std::string> TakeResources(ManagedSystem& system, Partition& partition) {
  MemorySettings& memory = partition.memory;
  const std::int64_t free_mb = system.memory.available_mb;
  if (free_mb < memory.min_mb) {
    return std::unexpected(fmt::format(
        "HSCL0331 Partition {} cannot be activated: it needs at least {} MB of memory, and "
        "managed system {} has {} MB available.",
        partition.name, memory.min_mb, system.name, free_mb));
  }
  ProcessorSettings& procs = partition.processors;
  const double free_units = system.processors.available_units;
  if (procs.Dedicated()) {
    const int free_procs = static_cast<int>(std::floor(free_units + 1e-9));
    if (free_procs < procs.min_procs) {
      return std::unexpected(
          fmt::format("HSCL0332 Partition {} cannot be activated: it needs at least {} dedicated "
                      "processors, and managed system {} has {} available.",
                      partition.name, procs.min_procs, system.name, free_procs));
    }
    procs.desired_procs = std::min(procs.desired_procs, free_procs);
  } else {
    if (free_units + 1e-9 < procs.min_proc_units) {
      return std::unexpected(fmt::format(
          "HSCL0332 Partition {} cannot be activated: it needs at least {} processing units, "
          "and managed system {} has {} available.",
          partition.name, FormatUnits(procs.min_proc_units), system.name, FormatUnits(free_units)));
    }
    procs.desired_proc_units = RoundUnits(std::min(procs.desired_proc_units, free_units));
  }
  memory.desired_mb = std::min(memory.desired_mb, free_mb);
  system.memory.available_mb -= memory.desired_mb;
  system.processors.available_units = RoundUnits(free_units - PoolUnits(procs));
  return {};
}

// Open Firmware and the SMS menus are where a partition waits for its operator instead of
// loading an operating system.
std::string StartedState(std::string_view boot_mode) {
  return boot_mode == "of" || boot_mode == "sms" ? "Open Firmware" : "Running";
}

// The states of a stop: down, or down and up again. A restart keeps what the partition
// holds, and its operating system comes back running.
void ScheduleStop(ManagedSystem& system, Partition& partition, bool restart,
                  const PowerTiming& timing) {
  EnterState(system, partition, "Shutting Down");
  if (restart) {
    ScheduleStates(partition, timing.now,
                   {{.state = "Starting", .after = timing.durations.shutdown},
                    {.state = "Running", .after = timing.durations.activation}});
  } else {
    ScheduleStates(partition, timing.now,
                   {{.state = "Not Activated", .after = timing.durations.shutdown}});
  }
}

}  // namespace

bool IsBootMode(std::string_view mode) {
  return std::ranges::find(kBootModes, mode) != kBootModes.end();
}

std::expected<void, std::string> Activate(ManagedSystem& system, Partition& partition,
                                          const Activation& activation, const PowerTiming& timing) {
  if (auto up = CheckSystemUp(system); !up) return up;
  if (partition.state != "Not Activated") return std::unexpected(std::string(kMustBeNotActivated));
  std::string boot_mode = partition.boot_mode;
  if (activation.profile) {
    const auto profile = FindTargetProfile(partition, *activation.profile);
    if (!profile) return std::unexpected(profile.error());
    ApplyProfile(system, partition, **profile);
    boot_mode = (*profile)->boot_mode;
  }
  boot_mode = activation.boot_mode.value_or(boot_mode);
  if (auto taken = TakeResources(system, partition); !taken) return taken;
  partition.boot_mode = boot_mode;
  EnterState(system, partition, "Starting");
  ScheduleStates(partition, timing.now,
                 {{.state = StartedState(boot_mode), .after = timing.durations.activation}});
  return {};
}

std::expected<void, std::string> ShutDown(ManagedSystem& system, Partition& partition,
                                          const Shutdown& shutdown, const PowerTiming& timing) {
  if (!partition.IsActive()) {
    return std::unexpected(
        NotActiveMessage(partition, shutdown.restart ? "restarted" : "shut down"));
  }
  if (shutdown.through_os && partition.rmc_state != "active") {
    return std::unexpected(NoRmcMessage(partition));
  }
  ScheduleStop(system, partition, shutdown.restart, timing);
  return {};
}

std::expected<void, std::string> DumpRestart(ManagedSystem& system, Partition& partition,
                                             const PowerTiming& timing) {
  if (!partition.IsActive()) return std::unexpected(NotActiveMessage(partition, "restarted"));
  ScheduleStop(system, partition, /*restart=*/true, timing);
  return {};
}

void PowerOffNow(ManagedSystem& system, Partition& partition) {
  partition.pending_states.clear();
  EnterState(system, partition, "Not Activated");
}

}  // namespace vantrel::hmcsim::commands

/*
 * Admits a new partition to a managed system. AddNewPartition first refuses a name that is already
 * in use. PickId then settles the ID: the one asked for, or the lowest free one. Next the
 * partition's own settings are checked and FitProfileToSystem is run on its first profile. The
 * completed profile is then copied into the partition's current resources, missing MACs and the
 * logical serial number are filled in, and the partition is appended. `partition` arrives by value
 * and every refusal returns before the push_back, so the system's partition list is untouched on
 * error.
 */
#include "hmcsim/commands/mksyscfg/partition_creation.h"

#include <algorithm>

#include <fmt/format.h>

#include "hmcsim/commands/mksyscfg/profile_checks.h"
#include "hmcsim/commands/partition_own_settings.h"

namespace vantrel::hmcsim::commands {
namespace {

using Refusal = std::unexpected<std::string>;

// Linear search of system.partitions returning the first partition with this ID, or nullptr; the
// pointer stays valid only while that vector is not changed.
const Partition* PartitionCreationFindById(const ManagedSystem& system, int id) {
  const auto found = std::ranges::find(system.partitions, id, &Partition::id);
  return found == system.partitions.end() ? nullptr : &*found;
}

const Partition* PartitionCreationFindByName(const ManagedSystem& system, const std::string& name) {
  const auto found = std::ranges::find(system.partitions, name, &Partition::name);
  return found == system.partitions.end() ? nullptr : &*found;
}

// A `wanted` of 0 means no ID was given. Example with max_lpars 4 and partitions 1 and 2 present:
// wanted 0 gives 3, wanted 2 is refused with HSCL05E1, and wanted 5 is refused with HSCL05E2.
std::expected<int, std::string> PickId(const ManagedSystem& system, int wanted) {
  if (wanted != 0) {
    if (wanted > system.max_lpars) {
      return Refusal(fmt::format(
          "HSCL05E2 The partition ID {} is not valid. Partition IDs on managed system {} must "
          "be between 1 and {}.",
          wanted, system.name, system.max_lpars));
    }
    if (const Partition* owner = PartitionCreationFindById(system, wanted)) {
      return Refusal(fmt::format("HSCL05E1 The partition ID {} is already used by partition {}.",
                                 wanted, owner->name));
    }
    return wanted;
  }
  // Takes the lowest free ID from 1 up to max_lpars; when every one of them is taken the system is
  // full (HSCL05E3).
  for (int id = 1; id <= system.max_lpars; ++id) {
    if (PartitionCreationFindById(system, id) == nullptr) return id;
  }
  return Refusal(
      fmt::format("HSCL05E3 Managed system {} already has the maximum number of partitions, {}.",
                  system.name, system.max_lpars));
}

}  // namespace

std::string NameInUseMessage(std::string_view name) {
  return fmt::format("HSCL05DE A partition in the managed system already uses the name {}.", name);
}

std::expected<void, std::string> AddNewPartition(ManagedSystem& system, Partition partition) {
  // The name is checked before the ID, so a partition whose name and ID are both taken is refused
  // with the name message.
  if (PartitionCreationFindByName(system, partition.name) != nullptr) {
    return Refusal(NameInUseMessage(partition.name));
  }
  auto id = PickId(system, partition.id);
  if (!id) return Refusal(id.error());
  partition.id = *id;

  // front() needs at least one profile; on an empty list it is undefined behaviour.
  PartitionProfile& profile = partition.profiles.front();
  std::expected<void, std::string> checked = CheckOwnSettingsSupported(
      system, partition.suspend_capable, partition.simplified_remote_restart_capable);
  // FitProfileToSystem runs only if the own-settings check passed, so the first refusal is the one
  // returned. It uses the ID just picked for slot ownership and WWPNs.
  if (checked) checked = FitProfileToSystem(system, partition.id, profile);
  if (!checked) return checked;

  // What a partition that is not activated holds is what its profile asks for; only the
  // hypervisor's MACs are its own.
  partition.processors = profile.processors;
  // The adapters are copied before MACs are filled in, so only the partition's copy gains
  // hypervisor MACs; the profile keeps the MACs the data gave.
  partition.adapters = profile.adapters;
  for (VirtualEthernet& adapter : partition.adapters.eth) {
    if (adapter.mac_addr.empty()) {
      // The MAC is built from the system's prefix, the partition ID and the slot, which is why the
      // ID must be settled first.
      adapter.mac_addr = HypervisorMac(system.virtual_io.mac_prefix, partition.id, adapter.slot);
    }
  }
  for (VirtualNic& adapter : partition.adapters.vnic) {
    if (adapter.mac_addr.empty()) {
      adapter.mac_addr = HypervisorMac(system.virtual_io.mac_prefix, partition.id, adapter.slot);
    }
  }
  partition.logical_serial_num = LogicalSerial(system.serial_num, partition.id);
  partition.state = "Not Activated";
  // After this move `partition` is moved-from and must not be read.
  system.partitions.push_back(std::move(partition));
  return {};
}

}  // namespace vantrel::hmcsim::commands

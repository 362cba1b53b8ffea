#include "hmcsim/migrations/migration_completion.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "hmcsim/migrations/migrations.h"
#include "hmcsim/world/partition_states.h"

namespace vantrel::hmcsim {
namespace {

// The state a partition arrives in: the one it had before it started moving.
std::optional<std::string> ArrivedState(const Partition& partition) {
  if (partition.state == MigratingState(false)) return "Running";
  if (partition.state == MigratingState(true)) return "Not Activated";
  return std::nullopt;
}

bool IdTaken(const ManagedSystem& system, int id) {
  return std::ranges::find(system.partitions, id, &Partition::id) != system.partitions.end();
}

// The partition keeps its ID when the target has it free, as on a real system.
int ArrivalId(const ManagedSystem& target, int wanted) {
  if (wanted > 0 && !IdTaken(target, wanted)) return wanted;
  for (int id = 1; id <= target.max_lpars; ++id) {
    if (!IdTaken(target, id)) return id;
  }
  return 0;
}

bool ServesPartition(const VirtualStorageAdapter& adapter, int lpar_id) {
  return adapter.adapter_type == "server" && adapter.remote_lpar_id == lpar_id;
}

// The Virtual I/O Servers of the source stop serving the partition: their adapters for it go,
// from what they hold and from their profiles, with the devices of those adapters.
void DropSourceServers(ManagedSystem& source, int lpar_id) {
  const auto serves = [lpar_id](const VirtualStorageAdapter& a) {
    return ServesPartition(a, lpar_id);
  };
  for (Partition& vios : source.partitions) {
    if (!vios.IsVirtualIoServer()) continue;
    std::vector<int> dropped;
    for (const auto* list : {&vios.adapters.scsi, &vios.adapters.fc}) {
      for (const VirtualStorageAdapter& adapter : *list) {
        if (serves(adapter)) dropped.push_back(adapter.slot);
      }
    }
    std::erase_if(vios.adapters.scsi, serves);
    std::erase_if(vios.adapters.fc, serves);
    for (PartitionProfile& profile : vios.profiles) {
      std::erase_if(profile.adapters.scsi, serves);
      std::erase_if(profile.adapters.fc, serves);
    }
    std::erase_if(vios.vios_devices, [&](const ViosDevice& device) {
      return std::ranges::find(dropped, device.slot) != dropped.end();
    });
  }
}

// The Virtual I/O Server of the target that is to serve the client adapter in `client_slot`:
// the one its mapping names, else the first there.
Partition* ServingVios(ManagedSystem& target, const std::vector<MigrationMapping>& mappings,
                       int client_slot) {
  const auto mapped = std::ranges::find(mappings, client_slot, &MigrationMapping::client_slot);
  if (mapped != mappings.end()) return MappedVios(target, *mapped);
  for (Partition& partition : target.partitions) {
    if (partition.IsVirtualIoServer()) return &partition;
  }
  return nullptr;
}

// Points the client adapter in `slot` of every profile at the same partner as `adapter`.
void FollowInProfiles(std::vector<PartitionProfile>& profiles, bool fibre_channel,
                      const VirtualStorageAdapter& adapter) {
  for (PartitionProfile& profile : profiles) {
    auto& list = fibre_channel ? profile.adapters.fc : profile.adapters.scsi;
    for (VirtualStorageAdapter& same : list) {
      if (same.slot != adapter.slot || same.adapter_type != "client") continue;
      same.remote_lpar_id = adapter.remote_lpar_id;
      same.remote_lpar_name = adapter.remote_lpar_name;
      same.remote_slot = adapter.remote_slot;
    }
  }
}

// Gives each client adapter of one kind a server adapter on a Virtual I/O Server of the
// target, in the mapping's slot when it is free, else in the server's next free one; with no
// server to be had the adapter accepts any partner.
void ServeOnTarget(ManagedSystem& target, Partition& moved, const Migration& move,
                   bool fibre_channel) {
  const auto& mappings = fibre_channel ? move.fc_mappings : move.scsi_mappings;
  auto& clients = fibre_channel ? moved.adapters.fc : moved.adapters.scsi;
  for (VirtualStorageAdapter& client : clients) {
    if (client.adapter_type != "client") continue;
    Partition* vios = ServingVios(target, mappings, client.slot);
    std::optional<int> slot;
    if (vios != nullptr) {
      const auto mapped = std::ranges::find(mappings, client.slot, &MigrationMapping::client_slot);
      const std::vector<int> used = vios->adapters.UsedSlots();
      if (mapped != mappings.end() && mapped->target_slot &&
          *mapped->target_slot < vios->max_virtual_slots &&
          !std::ranges::binary_search(used, *mapped->target_slot)) {
        slot = mapped->target_slot;
      } else {
        slot = vios->NextAvailableVirtualSlot();
      }
    }
    if (vios == nullptr || !slot) {
      client.remote_lpar_id.reset();
      client.remote_lpar_name.clear();
      client.remote_slot.reset();
    } else {
      auto& servers = fibre_channel ? vios->adapters.fc : vios->adapters.scsi;
      servers.push_back({.slot = *slot,
                         .adapter_type = "server",
                         .remote_lpar_id = moved.id,
                         .remote_lpar_name = moved.name,
                         .remote_slot = client.slot,
                         .required = false,
                         .wwpns = {}});
      if (vios->state == "Running") ConfigureViosDevices(*vios);
      client.remote_lpar_id = vios->id;
      client.remote_lpar_name = vios->name;
      client.remote_slot = *slot;
    }
    FollowInProfiles(moved.profiles, fibre_channel, client);
  }
}

// The profile `name` of the partition, made from `base` (or the default settings) when it
// does not exist yet.
PartitionProfile& ProfileNamed(Partition& partition, const std::string& name,
                               const std::string& base) {
  const auto found = std::ranges::find(partition.profiles, name, &PartitionProfile::name);
  if (found != partition.profiles.end()) return *found;
  const PartitionProfile* model = partition.FindProfile(base);
  PartitionProfile profile = model != nullptr ? *model : PartitionProfile{};
  profile.name = name;
  partition.profiles.push_back(std::move(profile));
  return partition.profiles.back();
}

// What the partition takes along as profiles. A live move writes what it holds into the
// profile the move names, else into the one it runs with; an inactive move named a profile
// makes it (from the default one when new) the default.
void CarryProfiles(Partition& moved, const Migration& move) {
  // Physical slots stay with the source system.
  for (PartitionProfile& profile : moved.profiles) profile.io_slots.clear();
  if (move.inactive) {
    if (move.target_profile.empty()) return;
    ProfileNamed(moved, move.target_profile, moved.default_profile);
    moved.default_profile = move.target_profile;
    return;
  }
  std::string name = move.target_profile;
  if (name.empty()) name = !moved.curr_profile.empty() ? moved.curr_profile : moved.default_profile;
  if (name.empty()) name = "default_profile";
  PartitionProfile& profile = ProfileNamed(moved, name, moved.curr_profile);
  profile.processors = moved.processors;
  profile.memory = moved.memory;
  profile.max_virtual_slots = moved.max_virtual_slots;
  profile.adapters = moved.adapters;
  moved.curr_profile = name;
  if (moved.default_profile.empty()) moved.default_profile = name;
}

}  // namespace

std::expected<void, std::string> CompleteMigration(WorldData& data, const Migration& move) {
  ManagedSystem* source = FindMoveSystem(data, "", move.source_system);
  ManagedSystem* target = FindMoveSystem(data, move.target_console, move.target_system);
  if (source == nullptr || target == nullptr || target->state != "Operating") {
    return std::unexpected(fmt::format(
        "HSCLA2F2 The destination managed system {} is no longer available.", move.target_system));
  }
  const auto found = std::ranges::find(source->partitions, move.lpar_id, &Partition::id);
  const std::optional<std::string> arrived =
      found == source->partitions.end() ? std::nullopt : ArrivedState(*found);
  if (!arrived) {
    return std::unexpected(fmt::format(
        "HSCLA2F3 The partition {} changed on the source managed system during the migration.",
        move.lpar_name));
  }
  if (std::ranges::find(target->partitions, move.target_lpar_name, &Partition::name) !=
      target->partitions.end()) {
    return std::unexpected(fmt::format(
        "HSCLA2F4 The partition name {} is already used on the destination managed system {}.",
        move.target_lpar_name, move.target_system));
  }
  const int id = ArrivalId(*target, move.target_lpar_id);
  if (id == 0) {
    return std::unexpected(
        fmt::format("HSCLA2F5 The destination managed system {} has no partition ID left.",
                    move.target_system));
  }

  Partition moved = std::move(*found);
  source->partitions.erase(found);
  if (moved.IsActive()) {
    source->memory.available_mb += moved.memory.desired_mb;
    source->processors.available_units =
        RoundUnits(source->processors.available_units + PoolUnits(moved.processors));
  }
  for (IoSlot& slot : source->io_slots) {
    if (slot.assigned_to && slot.assigned_to->id == moved.id) slot.assigned_to.reset();
  }
  DropSourceServers(*source, moved.id);

  moved.name = move.target_lpar_name;
  moved.id = id;
  moved.state = *arrived;
  moved.pending_states.clear();
  moved.rmc_state = moved.state == "Running" && !moved.rmc_ipaddr.empty() ? "active" : "inactive";
  moved.logical_serial_num = LogicalSerial(target->serial_num, id);
  ServeOnTarget(*target, moved, move, /*fibre_channel=*/false);
  ServeOnTarget(*target, moved, move, /*fibre_channel=*/true);
  CarryProfiles(moved, move);
  target->partitions.push_back(std::move(moved));
  return {};
}

}  // namespace vantrel::hmcsim

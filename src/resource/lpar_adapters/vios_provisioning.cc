#include "resource/lpar_adapters/vios_provisioning.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/readers/scalar_parse.h"
#include "consoleclient/vios/vios_adapters.h"

namespace vantrel::resource {
namespace {

// How long a VIOS needs after a device rescan before its new devices can be listed.
constexpr std::chrono::seconds kCfgdevSettleTime{2};

// A VIOS as far as provisioning knows it: its ID, its name and the profile to save.
struct ViosRecord {
  std::int64_t id = 0;
  std::string name;
  std::string current_profile;
};

std::string LockKey(std::string_view system_name, std::int64_t vios_id) {
  return fmt::format("{}/{}", system_name, vios_id);
}

// The locks of every VIOS in `ids`, taken in key order so that two calls needing the same
// VIOS never wait on each other crosswise.
std::vector<KeyedMutex::Lock> LockAll(KeyedMutex& locks, std::string_view system_name,
                                      const std::set<std::int64_t>& ids, const Logger& log) {
  std::set<std::string> keys;
  for (const std::int64_t id : ids) keys.insert(LockKey(system_name, id));
  std::vector<KeyedMutex::Lock> held;
  held.reserve(keys.size());
  for (const std::string& key : keys) {
    // A real mutex wait, timed on the real clock: it is what a slow apply's log must show.
    const auto asked = std::chrono::steady_clock::now();
    held.push_back(locks.Acquire(key));
    log.Debug("VIOS lock taken",
              {{"vios", key}, {"waited", std::chrono::steady_clock::now() - asked}});
  }
  return held;
}

ViosRecord RecordOf(const console::LPAR& lpar) {
  return ViosRecord{lpar.ID, lpar.Name, lpar.CurrentProfile};
}

// The VIOS partitions one call has read, so that each is read once however many adapters
// it serves (a read by ID costs the console two commands).
class ViosDirectory {
 public:
  ViosDirectory(const console::Client& client, std::string_view system_name)
      : client_(client), system_name_(system_name) {}

  // Errors: "failed to get VIOS <name>: <cause>".
  Result<ViosRecord> ByName(const std::string& name) {
    if (const auto known = by_name_.find(name); known != by_name_.end()) return known->second;
    auto vios = console::GetLPAR(client_, system_name_, name);
    if (!vios) {
      return std::unexpected(Error::Wrap(fmt::format("failed to get VIOS {}", name), vios.error()));
    }
    return Remember(RecordOf(*vios));
  }

  // Errors: "failed to get VIOS <id> info: <cause>".
  Result<ViosRecord> ByID(std::int64_t id) {
    if (const auto known = by_id_.find(id); known != by_id_.end()) return known->second;
    auto vios = console::GetLPARByID(client_, system_name_, id);
    if (!vios) {
      return std::unexpected(
          Error::Wrap(fmt::format("failed to get VIOS {} info", id), vios.error()));
    }
    return Remember(RecordOf(*vios));
  }

 private:
  ViosRecord Remember(ViosRecord record) {
    by_name_.insert_or_assign(record.name, record);
    by_id_.insert_or_assign(record.id, record);
    return record;
  }

  const console::Client& client_;
  std::string_view system_name_;
  std::map<std::string, ViosRecord, std::less<>> by_name_;
  std::map<std::int64_t, ViosRecord> by_id_;
};

// A Fibre Channel adapter's VIOS, or nullopt for an adapter that names none (skipped).
Result<std::optional<ViosRecord>> IdentifyFCVios(ViosDirectory& directory,
                                                 const fcAdapterVIOSInfo& adapter) {
  if (adapter.viosID == 0 && !adapter.viosName.empty()) return directory.ByName(adapter.viosName);
  if (adapter.viosID == 0) return std::nullopt;
  if (adapter.viosName.empty()) return directory.ByID(adapter.viosID);
  return ViosRecord{adapter.viosID, adapter.viosName, {}};
}

Result<std::optional<ViosRecord>> IdentifySCSIVios(ViosDirectory& directory,
                                                   const scsiAdapterVIOSInfo& adapter) {
  if (adapter.viosID == 0 && !adapter.viosName.empty()) return directory.ByName(adapter.viosName);
  if (adapter.viosID == 0) return std::nullopt;
  return ViosRecord{adapter.viosID, adapter.viosName, {}};
}

// The profile to save for every VIOS, read once per VIOS (from the look-up when there was
// one). Errors: "failed to get VIOS <id> info: <cause>".
Status NoteProfile(ViosDirectory& directory, const ViosRecord& vios, bool looked_up,
                   std::map<std::int64_t, std::string>& profiles) {
  if (profiles.contains(vios.id)) return Ok();
  if (looked_up) {
    profiles.emplace(vios.id, vios.current_profile);
    return Ok();
  }
  auto record = directory.ByID(vios.id);
  if (!record) return std::unexpected(record.error());
  profiles.emplace(vios.id, record->current_profile);
  return Ok();
}

struct FCMapInfo {
  std::string viosName;
  std::int64_t viosSlot = 0;
  std::string physicalFCs;
};

}  // namespace

Status addVIOSServerAdapters(const console::Client& client, KeyedMutex& vios_locks,
                             std::string_view system_name, std::int64_t client_lpar_id,
                             const std::vector<fcAdapterVIOSInfo>& fc_adapters,
                             const std::vector<scsiAdapterVIOSInfo>& scsi_adapters) {
  // Every VIOS is identified before anything changes: the locks must be known up front, and
  // a VIOS that cannot be found then stops the call before the first adapter is added.
  struct Planned {
    ViosRecord vios;
    bool looked_up;
  };
  std::vector<std::optional<Planned>> fc_vios;
  std::vector<std::optional<Planned>> scsi_vios;
  std::set<std::int64_t> touched;
  ViosDirectory directory(client, system_name);
  for (const fcAdapterVIOSInfo& adapter : fc_adapters) {
    auto vios = IdentifyFCVios(directory, adapter);
    if (!vios) return std::unexpected(vios.error());
    if (*vios) touched.insert((*vios)->id);
    fc_vios.push_back(*vios ? std::optional<Planned>(
                                  Planned{**vios, adapter.viosName.empty() || adapter.viosID == 0})
                            : std::nullopt);
  }
  for (const scsiAdapterVIOSInfo& adapter : scsi_adapters) {
    auto vios = IdentifySCSIVios(directory, adapter);
    if (!vios) return std::unexpected(vios.error());
    if (*vios) touched.insert((*vios)->id);
    scsi_vios.push_back(*vios ? std::optional<Planned>(Planned{**vios, adapter.viosID == 0})
                              : std::nullopt);
  }
  const std::vector<KeyedMutex::Lock> held =
      LockAll(vios_locks, system_name, touched, client.Log());

  std::map<std::int64_t, std::string> profiles;
  // Adds the server adapter of one client adapter on its VIOS and notes the VIOS's profile.
  const auto add_server_adapter = [&](const auto& adapter, const Planned& planned,
                                      auto add_operation, const char* kind) -> Status {
    if (auto added = add_operation(client, system_name, planned.vios.id, adapter.viosSlot,
                                   client_lpar_id, adapter.clientSlot);
        !added) {
      return std::unexpected(Error::Wrap(
          fmt::format("failed to add {} server adapter to VIOS {}", kind, planned.vios.id),
          added.error()));
    }
    return NoteProfile(directory, planned.vios, planned.looked_up, profiles);
  };
  std::vector<FCMapInfo> mappings;
  for (std::size_t i = 0; i < fc_adapters.size(); ++i) {
    if (!fc_vios[i]) continue;
    const fcAdapterVIOSInfo& adapter = fc_adapters[i];
    if (auto added =
            add_server_adapter(adapter, *fc_vios[i], &console::AddVIOSFCServerAdapter, "FC");
        !added) {
      return added;
    }
    if (!adapter.physicalFCs.empty())
      mappings.push_back(FCMapInfo{fc_vios[i]->vios.name, adapter.viosSlot, adapter.physicalFCs});
  }
  for (std::size_t i = 0; i < scsi_adapters.size(); ++i) {
    if (!scsi_vios[i]) continue;
    if (auto added = add_server_adapter(scsi_adapters[i], *scsi_vios[i],
                                        &console::AddVIOSSCSIServerAdapter, "SCSI");
        !added) {
      return added;
    }
  }

  for (const auto& [vios_id, profile] : profiles) {
    if (auto saved = console::SaveVIOSProfile(client, system_name, vios_id, profile); !saved) {
      return std::unexpected(Error::Wrap(
          fmt::format("failed to save VIOS {} profile {}", vios_id, profile), saved.error()));
    }
  }

  std::set<std::string> rescanned;
  for (const FCMapInfo& mapping : mappings) {
    if (!rescanned.contains(mapping.viosName)) {
      if (auto scanned = console::VIOSRunCfgdev(client, system_name, mapping.viosName); !scanned) {
        return std::unexpected(Error::Wrap(
            fmt::format("failed to run cfgdev on VIOS {}", mapping.viosName), scanned.error()));
      }
      std::this_thread::sleep_for(kCfgdevSettleTime);
      rescanned.insert(mapping.viosName);
    }
    auto device =
        console::VIOSFindVfchostBySlot(client, system_name, mapping.viosName, mapping.viosSlot);
    if (!device) {
      return std::unexpected(
          Error::Wrap(fmt::format("failed to find vfchost for slot {} on VIOS {}", mapping.viosSlot,
                                  mapping.viosName),
                      device.error()));
    }
    if (auto mapped = console::VIOSMapVfchost(client, system_name, mapping.viosName, *device,
                                              mapping.physicalFCs);
        !mapped) {
      return std::unexpected(Error::Wrap(fmt::format("failed to map {} to {} on VIOS {}", *device,
                                                     mapping.physicalFCs, mapping.viosName),
                                         mapped.error()));
    }
  }
  return Ok();
}

namespace {

// The VIOS ID a client adapter in state names, or nullopt when it cannot be found.
template <typename Adapter>
std::optional<std::int64_t> ViosIDOf(ViosDirectory& directory, const Adapter& adapter) {
  if (adapter.RemoteLparID.IsKnown()) return adapter.RemoteLparID.ValueInt64();
  if (!adapter.RemoteLparName.IsKnown()) return std::nullopt;
  auto vios = directory.ByName(adapter.RemoteLparName.ValueString());
  if (!vios) return std::nullopt;
  return vios->id;
}

}  // namespace

void removeVIOSServerAdapters(const console::Client& client, KeyedMutex& vios_locks,
                              std::string_view system_name,
                              const std::vector<virtualFCAdapterModel>& fc_adapters,
                              const std::vector<virtualSCSIAdapterModel>& scsi_adapters) {
  struct Removal {
    std::int64_t vios_id;
    std::int64_t slot;
    bool fibre_channel;
  };
  std::vector<Removal> removals;
  std::set<std::int64_t> touched;
  ViosDirectory directory(client, system_name);
  for (const virtualFCAdapterModel& adapter : fc_adapters) {
    if (adapter.ClientOrServer.ValueString() != "client") continue;
    if (const auto id = ViosIDOf(directory, adapter)) {
      removals.push_back({*id, adapter.RemoteSlotNumber.ValueInt64(), true});
      touched.insert(*id);
    }
  }
  for (const virtualSCSIAdapterModel& adapter : scsi_adapters) {
    if (adapter.ClientOrServer.ValueString() != "client") continue;
    if (const auto id = ViosIDOf(directory, adapter)) {
      removals.push_back({*id, adapter.RemoteSlotNumber.ValueInt64(), false});
      touched.insert(*id);
    }
  }
  const std::vector<KeyedMutex::Lock> held =
      LockAll(vios_locks, system_name, touched, client.Log());

  std::map<std::int64_t, std::string> profiles;
  for (const Removal& removal : removals) {
    // Best effort: a server adapter that is already gone must not keep the others.
    (void)(removal.fibre_channel ? console::RemoveVIOSFCServerAdapter(client, system_name,
                                                                      removal.vios_id, removal.slot)
                                 : console::RemoveVIOSSCSIServerAdapter(
                                       client, system_name, removal.vios_id, removal.slot));
    if (profiles.contains(removal.vios_id)) continue;
    if (auto vios = directory.ByID(removal.vios_id))
      profiles.emplace(removal.vios_id, vios->current_profile);
  }
  for (const auto& [vios_id, profile] : profiles) {
    if (!profile.empty()) (void)console::SaveVIOSProfile(client, system_name, vios_id, profile);
  }
}

std::string formatPendingRemoval(const ServerAdapterRef& ref) {
  return fmt::format("{}/{}/{}/{}", ref.vios, ref.kind, ref.server_slot, ref.client_slot);
}

std::optional<ServerAdapterRef> parsePendingRemoval(std::string_view text) {
  // The VIOS name may hold slashes; the three numbers and the kind never do.
  std::vector<std::string_view> parts;
  std::string_view rest = text;
  for (int i = 0; i < 3; ++i) {
    const std::size_t slash = rest.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    parts.push_back(rest.substr(slash + 1));
    rest = rest.substr(0, slash);
  }
  if (rest.empty() || (parts[2] != "scsi" && parts[2] != "fc")) return std::nullopt;
  ServerAdapterRef ref{std::string(rest), std::string(parts[2]), console::parseInt64(parts[1]),
                       console::parseInt64(parts[0])};
  if (ref.server_slot <= 0) return std::nullopt;
  return ref;
}

std::vector<ServerAdapterRef> removeIdleServerAdapters(
    const console::Client& client, KeyedMutex& vios_locks, std::string_view system_name,
    const std::vector<ServerAdapterRef>& adapters) {
  std::vector<ServerAdapterRef> kept;
  ViosDirectory directory(client, system_name);
  std::map<std::int64_t, std::string> touched;
  for (const ServerAdapterRef& adapter : adapters) {
    const bool by_id = !adapter.vios.empty() && std::ranges::all_of(adapter.vios, [](char c) {
      return c >= '0' && c <= '9';
    });
    auto vios =
        by_id ? directory.ByID(console::parseInt64(adapter.vios)) : directory.ByName(adapter.vios);
    if (!vios) {
      kept.push_back(adapter);
      continue;
    }
    const std::vector<KeyedMutex::Lock> held =
        LockAll(vios_locks, system_name, {vios->id}, client.Log());
    if (adapter.kind == "scsi") {
      const auto in_use = console::VIOSServerAdapterHasTargets(client, system_name, vios->name,
                                                               adapter.server_slot);
      if (!in_use || *in_use) {
        kept.push_back(adapter);
        continue;
      }
    }
    const Status removed =
        adapter.kind == "fc"
            ? console::RemoveVIOSFCServerAdapter(client, system_name, vios->id, adapter.server_slot)
            : console::RemoveVIOSSCSIServerAdapter(client, system_name, vios->id,
                                                   adapter.server_slot);
    if (!removed) {
      // Refused because the slot is empty already (removed by hand, say): what the removal
      // was for holds.
      const auto used = console::GetLPARUsedVirtualSlots(client, system_name, vios->name);
      if (!used || std::ranges::find(*used, adapter.server_slot) != used->end()) {
        kept.push_back(adapter);
      }
      continue;
    }
    touched.emplace(vios->id, vios->current_profile);
  }
  for (const auto& [vios_id, profile] : touched) {
    if (!profile.empty()) (void)console::SaveVIOSProfile(client, system_name, vios_id, profile);
  }
  return kept;
}

}  // namespace vantrel::resource

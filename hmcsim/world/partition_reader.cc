/*
 * Builds a managed system's partitions from its world-file JSON and checks how they refer to each
 * other. ReadPartitions reads each partition through ReadPartition: its profiles, its current
 * resources based on the profile it runs, its generated MACs, FC ports and Virtual I/O Server
 * devices. A second pass then resolves adapter partners by ID or name and fills the default
 * profile's physical slots. CheckPartitionReferences reads system.partitions, so it can only run
 * once the result has been stored on the system. Every failure is a std::expected error string
 * that begins with the managed system's name and, where a partition is involved, that partition's
 * name.
 */
#include "hmcsim/world/partition_reader.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "hmcsim/world/world.h"

namespace vantrel::hmcsim {
namespace {

using Json = nlohmann::json;

// Processing units are hundredths on a real system.
double Units(const Json& object, const char* key, double fallback) {
  // Example: 0.333 becomes 33.3, which rounds to 33 and gives 0.33.
  return std::round(object.value(key, fallback) * 100.0) / 100.0;
}

std::optional<int> OptionalInt(const Json& object, const char* key) {
  // An absent key gives nullopt. A present key whose value is not a number makes get throw
  // instead.
  if (!object.contains(key)) return std::nullopt;
  return object.at(key).get<int>();
}

// Each field falls back to the matching field of `settings`, so callers pass the profile's values
// (or the defaults) as the base and the JSON only overrides them.
ProcessorSettings PartitionReaderReadProcessors(const Json& in, ProcessorSettings settings) {
  settings.proc_mode = in.value("proc_mode", settings.proc_mode);
  settings.min_proc_units = Units(in, "min_proc_units", settings.min_proc_units);
  settings.desired_proc_units = Units(in, "desired_proc_units", settings.desired_proc_units);
  settings.max_proc_units = Units(in, "max_proc_units", settings.max_proc_units);
  settings.min_procs = in.value("min_procs", settings.min_procs);
  settings.desired_procs = in.value("desired_procs", settings.desired_procs);
  settings.max_procs = in.value("max_procs", settings.max_procs);
  // Dedicated processors are not shared by weight; they may lend idle cycles.
  const std::string sharing_default =
      settings.Dedicated() && !in.contains("sharing_mode") ? "share_idle_procs"
                                                           : settings.sharing_mode;
  settings.sharing_mode = in.value("sharing_mode", sharing_default);
  settings.uncap_weight = in.value("uncap_weight", settings.uncap_weight);
  settings.shared_proc_pool_id = in.value("shared_proc_pool_id", settings.shared_proc_pool_id);
  settings.shared_proc_pool_name =
      in.value("shared_proc_pool_name", settings.shared_proc_pool_name);
  return settings;
}

MemorySettings PartitionReaderReadMemory(const Json& in, MemorySettings settings) {
  settings.min_mb = in.value("min_mb", settings.min_mb);
  settings.desired_mb = in.value("desired_mb", settings.desired_mb);
  settings.max_mb = in.value("max_mb", settings.max_mb);
  settings.mem_mode = in.value("mem_mode", settings.mem_mode);
  settings.hpt_ratio = in.value("hpt_ratio", settings.hpt_ratio);
  return settings;
}

// "slot" is required (`at` throws when it is missing). adapter_type defaults to "client", and
// absent remote fields stay empty until ResolveRemote fills them.
VirtualStorageAdapter ReadStorageAdapter(const Json& in) {
  VirtualStorageAdapter adapter;
  adapter.slot = in.at("slot").get<int>();
  adapter.adapter_type = in.value("adapter_type", adapter.adapter_type);
  adapter.remote_lpar_id = OptionalInt(in, "remote_lpar_id");
  adapter.remote_lpar_name = in.value("remote_lpar_name", "");
  adapter.remote_slot = OptionalInt(in, "remote_slot");
  adapter.required = in.value("required", adapter.required);
  adapter.wwpns = in.value("wwpns", std::vector<std::string>{});
  return adapter;
}

VirtualAdapters PartitionReaderReadAdapters(const Json& in) {
  VirtualAdapters adapters;
  // Absent eth, scsi, fc and vnic keys give empty lists.
  for (const Json& item : in.value("eth", Json::array())) {
    VirtualEthernet adapter;
    adapter.slot = item.at("slot").get<int>();
    adapter.ieee = item.value("ieee", adapter.ieee);
    adapter.port_vlan_id = item.value("port_vlan_id", adapter.port_vlan_id);
    adapter.addl_vlan_ids = item.value("addl_vlan_ids", std::vector<int>{});
    adapter.trunk_priority = item.value("trunk_priority", adapter.trunk_priority);
    adapter.required = item.value("required", adapter.required);
    adapter.vswitch = item.value("vswitch", adapter.vswitch);
    adapter.mac_addr = item.value("mac_addr", "");
    adapters.eth.push_back(std::move(adapter));
  }
  for (const Json& item : in.value("scsi", Json::array())) {
    adapters.scsi.push_back(ReadStorageAdapter(item));
  }
  for (const Json& item : in.value("fc", Json::array())) {
    adapters.fc.push_back(ReadStorageAdapter(item));
  }
  // An absent "serial" key gives the two default serial adapters, while a present empty list gives
  // none.
  if (in.contains("serial")) {
    for (const Json& item : in.at("serial")) {
      VirtualSerial adapter;
      adapter.slot = item.at("slot").get<int>();
      adapter.adapter_type = item.value("adapter_type", adapter.adapter_type);
      adapter.supports_hmc = item.value("supports_hmc", adapter.supports_hmc);
      adapter.remote_lpar_id = OptionalInt(item, "remote_lpar_id");
      adapter.remote_lpar_name = item.value("remote_lpar_name", "");
      adapter.remote_slot = OptionalInt(item, "remote_slot");
      adapter.required = item.value("required", adapter.required);
      adapters.serial.push_back(std::move(adapter));
    }
  } else {
    adapters.serial = DefaultSerialAdapters();
  }
  for (const Json& item : in.value("vnic", Json::array())) {
    // Adapters from the file get empty settings; the MAC stays empty here and is generated later
    // only for a partition's current adapters.
    adapters.vnic.push_back(VirtualNic{.slot = item.at("slot").get<int>(),
                                       .port_vlan_id = item.value("port_vlan_id", 0),
                                       .mac_addr = item.value("mac_addr", ""),
                                       .required = item.value("required", false),
                                       .settings = ""});
  }
  return adapters;
}

// The profile's name is required. Memory and processors start from the struct defaults, and an
// io_slots entry needs a drc_index and is required unless it says otherwise.
PartitionProfile ReadProfile(const Json& in, const std::string& lpar_env) {
  PartitionProfile profile;
  profile.name = in.at("name").get<std::string>();
  profile.memory = PartitionReaderReadMemory(in.value("memory", Json::object()), profile.memory);
  profile.processors =
      PartitionReaderReadProcessors(in.value("processors", Json::object()), profile.processors);
  for (const Json& slot : in.value("io_slots", Json::array())) {
    profile.io_slots.push_back({.drc_index = slot.at("drc_index").get<std::string>(),
                                .required = slot.value("required", true)});
  }
  // A Virtual I/O Server serves many clients and needs many more slots.
  profile.max_virtual_slots = in.value("max_virtual_slots", lpar_env == "vioserver" ? 200 : 10);
  profile.adapters = PartitionReaderReadAdapters(in.value("virtual_adapters", Json::object()));
  profile.boot_mode = in.value("boot_mode", profile.boot_mode);
  profile.conn_monitoring = in.value("conn_monitoring", profile.conn_monitoring);
  profile.auto_start = in.value("auto_start", profile.auto_start);
  profile.lpar_proc_compat_mode = in.value("lpar_proc_compat_mode", profile.lpar_proc_compat_mode);
  return profile;
}

// A Virtual I/O Server's physical FC ports: names, or objects with a name and a location
// code. Without one, a port is placed on the first physical slot the server owns.
std::vector<FcPort> ReadFcPorts(const Json& in, const ManagedSystem& system, int lpar_id) {
  std::string adapter_location;
  // Takes the drc_name of the first system I/O slot assigned to this partition, in system order.
  for (const IoSlot& slot : system.io_slots) {
    if (slot.assigned_to && slot.assigned_to->id == lpar_id) {
      adapter_location = slot.drc_name;
      break;
    }
  }
  std::vector<FcPort> ports;
  for (const Json& item : in.value("fc_ports", Json::array())) {
    FcPort port;
    port.name = item.is_string() ? item.get<std::string>() : item.at("name").get<std::string>();
    // Ports are numbered by their position in the list. Example: under location L, the first and
    // second ports become L-T1 and L-T2. When the server owns no slot, a string entry gets an
    // empty location code.
    const std::string placed =
        adapter_location.empty() ? std::string()
                                 : fmt::format("{}-T{}", adapter_location, ports.size() + 1);
    port.loc_code = item.is_string() ? placed : item.value("loc_code", placed);
    ports.push_back(std::move(port));
  }
  return ports;
}

// The devices a running Virtual I/O Server configured at boot, and the FC ports the file
// maps its vfchosts to ("npiv_mappings": [{"slot": 21, "fc_port": "fcs0"}]).
std::expected<void, std::string> ReadViosDevices(const Json& in, Partition& partition) {
  // vios_devices is still empty here, so only an active Virtual I/O Server gets devices. For any
  // other partition, every npiv_mappings entry fails the device lookup below.
  if (partition.IsVirtualIoServer() && partition.IsActive()) ConfigureViosDevices(partition);
  for (const Json& item : in.value("npiv_mappings", Json::array())) {
    const int slot = item.at("slot").get<int>();
    const std::string port = item.at("fc_port").get<std::string>();
    const auto device = std::ranges::find(partition.vios_devices, slot, &ViosDevice::slot);
    const bool fc_server = std::ranges::any_of(partition.adapters.fc, [&](const auto& adapter) {
      return adapter.slot == slot && adapter.adapter_type == "server";
    });
    // A vhost slot also has a device, so the slot must also hold a Fibre Channel server adapter.
    if (device == partition.vios_devices.end() || !fc_server) {
      return std::unexpected(fmt::format(
          "npiv_mappings: slot {} holds no configured Fibre Channel server adapter", slot));
    }
    // fc_ports has to be read before this function runs, since mapped ports are looked up there.
    if (std::ranges::find(partition.fc_ports, port, &FcPort::name) == partition.fc_ports.end()) {
      return std::unexpected(fmt::format("npiv_mappings: there is no FC port {}", port));
    }
    device->mapped_port = port;
  }
  return {};
}

std::expected<Partition, std::string> ReadPartition(const Json& in, const ManagedSystem& system) {
  // name and lpar_id are required. Profiles are read before the defaults because default_profile
  // falls back to the first profile's name, which is empty when there are no profiles.
  Partition partition;
  partition.name = in.at("name").get<std::string>();
  partition.id = in.at("lpar_id").get<int>();
  partition.lpar_env = in.value("lpar_env", partition.lpar_env);
  partition.state = in.value("state", partition.state);
  for (const Json& item : in.value("profiles", Json::array())) {
    partition.profiles.push_back(ReadProfile(item, partition.lpar_env));
  }
  const std::string first_profile =
      partition.profiles.empty() ? std::string() : partition.profiles.front().name;
  partition.default_profile = in.value("default_profile", first_profile);
  // IsActive reads the state set above, so only an active partition defaults curr_profile to its
  // default profile.
  partition.curr_profile =
      in.value("curr_profile", partition.IsActive() ? partition.default_profile : "");

  // What runs now follows the profile it was activated with, unless the file says more.
  const std::string& base_name =
      partition.curr_profile.empty() ? partition.default_profile : partition.curr_profile;
  // When no profile has the base name, a bare profile stands in with the slot limit for the
  // lpar_env and the two default serial adapters. Without them, such a partition would have no
  // serial adapters.
  PartitionProfile base;
  base.max_virtual_slots = partition.lpar_env == "vioserver" ? 200 : 10;
  base.adapters.serial = DefaultSerialAdapters();
  if (const PartitionProfile* profile = partition.FindProfile(base_name)) base = *profile;
  const Json current = in.value("current", Json::object());
  partition.processors =
      PartitionReaderReadProcessors(current.value("processors", Json::object()), base.processors);
  partition.memory =
      PartitionReaderReadMemory(current.value("memory", Json::object()), base.memory);
  partition.max_virtual_slots = in.value("max_virtual_slots", base.max_virtual_slots);
  // A top-level virtual_adapters key replaces the whole set rather than merging with the profile's
  // adapters.
  partition.adapters = in.contains("virtual_adapters")
                           ? PartitionReaderReadAdapters(in.at("virtual_adapters"))
                           : base.adapters;
  // Only the current adapters get hypervisor MACs; these are copies, so the profiles' adapters
  // keep their empty MACs.
  for (VirtualEthernet& adapter : partition.adapters.eth) {
    if (adapter.mac_addr.empty()) {
      adapter.mac_addr = HypervisorMac(system.virtual_io.mac_prefix, partition.id, adapter.slot);
    }
  }
  for (VirtualNic& adapter : partition.adapters.vnic) {
    if (adapter.mac_addr.empty()) {
      adapter.mac_addr = HypervisorMac(system.virtual_io.mac_prefix, partition.id, adapter.slot);
    }
  }
  partition.boot_mode = in.value("boot_mode", base.boot_mode);

  partition.os_version = in.value("os_version", partition.os_version);
  partition.rmc_ipaddr = in.value("rmc_ipaddr", "");
  // Example: "Running" with no rmc_ipaddr defaults to "inactive"; any other state also gives
  // "inactive" unless rmc_state is given.
  const bool rmc_up = partition.state == "Running" && !partition.rmc_ipaddr.empty();
  partition.rmc_state = in.value("rmc_state", rmc_up ? "active" : "inactive");
  partition.logical_serial_num =
      in.value("logical_serial_num", LogicalSerial(system.serial_num, partition.id));
  partition.keylock = in.value("keylock", partition.keylock);
  partition.work_group_id = in.value("work_group_id", partition.work_group_id);
  partition.sync_curr_profile = in.value("sync_curr_profile", partition.sync_curr_profile);
  partition.curr_lpar_proc_compat_mode =
      in.value("curr_lpar_proc_compat_mode", partition.curr_lpar_proc_compat_mode);
  // The desired compatibility mode always comes from the base profile, never from the partition's
  // own JSON.
  partition.desired_lpar_proc_compat_mode = base.lpar_proc_compat_mode;
  // This has to come before ReadViosDevices, which checks mapped ports against fc_ports.
  partition.fc_ports = ReadFcPorts(in, system, partition.id);
  if (auto devices = ReadViosDevices(in, partition); !devices) {
    return std::unexpected(fmt::format("managed system {}: partition {}: {}", system.name,
                                       partition.name, devices.error()));
  }
  return partition;
}

// Returns the first match; duplicate IDs or names are rejected only later, by
// CheckPartitionReferences.
const Partition* PartitionReaderFindById(const std::vector<Partition>& partitions, int id) {
  const auto found = std::ranges::find(partitions, id, &Partition::id);
  return found == partitions.end() ? nullptr : &*found;
}

const Partition* PartitionReaderFindByName(const std::vector<Partition>& partitions,
                                           const std::string& name) {
  const auto found = std::ranges::find(partitions, name, &Partition::name);
  return found == partitions.end() ? nullptr : &*found;
}

// Completes a SCSI or Fibre Channel adapter's partner from the ID or the name the file gave.
std::expected<void, std::string> ResolveRemote(VirtualStorageAdapter& adapter,
                                               const std::vector<Partition>& partitions) {
  // An ID takes precedence over a name. When both are given, the name is kept as written. A server
  // adapter with neither stays open to any partition; a client adapter with neither is an error.
  if (adapter.remote_lpar_id) {
    const Partition* remote = PartitionReaderFindById(partitions, *adapter.remote_lpar_id);
    if (remote == nullptr) {
      return std::unexpected(
          fmt::format("slot {} names partition ID {}, which does not exist", adapter.slot,
                      *adapter.remote_lpar_id));
    }
    if (adapter.remote_lpar_name.empty()) adapter.remote_lpar_name = remote->name;
  } else if (!adapter.remote_lpar_name.empty()) {
    const Partition* remote = PartitionReaderFindByName(partitions, adapter.remote_lpar_name);
    if (remote == nullptr) {
      return std::unexpected(fmt::format("slot {} names partition {}, which does not exist",
                                         adapter.slot, adapter.remote_lpar_name));
    }
    adapter.remote_lpar_id = remote->id;
  } else if (adapter.adapter_type == "client") {
    return std::unexpected(fmt::format("client adapter in slot {} names no partition",
                                       adapter.slot));
  }
  return {};
}

std::expected<void, std::string> ResolveRemotes(VirtualAdapters& adapters,
                                                const std::vector<Partition>& partitions) {
  // SCSI adapters are resolved before Fibre Channel ones, and the first failure ends the loop.
  for (auto* list : {&adapters.scsi, &adapters.fc}) {
    for (VirtualStorageAdapter& adapter : *list) {
      if (auto resolved = ResolveRemote(adapter, partitions); !resolved) return resolved;
    }
  }
  return {};
}

std::expected<void, std::string> CheckOwner(const ManagedSystem& system, const PartitionRef& ref,
                                            std::string_view what) {
  const Partition* owner = PartitionReaderFindById(system.partitions, ref.id);
  // The ID must exist, and the partition with that ID must carry the referenced name.
  if (owner == nullptr || owner->name != ref.name) {
    return std::unexpected(fmt::format("managed system {}: {} names partition {} (ID {}), "
                                       "which does not exist",
                                       system.name, what, ref.name, ref.id));
  }
  return {};
}

std::expected<void, std::string> CheckUniqueSlots(const VirtualAdapters& adapters) {
  const std::vector<int> slots = adapters.UsedSlots();
  // This relies on UsedSlots being sorted. Example: {0,1,3,3} reports slot 3.
  const auto twice = std::ranges::adjacent_find(slots);
  if (twice != slots.end()) return std::unexpected(fmt::format("slot {} is used twice", *twice));
  return {};
}

}  // namespace

std::expected<std::vector<Partition>, std::string> ReadPartitions(const Json& system_json,
                                                                  const ManagedSystem& system) {
  std::vector<Partition> partitions;
  // The first partition that fails to read aborts the whole read.
  for (const Json& item : system_json.value("partitions", Json::array())) {
    auto partition = ReadPartition(item, system);
    if (!partition) return std::unexpected(partition.error());
    partitions.push_back(std::move(*partition));
  }
  // Partners can be named before they are read, so they are resolved once all are known.
  for (Partition& partition : partitions) {
    const auto fail = [&](const std::string& reason) {
      return std::unexpected(fmt::format("managed system {}: partition {}: {}", system.name,
                                         partition.name, reason));
    };
    // Partners are looked up in this local vector, not in system.partitions, which this function
    // does not read.
    if (auto resolved = ResolveRemotes(partition.adapters, partitions); !resolved) {
      return fail(resolved.error());
    }
    for (PartitionProfile& profile : partition.profiles) {
      if (auto resolved = ResolveRemotes(profile.adapters, partitions); !resolved) {
        return fail(fmt::format("profile {}: {}", profile.name, resolved.error()));
      }
    }
    // The default profile asks for the physical slots the partition owns, unless it says.
    PartitionProfile* default_profile = nullptr;
    // The loop does not stop at a match, so with duplicate profile names the last one is used.
    for (PartitionProfile& profile : partition.profiles) {
      if (profile.name == partition.default_profile) default_profile = &profile;
    }
    // Slots are added only when the default profile lists none. They are copied in system order,
    // each required and matched by drc_index.
    if (default_profile != nullptr && default_profile->io_slots.empty()) {
      for (const IoSlot& slot : system.io_slots) {
        if (slot.assigned_to && slot.assigned_to->id == partition.id) {
          default_profile->io_slots.push_back({.drc_index = slot.drc_index, .required = true});
        }
      }
    }
  }
  return partitions;
}

std::expected<void, std::string> CheckPartitionReferences(const ManagedSystem& system) {
  // With no partitions, the function returns at once, so I/O slot owners and the service partition
  // are not checked at all.
  if (system.partitions.empty()) return {};
  std::set<int> ids;
  std::set<std::string> names;
  for (const Partition& partition : system.partitions) {
    const auto fail = [&](const std::string& reason) {
      return std::unexpected(fmt::format("managed system {}: partition {}: {}", system.name,
                                         partition.name, reason));
    };
    // Checks run in file order and report the first failure. The sets catch an ID or name already
    // seen.
    if (partition.id < 1) return fail("lpar_id must be 1 or more");
    if (!ids.insert(partition.id).second) return fail("lpar_id is used twice");
    if (!names.insert(partition.name).second) return fail("the name is used twice");
    if (auto unique = CheckUniqueSlots(partition.adapters); !unique) return fail(unique.error());
    for (const PartitionProfile& profile : partition.profiles) {
      if (auto unique = CheckUniqueSlots(profile.adapters); !unique) {
        return fail(fmt::format("profile {}: {}", profile.name, unique.error()));
      }
      // Each requested slot must match a system I/O slot's drc_index; ownership of that slot is
      // not checked here.
      for (const ProfileIoSlot& wanted : profile.io_slots) {
        const bool exists = std::ranges::any_of(system.io_slots, [&](const IoSlot& slot) {
          return slot.drc_index == wanted.drc_index;
        });
        if (!exists) {
          return fail(fmt::format("profile {}: the system has no I/O slot {}", profile.name,
                                  wanted.drc_index));
        }
      }
    }
  }
  // Each assigned I/O slot's owner must exist with a matching ID and name.
  for (const IoSlot& slot : system.io_slots) {
    if (!slot.assigned_to) continue;
    if (auto owner = CheckOwner(system, *slot.assigned_to, "I/O slot " + slot.drc_index);
        !owner) {
      return owner;
    }
  }
  if (system.service_partition) {
    return CheckOwner(system, *system.service_partition, "the service partition");
  }
  return {};
}

}  // namespace vantrel::hmcsim

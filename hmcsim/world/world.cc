/*
 * Turns the world JSON into WorldData and wraps it in World, the one store every command shares.
 * Reading fills what a world file leaves out from other fields or from the structs' defaults:
 * available processing units and memory, a slot's location parts, the default switch and the
 * capability list. Any JSON exception during reading becomes an error string instead of escaping.
 * World keeps the data under one mutex and settles due partition states and migrations before it
 * hands out a copy or runs a change. Changes run on a copy that replaces the stored data only when
 * the change succeeds.
 */
#include "hmcsim/world/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "hmcsim/world/console_reader.h"
#include "hmcsim/world/firmware_reader.h"
#include "hmcsim/migrations/migrations.h"
#include "hmcsim/migrations/mobility_reader.h"
#include "hmcsim/world/partition_reader.h"

namespace vantrel::hmcsim {

// Example: "2024-05-01T10:00:00Z" fills year 2024, month 5, day 1, 10:00:00 and the 'Z'. Those
// become tm_year 124 and tm_mon 4 below, and timegm reads them as UTC without looking at the local
// zone.
std::expected<std::chrono::system_clock::time_point, std::string> ParseUtcTime(
    const std::string& text) {
  // Zeroed so that fields sscanf never writes, such as tm_isdst, hold no garbage.
  std::tm parts{};
  char zulu = 0;
  const int read = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &parts.tm_year,
                               &parts.tm_mon, &parts.tm_mday, &parts.tm_hour, &parts.tm_min,
                               &parts.tm_sec, &zulu);
  // A short or differently shaped text stops sscanf early. "2024-05-01T10:00:00" without the zone
  // reads 6 fields and is refused.
  if (read != 7 || zulu != 'Z') {
    return std::unexpected(fmt::format("time \"{}\" is not of the form 2024-05-01T10:00:00Z", text));
  }
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  return std::chrono::system_clock::from_time_t(timegm(&parts));
}

namespace {

using Json = nlohmann::json;

// An absent key gives an empty list. A present value that is not an array of strings throws a JSON
// exception, which ParseWorld turns into its error.
std::vector<std::string> StringList(const Json& object, const char* key) {
  if (!object.contains(key)) return {};
  return object.at(key).get<std::vector<std::string>>();
}

// hostname, serial_num, type_model and the version's version, release, build_level and
// base_version are required; at() throws without them. The fixes stay empty here, and the clock's
// fixed_time is left unset; ParseWorld reads both.
ConsoleInfo ReadConsole(const Json& in) {
  ConsoleInfo console;
  console.hostname = in.at("hostname").get<std::string>();
  console.domain = in.value("domain", "");
  for (const Json& item : in.value("interfaces", Json::array())) {
    console.interfaces.push_back({.name = item.at("name").get<std::string>(),
                                  .ipaddr = item.value("ipaddr", ""),
                                  .netmask = item.value("netmask", ""),
                                  .lpar_communication = item.value("lpar_communication", false)});
  }
  console.gateway = in.value("gateway", "");
  console.nameservers = StringList(in, "nameservers");
  console.domain_suffixes = StringList(in, "domain_suffixes");
  console.serial_num = in.at("serial_num").get<std::string>();
  console.type_model = in.at("type_model").get<std::string>();

  const Json& version = in.at("version");
  console.version = {.version = version.at("version").get<std::string>(),
                     .release = version.at("release").get<std::string>(),
                     .service_pack = version.value("service_pack", ""),
                     .build_level = version.at("build_level").get<std::string>(),
                     .base_version = version.at("base_version").get<std::string>(),
                     .fixes = {}};

  // Without a clock object the ConsoleClock defaults stay. zone_name is never read here.
  if (in.contains("clock")) {
    const Json& clock = in.at("clock");
    console.clock.time_zone = clock.value("time_zone", "UTC");
    console.clock.utc_offset_minutes = clock.value("utc_offset_minutes", 0);
  }
  console.uptime_seconds = in.value("uptime_seconds", 0.0);
  // The default idle time grows at the same 1.9 rate IdleSeconds uses. An uptime of 1000 s with no
  // idle_seconds gives 1900 s.
  console.idle_seconds = in.value("idle_seconds", console.uptime_seconds * 1.9);
  return console;
}

// Processing units are hundredths on a real system; rounding keeps 0.1 + 0.2 printable.
double ProcessingUnits(const Json& object, const char* key, double fallback) {
  // Example: 0.1 + 0.2 is 0.30000000000000004. Times 100 and rounded it is 30, so 0.3 is stored.
  return std::round(object.value(key, fallback) * 100.0) / 100.0;
}

// Each figure defaults to the one read just before it, so the order of these steps matters.
// installed_units 16 with nothing else gives configurable 16 and available 16. Without
// installed_units all three are 0.
SystemProcessors WorldReadProcessors(const Json& in) {
  SystemProcessors processors;
  processors.installed_units = ProcessingUnits(in, "installed_units", 0);
  processors.configurable_units =
      ProcessingUnits(in, "configurable_units", processors.installed_units);
  processors.available_units =
      ProcessingUnits(in, "available_units", processors.configurable_units);
  processors.min_units_per_virtual_proc =
      ProcessingUnits(in, "min_units_per_virtual_proc", processors.min_units_per_virtual_proc);
  processors.max_virtual_procs_per_lpar =
      in.value("max_virtual_procs_per_lpar", processors.max_virtual_procs_per_lpar);
  processors.max_shared_proc_pools =
      in.value("max_shared_proc_pools", processors.max_shared_proc_pools);
  return processors;
}

// available_mb defaults to what is configurable minus the firmware's share. With installed 262144
// and firmware 8192, configurable is 262144 and available is 253952.
SystemMemory WorldReadMemory(const Json& in) {
  SystemMemory memory;
  memory.installed_mb = in.value("installed_mb", std::int64_t{0});
  memory.configurable_mb = in.value("configurable_mb", memory.installed_mb);
  memory.firmware_mb = in.value("firmware_mb", std::int64_t{0});
  memory.available_mb = in.value("available_mb", memory.configurable_mb - memory.firmware_mb);
  memory.region_size_mb = in.value("region_size_mb", memory.region_size_mb);
  memory.huge_page_size_mb = in.value("huge_page_size_mb", memory.huge_page_size_mb);
  memory.max_mem_pools = in.value("max_mem_pools", memory.max_mem_pools);
  memory.default_hpt_ratio = in.value("default_hpt_ratio", memory.default_hpt_ratio);
  // A given list replaces all the default ratios. It is not merged with them.
  if (in.contains("possible_hpt_ratios")) {
    memory.possible_hpt_ratios = StringList(in, "possible_hpt_ratios");
  }
  return memory;
}

// The ID key alone decides whether there is a reference. With the ID present the name key is
// required, and at() throws without it. A name without an ID gives no reference.
std::optional<PartitionRef> ReadPartitionRef(const Json& in, const char* id_key,
                                             const char* name_key) {
  if (!in.contains(id_key)) return std::nullopt;
  return PartitionRef{.id = in.at(id_key).get<int>(), .name = in.at(name_key).get<std::string>()};
}

IoSlot ReadSlot(const Json& in) {
  IoSlot slot;
  slot.drc_index = in.at("drc_index").get<std::string>();
  slot.drc_name = in.at("drc_name").get<std::string>();
  // A slot's location code is its unit's code, the planar and the slot's place on it
  // (U78D2.001.WZS0A1B-P1-C2); the console also prints the first and the last part alone.
  const std::size_t unit_end = slot.drc_name.find('-');
  const std::size_t place_start = slot.drc_name.rfind('-');
  // Without any '-' in the name, find gives npos and the unit part is the whole name.
  slot.unit_phys_loc = in.value("unit_phys_loc", slot.drc_name.substr(0, unit_end));
  // Without any '-' the place is empty and is not the whole name.
  slot.phys_loc = in.value("phys_loc", place_start == std::string::npos
                                           ? std::string()
                                           : slot.drc_name.substr(place_start + 1));
  slot.bus_id = in.value("bus_id", 0);
  slot.description = in.value("description", "Empty slot");
  slot.feature_codes = StringList(in, "feature_codes");
  // The owner is read as written. CheckPartitionReferences later requires that its ID and name
  // match one of the system's partitions.
  slot.assigned_to = ReadPartitionRef(in, "lpar_id", "lpar_name");
  slot.pci_vendor_id = in.value("pci_vendor_id", slot.pci_vendor_id);
  slot.pci_device_id = in.value("pci_device_id", slot.pci_device_id);
  slot.pci_subs_vendor_id = in.value("pci_subs_vendor_id", slot.pci_subs_vendor_id);
  slot.pci_subs_device_id = in.value("pci_subs_device_id", slot.pci_subs_device_id);
  slot.pci_class = in.value("pci_class", slot.pci_class);
  slot.pci_revision_id = in.value("pci_revision_id", slot.pci_revision_id);
  return slot;
}

// Every system has the default switch ETHERNET0; a world file lists it only to change it.
std::vector<VirtualSwitch> ReadVirtualSwitches(const Json& system) {
  std::vector<VirtualSwitch> switches;
  for (const Json& item : system.value("virtual_switches", Json::array())) {
    VirtualSwitch virtual_switch{.name = item.at("name").get<std::string>(),
                                 .vlan_ids = item.value("vlan_ids", std::vector<int>{}),
                                 .is_default = false};
    // A listed ETHERNET0 becomes the default and keeps the file's VLANs and its place in the list.
    virtual_switch.is_default = virtual_switch.name == "ETHERNET0";
    switches.push_back(std::move(virtual_switch));
  }
  const bool has_default = std::ranges::any_of(
      switches, [](const VirtualSwitch& s) { return s.is_default; });
  // Only when ETHERNET0 is not listed is it added, first in the list and with VLAN 1 alone.
  if (!has_default) {
    switches.insert(switches.begin(),
                    VirtualSwitch{.name = "ETHERNET0", .vlan_ids = {1}, .is_default = true});
  }
  return switches;
}

// The order of steps matters. ReadPartitions needs the identity, the virtual I/O settings and the
// slots already in `system`. Mobility is read into the partitions once they exist. References are
// checked last, when slots, service partition and partitions are all in place. JSON exceptions
// pass up to ParseWorld.
std::expected<ManagedSystem, std::string> ReadManagedSystem(const Json& in) {
  ManagedSystem system;
  system.name = in.at("name").get<std::string>();
  system.type_model = in.at("type_model").get<std::string>();
  system.serial_num = in.at("serial_num").get<std::string>();
  system.ipaddr = in.value("ipaddr", "");
  // Older world files call it secondary_ipaddr.
  system.ipaddr_secondary = in.value("ipaddr_secondary", in.value("secondary_ipaddr", ""));
  system.state = in.value("state", system.state);
  system.detailed_state = in.value("detailed_state", system.detailed_state);
  system.power_off_policy = in.value("power_off_policy", system.power_off_policy);
  system.max_lpars = in.value("max_lpars", system.max_lpars);
  system.service_partition =
      ReadPartitionRef(in, "service_lpar_id", "service_lpar_name");
  // The list starts from the defaults, so it keeps the console's order. The file's entries only
  // replace values, and a name outside the defaults refuses the whole system.
  system.capabilities = DefaultCapabilities();
  const Json capabilities = in.value("capabilities", Json::object());
  for (const auto& [name, value] : capabilities.items()) {
    auto known = std::ranges::find(system.capabilities, name,
                                   &std::pair<std::string, std::string>::first);
    if (known == system.capabilities.end()) {
      return std::unexpected(
          fmt::format("managed system {}: unknown capability {}", system.name, name));
    }
    // A number is stored as its decimal text: 0 becomes "0".
    known->second = value.is_string() ? value.get<std::string>() : std::to_string(value.get<int>());
  }
  // A missing section reads as an empty object, so every figure takes its default.
  system.processors = WorldReadProcessors(in.value("processors", Json::object()));
  system.memory = WorldReadMemory(in.value("memory", Json::object()));
  const Json virtual_io = in.value("virtual_io", Json::object());
  system.virtual_io.mac_prefix = virtual_io.value("mac_prefix", "");
  system.virtual_io.max_vlans_per_port =
      virtual_io.value("max_vlans_per_port", system.virtual_io.max_vlans_per_port);
  for (const Json& slot : in.value("io_slots", Json::array())) {
    system.io_slots.push_back(ReadSlot(slot));
  }
  system.virtual_switches = ReadVirtualSwitches(in);
  system.firmware = ReadSystemFirmware(in);
  auto partitions = ReadPartitions(in, system);
  if (!partitions) return std::unexpected(partitions.error());
  system.partitions = std::move(*partitions);
  ReadPartitionMobility(in, system);
  if (auto checked = CheckPartitionReferences(system); !checked) {
    return std::unexpected(checked.error());
  }
  return system;
}

// The system that `-m` names in `systems`, or null. Names win over the MTMS form, as on
// the console, where the MTMS form exists for systems whose names clash.
template <typename Systems>
auto FindSystem(Systems& systems, std::string_view name) -> decltype(&systems.front()) {
  // All names are tried before any MTMS form. A system whose name equals another's MTMS text is
  // therefore found by name.
  for (auto& system : systems) {
    if (system.name == name) return &system;
  }
  for (auto& system : systems) {
    if (system.Mtms() == name) return &system;
  }
  return nullptr;
}

}  // namespace

// Built once, on first use; C++ makes that first initialization thread-safe. Callers get a
// reference to the one list.
const std::vector<std::pair<std::string, std::string>>& DefaultCapabilities() {
  static const std::vector<std::pair<std::string, std::string>> kCapabilities = {
      {"active_lpar_mobility_capable", "1"},
      {"inactive_lpar_mobility_capable", "1"},
      {"active_lpar_share_idle_procs_capable", "1"},
      {"active_mem_expansion_capable", "1"},
      {"hardware_active_mem_expansion_capable", "1"},
      {"active_mem_sharing_capable", "1"},
      {"addr_broadcast_perf_policy_capable", "0"},
      {"bsr_capable", "0"},
      {"cod_mem_capable", "1"},
      {"cod_proc_capable", "1"},
      {"dynamic_platform_optimization_capable", "1"},
      {"electronic_err_reporting_capable", "1"},
      {"firmware_power_saver_capable", "1"},
      {"hardware_power_saver_capable", "1"},
      {"hardware_discovery_capable", "0"},
      {"hca_capable", "0"},
      {"huge_page_mem_capable", "1"},
      {"lhea_capable", "0"},
      {"lpar_avail_priority_capable", "1"},
      {"lpar_proc_compat_mode_capable", "1"},
      {"lpar_remote_restart_capable", "1"},
      {"powervm_lpar_remote_restart_capable", "1"},
      {"lpar_suspend_capable", "1"},
      {"micro_lpar_capable", "1"},
      {"os400_capable", "1"},
      {"5250_application_capable", "0"},
      {"redundant_err_path_reporting_capable", "0"},
      {"shared_eth_failover_capable", "1"},
      {"sni_msg_passing_capable", "0"},
      {"sp_failover_capable", "0"},
      {"vet_activation_capable", "1"},
      {"virtual_fc_capable", "1"},
      {"virtual_io_server_capable", "1"},
      {"virtual_switch_capable", "1"},
      {"vsn_phase2_capable", "1"},
      {"vsi_on_veth_capable", "1"},
  };
  return kCapabilities;
}

// A linear scan that returns the first entry with the wanted name.
std::optional<std::string> ManagedSystem::Capability(std::string_view wanted) const {
  for (const auto& [capability, value] : capabilities) {
    if (capability == wanted) return value;
  }
  return std::nullopt;
}

// Parse errors, missing required keys and wrong types all end up in the catch below with a "world:
// " prefix. The first system that fails stops the whole read.
std::expected<WorldData, std::string> ParseWorld(std::string_view json_text) {
  try {
    const Json root = Json::parse(json_text);
    WorldData world;
    world.console = ReadConsole(root.at("console"));
    // Read apart from ReadConsole so that its error carries the console.version.fixes path.
    auto fixes = ReadFixes(root.at("console").at("version"));
    if (!fixes) return std::unexpected("world: console.version.fixes: " + fixes.error());
    world.console.version.fixes = std::move(*fixes);
    ReadConsoleAdministration(root.at("console"), world.console);
    if (const Json& console = root.at("console");
        console.contains("clock") && console.at("clock").contains("fixed_time")) {
      auto fixed = ParseUtcTime(console.at("clock").at("fixed_time").get<std::string>());
      if (!fixed) return std::unexpected("world: console.clock.fixed_time: " + fixed.error());
      world.console.clock.fixed_time = *fixed;
    }
    // Without managed_systems the world has no systems.
    for (const Json& item : root.value("managed_systems", Json::array())) {
      auto system = ReadManagedSystem(item);
      if (!system) return std::unexpected("world: " + system.error());
      world.managed_systems.push_back(std::move(*system));
    }
    // Systems of other consoles are read with the same ReadManagedSystem, so they get the same
    // defaults and checks.
    auto remote_consoles = ReadRemoteConsoles(root, ReadManagedSystem);
    if (!remote_consoles) return std::unexpected("world: " + remote_consoles.error());
    world.remote_consoles = std::move(*remote_consoles);
    world.migrations.planned_failures = ReadPlannedFailures(root);
    return world;
  } catch (const Json::exception& error) {
    return std::unexpected(fmt::format("world: {}", error.what()));
  }
}

// loaded_at_ marks when the world started serving and is the start of SecondsServed.
World::World(WorldData data, StateDurations durations)
    : data_(std::move(data)),
      durations_(durations),
      loaded_at_(std::chrono::steady_clock::now()) {}

// One `now` is used for every system and for the migrations, so all are settled to the same
// instant. The method is const because data_ is mutable.
void World::SettleLocked() const {
  const auto now = std::chrono::steady_clock::now();
  for (ManagedSystem& system : data_.managed_systems) SettleStates(system, now);
  SettleMigrations(data_, now);
}

// It reads only console data, and unlike the other readers it does not settle first.
ConsoleInfo World::Console() const {
  const std::scoped_lock lock(mutex_);
  return data_.console;
}

std::vector<ManagedSystem> World::ManagedSystems() const {
  const std::scoped_lock lock(mutex_);
  SettleLocked();
  return data_.managed_systems;
}

std::optional<ManagedSystem> World::FindManagedSystem(std::string_view name) const {
  const std::scoped_lock lock(mutex_);
  SettleLocked();
  // The pointer points into data_ and is copied out before the lock is released.
  const ManagedSystem* system = FindSystem(data_.managed_systems, name);
  if (system == nullptr) return std::nullopt;
  return *system;
}

std::expected<void, World::ChangeRefused> World::ChangeManagedSystem(std::string_view name,
                                                                     const SystemChange& change) {
  const std::scoped_lock lock(mutex_);
  SettleLocked();
  ManagedSystem* system = FindSystem(data_.managed_systems, name);
  // An unknown name is told apart from a refusal, whose message comes from the change itself.
  if (system == nullptr) return std::unexpected(ChangeRefused{.no_such_system = true, .message = ""});
  // The change works on a copy, so a refused change leaves nothing half done.
  ManagedSystem changed = *system;
  if (auto done = change(changed); !done) {
    return std::unexpected(ChangeRefused{.no_such_system = false, .message = done.error()});
  }
  *system = std::move(changed);
  return {};
}

std::expected<void, std::string> World::ChangeWorld(const WorldChange& change) {
  const std::scoped_lock lock(mutex_);
  SettleLocked();
  // As for one system: the change works on a copy, so a refusal leaves nothing half done.
  WorldData changed = data_;
  // The change's own error is returned unchanged, and data_ is left as it was.
  if (auto done = change(changed); !done) return done;
  data_ = std::move(changed);
  return {};
}

WorldData World::Snapshot() const {
  const std::scoped_lock lock(mutex_);
  SettleLocked();
  return data_;
}

// Partitions are resolved to keys under the data lock, and that lock is released before busy_ is
// asked, so marking never holds both. A named ID wins over a name. Partitions named twice collapse
// into one key. Unlike the readers, this does not settle states first.
std::expected<BusyMark, PartitionBusy> World::MarkBusy(
    const std::vector<NamedPartition>& partitions) {
  std::set<PartitionKey> keys;
  std::map<PartitionKey, std::string> names;
  {
    const std::scoped_lock lock(mutex_);
    for (const NamedPartition& named : partitions) {
      const ManagedSystem* system = FindSystem(data_.managed_systems, named.system);
      if (system == nullptr) continue;
      const auto& all = system->partitions;
      const auto found =
          named.id ? std::ranges::find(all, *named.id, &Partition::id)
                   : std::ranges::find(all, named.name.value_or(""), &Partition::name);
      if (found == all.end()) continue;
      // The key uses the system's own name even when -m gave the MTMS form, so both forms mark the
      // same partition.
      PartitionKey key{.system = system->name, .lpar_id = found->id};
      names.insert_or_assign(key, found->name);
      keys.insert(std::move(key));
    }
  }
  auto mark = busy_.TryMark(std::move(keys));
  // The refused key is looked up in `names` so the error reports the partition's name.
  if (!mark) return std::unexpected(PartitionBusy{.partition_name = names.at(mark.error())});
  return std::move(*mark);
}

std::chrono::system_clock::time_point World::Now() const {
  const std::scoped_lock lock(mutex_);
  // With a fixed time set, Now never moves.
  return data_.console.clock.fixed_time.value_or(std::chrono::system_clock::now());
}

// It reads data_ without locking, so callers must hold mutex_; both callers take it first. Under a
// fixed time it returns 0, which freezes uptime and idle time too.
double World::SecondsServed() const {
  if (data_.console.clock.fixed_time) return 0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - loaded_at_).count();
}

double World::UptimeSeconds() const {
  const std::scoped_lock lock(mutex_);
  // Example: a loaded uptime of 1000 s after 10 s of serving gives 1010.
  return data_.console.uptime_seconds + SecondsServed();
}

double World::IdleSeconds() const {
  const std::scoped_lock lock(mutex_);
  // A mostly idle two-processor console gains almost two idle seconds per second.
  return data_.console.idle_seconds + 1.9 * SecondsServed();
}

}  // namespace vantrel::hmcsim

#ifndef VANTREL_HMCSIM_WORLD_WORLD_H_
#define VANTREL_HMCSIM_WORLD_WORLD_H_

// What the simulated console knows: the console itself and the systems it manages.
// Loaded once from JSON; afterwards only commands change it, under the world's lock.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hmcsim/migrations/migration_records.h"
#include "hmcsim/world/busy_partitions.h"
#include "hmcsim/world/partition.h"
#include "hmcsim/world/partition_states.h"
#include "hmcsim/world/system_firmware.h"

namespace vantrel::hmcsim {

// One network interface of the console.
struct NetworkInterface {
  std::string name;  // eth0, eth1, ...
  std::string ipaddr;
  std::string netmask;
  bool lpar_communication = false;  // the interface the partitions' RMC talks to
};

// One fix installed on the console: a line of lshmc -V and a record of lshmcfs.
struct ConsoleFix {
  std::string label;        // "MF70432"
  std::string description;  // "HMC V10R3 M1050", "iFix for HMC V10R3 M1050"
  // Between label and description in lshmc -V: " - " on current consoles, ": " on older
  // ones ("MH01454: Required fix ..."), nothing for a line without a label.
  std::string separator = " - ";
  std::string type;  // "iFix" or "ServicePack"
  std::optional<std::chrono::system_clock::time_point> installed;
  std::vector<std::string> prereqs;  // labels of the fixes it needs
};

// The console's software level as lshmc -V reports it.
struct ConsoleVersion {
  std::string version;
  std::string release;
  std::string service_pack;
  std::string build_level;
  std::string base_version;
  std::vector<ConsoleFix> fixes;  // in installation order
};

// How the console tells time. A fixed time freezes the clock (and uptime) for tests.
struct ConsoleClock {
  std::string time_zone = "UTC";  // the abbreviation date prints
  std::string zone_name = "UTC";  // the zone the console is set to ("Europe/Warsaw")
  int utc_offset_minutes = 0;
  std::optional<std::chrono::system_clock::time_point> fixed_time;
};

// One user of the console, as lshmcusr lists it.
struct ConsoleUser {
  std::string name;
  std::string taskrole = "hmcviewer";
  std::string resourcerole = "ALL:";
  std::string description;
  std::string authentication_type = "local";
  bool passwd_expires = false;
  int session_timeout_minutes = 0;  // 0: never
  int min_pwdage_days = 0;
  bool remote_access = true;  // may log in over the network (web and ssh)
  bool locked = false;
};

// The console's own identity and settings.
struct ConsoleInfo {
  std::string hostname;
  std::string domain;
  std::vector<NetworkInterface> interfaces;
  std::string gateway;
  std::vector<std::string> nameservers;
  std::vector<std::string> domain_suffixes;
  std::string serial_num;
  std::string type_model;
  ConsoleVersion version;
  ConsoleClock clock;
  double uptime_seconds = 0;
  double idle_seconds = 0;
  std::vector<std::string> ntp_servers;
  bool ntp_enabled = false;
  bool ipv6_enabled = false;
  std::string ipv6_address;
  bool firewall_enabled = true;
  std::string locale = "en_US.UTF-8";  // the console's own, as lshmc -l prints it
  std::vector<ConsoleUser> users;      // the world file's, or hscroot alone
};

// A partition as other objects refer to it (an I/O slot's owner, the service partition).
// It keeps both the id and the name because the console prints both; when the system lists
// its partitions, both must name one of them.
struct PartitionRef {
  int id = 0;
  std::string name;
};

// Processor figures of a whole system, in processing units.
struct SystemProcessors {
  double installed_units = 0;
  double configurable_units = 0;
  double available_units = 0;  // not assigned to any partition
  double min_units_per_virtual_proc = 0.05;
  int max_virtual_procs_per_lpar = 64;
  int max_shared_proc_pools = 64;
};

// Memory figures of a whole system, in MB.
struct SystemMemory {
  std::int64_t installed_mb = 0;
  std::int64_t configurable_mb = 0;
  std::int64_t available_mb = 0;  // not assigned to any partition nor to the firmware
  std::int64_t firmware_mb = 0;   // what the hypervisor itself uses
  std::int64_t region_size_mb = 256;
  std::int64_t huge_page_size_mb = 16384;
  int max_mem_pools = 1;
  std::string default_hpt_ratio = "1:128";
  std::vector<std::string> possible_hpt_ratios = {"1:32", "1:64", "1:128", "1:256", "1:512"};
};

// System-wide virtual I/O settings.
struct SystemVirtualIo {
  std::string mac_prefix;  // the prefix of the virtual Ethernet MACs the system hands out
  int max_vlans_per_port = 20;
};

// One physical I/O slot and what sits in it.
struct IoSlot {
  std::string drc_index;  // hexadecimal DRC index, e.g. 21010002
  std::string drc_name;   // full location code, unit_phys_loc-phys_loc
  std::string unit_phys_loc;
  std::string phys_loc;
  int bus_id = 0;
  std::string description;
  std::vector<std::string> feature_codes;   // empty prints "none"
  std::optional<PartitionRef> assigned_to;  // nullopt: the slot is free
  std::string pci_vendor_id = "FFFF";
  std::string pci_device_id = "FFFF";
  std::string pci_subs_vendor_id = "FFFF";
  std::string pci_subs_device_id = "FFFF";
  std::string pci_class = "FFFF";
  std::string pci_revision_id = "FF";
};

// A virtual Ethernet switch of the hypervisor.
struct VirtualSwitch {
  std::string name;
  std::vector<int> vlan_ids;
  bool is_default = false;  // the switch partitions use unless told otherwise (ETHERNET0)
};

// A managed system (a Power server): identity, state, resources, hypervisor settings and
// its partitions with their profiles.
struct ManagedSystem {
  std::string name;
  std::string type_model;
  std::string serial_num;
  std::string ipaddr;            // the service processor's address
  std::string ipaddr_secondary;  // the second service processor's, if the system has one
  std::string state = "Operating";
  std::string detailed_state = "None";
  int power_off_policy = 1;
  int max_lpars = 40;
  std::optional<PartitionRef> service_partition;
  // Capability flags by name ("active_lpar_mobility_capable" -> "1"); the world file only
  // lists the ones that differ from the defaults.
  std::vector<std::pair<std::string, std::string>> capabilities;

  SystemProcessors processors;
  SystemMemory memory;
  SystemVirtualIo virtual_io;
  std::vector<IoSlot> io_slots;
  std::vector<VirtualSwitch> virtual_switches;
  std::vector<Partition> partitions;  // in the console's listing order
  SystemFirmware firmware;            // what lslic and lsupgdata report

  // "tttt-mmm*sssssss", the second name -m accepts.
  [[nodiscard]] std::string Mtms() const { return type_model + "*" + serial_num; }
  // Powered off or unreachable: most of what the system would report is unavailable.
  [[nodiscard]] bool IsDown() const { return state == "Power Off" || state == "No Connection"; }
  // The capability's value ("0", "1"), or nullopt for a name the system does not have.
  [[nodiscard]] std::optional<std::string> Capability(std::string_view wanted) const;
};

// Another console that manages systems of its own, which partitions can be moved to
// (`migrlpar --ip`). This console cannot list them; a move there needs the other console's
// user and password, or its keys exchanged beforehand (mkauthkeys).
struct RemoteConsole {
  std::string ipaddr;
  std::string user;
  std::string password;
  bool keys_exchanged = false;  // mkauthkeys set up this console's keys for `user` there
  std::vector<ManagedSystem> managed_systems;
};

// The capability flags a system reports, in the console's order, with the values a current
// POWER9 or POWER10 server reports.
[[nodiscard]] const std::vector<std::pair<std::string, std::string>>& DefaultCapabilities();

// The whole simulated estate.
struct WorldData {
  ConsoleInfo console;
  std::vector<ManagedSystem> managed_systems;
  // Other consoles that partitions can be moved to.
  std::vector<RemoteConsole> remote_consoles;
  // Moves of partitions under way and done (see hmcsim/migrations/migrations.h).
  Migrations migrations;
};

// A partition as a command line names it: the system as -m gives it (a name or the
// "tttt-mmm*sssssss" form) and the partition by name or by ID.
struct NamedPartition {
  std::string system;
  std::optional<std::string> name;
  std::optional<int> id;
};

// Why partitions could not be marked busy: another command holds this one.
struct PartitionBusy {
  std::string partition_name;
};

// Reads a time of the world file, "2024-05-01T10:00:00Z" (UTC only; the world file has no
// use for other forms).
[[nodiscard]] std::expected<std::chrono::system_clock::time_point, std::string> ParseUtcTime(
    const std::string& text);

// Reads the world JSON format (see hmcsim/worlds/example.json).
[[nodiscard]] std::expected<WorldData, std::string> ParseWorld(std::string_view json_text);

// The world shared by every command of one server. Commands run on many threads at once,
// so every access goes through the lock; readers get copies, never references. Partition
// states that are due (see partition_states.h) are settled under the same lock before any
// read or change.
class World {
 public:
  explicit World(WorldData data, StateDurations durations = {});

  // A copy of the console's own data.
  [[nodiscard]] ConsoleInfo Console() const;
  // A copy of the managed systems, in the world file's order.
  [[nodiscard]] std::vector<ManagedSystem> ManagedSystems() const;
  // A copy of the system that `-m` names: its name, or its "tttt-mmm*sssssss" form.
  [[nodiscard]] std::optional<ManagedSystem> FindManagedSystem(std::string_view name) const;

  // Why a change to a managed system did not happen.
  struct ChangeRefused {
    bool no_such_system = false;
    std::string message;  // the change's own reason, when the system exists
  };
  // A change to one system: checks and changes it in one step, or says why not.
  using SystemChange = std::function<std::expected<void, std::string>(ManagedSystem& system)>;
  // Runs `change` on the system that `-m` names, under the world's lock, so that concurrent
  // commands see either all of a change or none of it.
  [[nodiscard]] std::expected<void, ChangeRefused> ChangeManagedSystem(std::string_view name,
                                                                       const SystemChange& change);

  // A change that may touch several systems, other consoles and the records of moves at
  // once (a partition moving from one system to another): runs on a copy of the whole world
  // under the lock, which replaces the world only when the change succeeds.
  using WorldChange = std::function<std::expected<void, std::string>(WorldData& data)>;
  [[nodiscard]] std::expected<void, std::string> ChangeWorld(const WorldChange& change);
  // A copy of the whole world, with what is due settled.
  [[nodiscard]] WorldData Snapshot() const;

  // Marks the named partitions busy (see busy_partitions.h) for as long as the mark lives, all
  // of them or, when another mark holds one, none. A name that matches no partition marks
  // nothing: the command that names it reports that itself.
  [[nodiscard]] std::expected<BusyMark, PartitionBusy> MarkBusy(
      const std::vector<NamedPartition>& partitions);

  // How long partitions take to start and to stop in this world.
  [[nodiscard]] const StateDurations& Durations() const { return durations_; }

  // The console's current time: the fixed time when one is set, else the real clock.
  [[nodiscard]] std::chrono::system_clock::time_point Now() const;
  // Seconds since the console booted: the loaded uptime plus the time served since.
  [[nodiscard]] double UptimeSeconds() const;
  // Idle seconds summed over the console's processors, as /proc/uptime's second field.
  [[nodiscard]] double IdleSeconds() const;

 private:
  [[nodiscard]] double SecondsServed() const;
  // Enters every partition state that is due by now; the lock must be held.
  void SettleLocked() const;

  mutable std::mutex mutex_;
  // Mutable because time moves partitions on even while commands only read: a reader settles
  // what is due before it copies.
  mutable WorldData data_;
  const StateDurations durations_;
  const std::chrono::steady_clock::time_point loaded_at_;
  // Apart from the data's lock: marks come and go around commands, not inside them.
  BusyPartitions busy_;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_WORLD_WORLD_H_

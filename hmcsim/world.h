#ifndef VANTREL_HMCSIM_WORLD_H_
#define VANTREL_HMCSIM_WORLD_H_

// What the simulated console knows: the console itself and the systems it manages.
// Loaded once from JSON; afterwards only commands change it, under the world's lock.

#include <chrono>
#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::hmcsim {

// One network interface of the console.
struct NetworkInterface {
  std::string name;  // eth0, eth1, ...
  std::string ipaddr;
  std::string netmask;
  bool lpar_communication = false;  // the interface the partitions' RMC talks to
};

// The console's software level as lshmc -V reports it.
struct ConsoleVersion {
  std::string version;
  std::string release;
  std::string service_pack;
  std::string build_level;
  std::string base_version;
  std::vector<std::string> fixes;  // installed fix lines, e.g. "MH01454: Required fix ..."
};

// How the console tells time. A fixed time freezes the clock (and uptime) for tests.
struct ConsoleClock {
  std::string time_zone = "UTC";  // the abbreviation date prints
  int utc_offset_minutes = 0;
  std::optional<std::chrono::system_clock::time_point> fixed_time;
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
};

// A managed system (a Power server). Partitions, profiles and adapters come later.
struct ManagedSystem {
  std::string name;
  std::string type_model;
  std::string serial_num;
  std::string state;
};

// The whole simulated estate.
struct WorldData {
  ConsoleInfo console;
  std::vector<ManagedSystem> managed_systems;
};

// Reads the world JSON format (see hmcsim/worlds/example.json).
[[nodiscard]] std::expected<WorldData, std::string> ParseWorld(std::string_view json_text);

// The world shared by every command of one server. Commands run on many threads at once,
// so every access goes through the lock; readers get copies, never references.
class World {
 public:
  explicit World(WorldData data);

  // A copy of the console's own data.
  [[nodiscard]] ConsoleInfo Console() const;
  // A copy of the managed systems, in the world file's order.
  [[nodiscard]] std::vector<ManagedSystem> ManagedSystems() const;

  // The console's current time: the fixed time when one is set, else the real clock.
  [[nodiscard]] std::chrono::system_clock::time_point Now() const;
  // Seconds since the console booted: the loaded uptime plus the time served since.
  [[nodiscard]] double UptimeSeconds() const;
  // Idle seconds summed over the console's processors, as /proc/uptime's second field.
  [[nodiscard]] double IdleSeconds() const;

 private:
  [[nodiscard]] double SecondsServed() const;

  mutable std::mutex mutex_;
  WorldData data_;
  const std::chrono::steady_clock::time_point loaded_at_;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_WORLD_H_

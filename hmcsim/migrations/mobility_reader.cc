/*
 * Reads the mobility parts of a JSON world description into the simulator's in-memory model.
 * ReadPartitionMobility walks a system's "partitions" array and updates partitions that are
 * already in the ManagedSystem, matched by name. It places migration_disabled and msp at fixed
 * spots in each partition's ordered optional_settings and sets the remote-restart flag.
 * ReadRemoteConsoles builds consoles and hands each nested system to a caller-supplied reader,
 * stopping at the first error. ReadPlannedFailures collects failure entries with defaults and a
 * clamped percentage.
 */
#include "hmcsim/migrations/mobility_reader.h"

#include <fmt/format.h>

#include <algorithm>

namespace vantrel::hmcsim {
namespace {

using Json = nlohmann::json;

// The console prints these settings only once they are set, in this order among the others
// of its kind; migration_disabled is one of them.
void SetMigrationDisabled(Partition& partition) {
  auto& settings = partition.optional_settings;
  // Removing any earlier entry first means setting it twice still leaves a single
  // migration_disabled entry.
  std::erase_if(settings,
                [](const auto& setting) { return setting.first == "migration_disabled"; });
  // Before the settings the console prints after it.
  const auto later = std::ranges::find_if(settings, [](const auto& setting) {
    return setting.first == "secure_boot" || setting.first == "kvm_capable" ||
           setting.first == "description";
  });
  // When none of the three later settings is present, `later` is end() and the setting is
  // appended; for example [msp, secure_boot] becomes [msp, migration_disabled, secure_boot].
  settings.insert(later, {"migration_disabled", "1"});
}

}  // namespace

void ReadPartitionMobility(const Json& system_json, ManagedSystem& system) {
  // A world without a "partitions" key gives an empty array, so nothing changes.
  for (const Json& item : system_json.value("partitions", Json::array())) {
    // at() throws when "name" is missing, so a nameless entry aborts the whole read with an
    // exception rather than being skipped.
    const auto name = item.at("name").get<std::string>();
    const auto partition = std::ranges::find(system.partitions, name, &Partition::name);
    // Partitions named in the JSON but absent from the already-read system are ignored.
    if (partition == system.partitions.end()) continue;
    if (item.value("migration_disabled", false)) SetMigrationDisabled(*partition);
    // msp comes first among the settings printed once set.
    if (item.value("msp", false))
      partition->optional_settings.insert(partition->optional_settings.begin(), {"msp", "1"});
    // Assigned on every entry, so a missing key sets the flag to false rather than keeping an
    // earlier value.
    partition->simplified_remote_restart_capable =
        item.value("simplified_remote_restart_capable", false);
  }
}

std::expected<std::vector<RemoteConsole>, std::string> ReadRemoteConsoles(
    const Json& root, const SystemReader& read_system) {
  std::vector<RemoteConsole> consoles;
  for (const Json& item : root.value("remote_consoles", Json::array())) {
    RemoteConsole remote{.ipaddr = item.at("ipaddr").get<std::string>(),
                         .user = item.value("user", "hscroot"),
                         .password = item.value("password", ""),
                         .keys_exchanged = item.value("keys_exchanged", false),
                         .managed_systems = {}};
    for (const Json& system_json : item.value("managed_systems", Json::array())) {
      auto system = read_system(system_json);
      if (!system) {
        // Consoles read so far are dropped; the caller gets either every console or only the
        // error.
        return std::unexpected(fmt::format("remote console {}: {}", remote.ipaddr, system.error()));
      }
      remote.managed_systems.push_back(std::move(*system));
    }
    consoles.push_back(std::move(remote));
  }
  return consoles;
}

std::vector<PlannedMigrationFailure> ReadPlannedFailures(const Json& root) {
  std::vector<PlannedMigrationFailure> failures;
  for (const Json& item : root.value("migration_failures", Json::array())) {
    // at_percent defaults to 50 and is clamped, so 150 becomes 100 and -5 becomes 0; system and
    // lpar_name throw when missing.
    failures.push_back(
        {.system = item.at("system").get<std::string>(),
         .lpar_name = item.at("lpar_name").get<std::string>(),
         .at_percent = std::clamp(item.value("at_percent", 50), 0, 100),
         .message = item.value("message", "HSCLA2F0 The partition migration failed.")});
  }
  return failures;
}

}  // namespace vantrel::hmcsim

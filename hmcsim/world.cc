/*
 * Turns world JSON text into a WorldData and wraps it in a World that hands out copies under a
 * mutex. ParseWorld reads the console object through ReadConsole, then parses the optional
 * clock.fixed_time on its own so that a bad time comes back as a message, then collects the
 * managed systems. Any JSON error, such as a missing required key or a wrong type, is caught and
 * returned as text starting with "world: ". World notes a steady-clock start when built, and the
 * uptime and idle accessors add the seconds elapsed since then, unless a fixed time freezes them.
 */
#include "hmcsim/world.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vantrel::hmcsim {
namespace {

using Json = nlohmann::json;

// Reads "2024-05-01T10:00:00Z" (UTC only; the world file has no use for other forms).
std::expected<std::chrono::system_clock::time_point, std::string> ParseUtcTime(
    const std::string& text) {
  // Zero-initialised so that the fields sscanf never sets, such as tm_wday, start at zero before
  // timegm reads the struct.
  std::tm parts{};
  char zulu = 0;
  // The trailing %c reads the character after the seconds; requiring all 7 conversions and a 'Z'
  // rejects text that stops at the seconds or carries a numeric offset.
  const int read = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &parts.tm_year,
                               &parts.tm_mon, &parts.tm_mday, &parts.tm_hour, &parts.tm_min,
                               &parts.tm_sec, &zulu);
  if (read != 7 || zulu != 'Z') {
    return std::unexpected(fmt::format("time \"{}\" is not of the form 2024-05-01T10:00:00Z", text));
  }
  // tm counts years from 1900 and months from 0, so "2024-05-01" becomes tm_year 124 and tm_mon 4;
  // timegm then reads the fields as UTC, not local time.
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  return std::chrono::system_clock::from_time_t(timegm(&parts));
}

// A missing key gives an empty list; a present value that is not an array of strings throws, which
// ParseWorld turns into its error text.
std::vector<std::string> StringList(const Json& object, const char* key) {
  if (!object.contains(key)) return {};
  return object.at(key).get<std::vector<std::string>>();
}

// hostname, serial_num, type_model and version's version, release, build_level and base_version
// are required, because at() throws when they are absent; every other field falls back to a
// default.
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
                     .fixes = StringList(version, "fixes")};

  // Only the zone and offset are read here; fixed_time is parsed in ParseWorld so that its failure
  // can carry its own message.
  if (in.contains("clock")) {
    const Json& clock = in.at("clock");
    console.clock.time_zone = clock.value("time_zone", "UTC");
    console.clock.utc_offset_minutes = clock.value("utc_offset_minutes", 0);
  }
  console.uptime_seconds = in.value("uptime_seconds", 0.0);
  // Without idle_seconds, idle defaults to 1.9 times the uptime, so an uptime of 1000 gives 1900.
  console.idle_seconds = in.value("idle_seconds", console.uptime_seconds * 1.9);
  return console;
}

}  // namespace

std::expected<WorldData, std::string> ParseWorld(std::string_view json_text) {
  try {
    const Json root = Json::parse(json_text);
    WorldData world;
    world.console = ReadConsole(root.at("console"));
    if (const Json& console = root.at("console");
        console.contains("clock") && console.at("clock").contains("fixed_time")) {
      auto fixed = ParseUtcTime(console.at("clock").at("fixed_time").get<std::string>());
      if (!fixed) return std::unexpected("world: console.clock.fixed_time: " + fixed.error());
      world.console.clock.fixed_time = *fixed;
    }
    // state defaults to "Operating"; a system such as sys2 with "Power Off" keeps its given state.
    for (const Json& item : root.value("managed_systems", Json::array())) {
      world.managed_systems.push_back({.name = item.at("name").get<std::string>(),
                                       .type_model = item.at("type_model").get<std::string>(),
                                       .serial_num = item.at("serial_num").get<std::string>(),
                                       .state = item.value("state", "Operating")});
    }
    return world;
  } catch (const Json::exception& error) {
    return std::unexpected(fmt::format("world: {}", error.what()));
  }
}

World::World(WorldData data)
    : data_(std::move(data)), loaded_at_(std::chrono::steady_clock::now()) {}

ConsoleInfo World::Console() const {
  const std::scoped_lock lock(mutex_);
  return data_.console;
}

std::vector<ManagedSystem> World::ManagedSystems() const {
  const std::scoped_lock lock(mutex_);
  return data_.managed_systems;
}

std::chrono::system_clock::time_point World::Now() const {
  const std::scoped_lock lock(mutex_);
  return data_.console.clock.fixed_time.value_or(std::chrono::system_clock::now());
}

// Takes no lock although it reads data_; UptimeSeconds and IdleSeconds call it while holding
// mutex_, and locking the non-recursive mutex again here would deadlock. It returns 0 under a
// fixed time, so the frozen world reports 12345.67 on every call.
double World::SecondsServed() const {
  if (data_.console.clock.fixed_time) return 0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - loaded_at_).count();
}

double World::UptimeSeconds() const {
  const std::scoped_lock lock(mutex_);
  return data_.console.uptime_seconds + SecondsServed();
}

double World::IdleSeconds() const {
  const std::scoped_lock lock(mutex_);
  // A mostly idle two-processor console gains almost two idle seconds per second.
  return data_.console.idle_seconds + 1.9 * SecondsServed();
}

}  // namespace vantrel::hmcsim

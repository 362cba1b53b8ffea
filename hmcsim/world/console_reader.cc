/*
 * Converts the console parts of world JSON into a fix list and administration settings. ReadFixes
 * takes each fix either as a printed line split by FixFromLine, or as an object whose optional
 * installed time is parsed; a bad time ends the read with a message naming the fix.
 * ReadConsoleAdministration overwrites settings on an existing ConsoleInfo, keeping the struct's
 * own defaults for missing keys. It needs console.clock.time_zone set beforehand, because that
 * becomes the default zone name.
 */
#include "hmcsim/world/console_reader.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace vantrel::hmcsim {
namespace {

using Json = nlohmann::json;

// The type a fix's description implies: consoles call interim fixes iFixes.
std::string TypeOf(std::string_view description) {
  // Matches "iFix" anywhere in the description; anything else, including an empty description,
  // counts as ServicePack.
  return description.find("iFix") != std::string_view::npos ? "iFix" : "ServicePack";
}

// A fix given as the line the console prints.
ConsoleFix FixFromLine(const std::string& line) {
  ConsoleFix fix;
  // The earliest separator wins. For "MF70432 - HMC V10R3 M1050" only " - " is found, at 7, giving
  // label "MF70432" and description "HMC V10R3 M1050".
  std::size_t best = std::string::npos;
  for (const std::string_view separator : std::array<std::string_view, 2>{": ", " - "}) {
    const std::size_t at = line.find(separator);
    if (at < best) {
      best = at;
      fix.separator = separator;
    }
  }
  // With neither separator, the whole line is the label and the description stays empty.
  if (best == std::string::npos) {
    fix.label = line;
    fix.separator.clear();
  } else {
    fix.label = line.substr(0, best);
    fix.description = line.substr(best + fix.separator.size());
  }
  fix.type = TypeOf(fix.description);
  return fix;
}

std::vector<std::string> Strings(const Json& object, const char* key) {
  if (!object.contains(key)) return {};
  return object.at(key).get<std::vector<std::string>>();
}

ConsoleUser ReadUser(const Json& in) {
  ConsoleUser user;
  user.name = in.at("name").get<std::string>();
  // Passing the member itself as the fallback keeps the struct's initialiser when the key is
  // absent.
  user.taskrole = in.value("taskrole", user.taskrole);
  user.resourcerole = in.value("resourcerole", user.resourcerole);
  user.description = in.value("description", "");
  user.authentication_type = in.value("authentication_type", user.authentication_type);
  user.passwd_expires = in.value("passwd_expires", false);
  user.session_timeout_minutes = in.value("session_timeout", 0);
  user.min_pwdage_days = in.value("min_pwdage", 0);
  user.remote_access = in.value("remote_access", true);
  user.locked = in.value("locked", false);
  return user;
}

}  // namespace

std::expected<std::vector<ConsoleFix>, std::string> ReadFixes(const Json& version_json) {
  std::vector<ConsoleFix> fixes;
  for (const Json& item : version_json.value("fixes", Json::array())) {
    if (item.is_string()) {
      fixes.push_back(FixFromLine(item.get<std::string>()));
      continue;
    }
    ConsoleFix fix;
    fix.label = item.at("label").get<std::string>();
    fix.description = item.value("description", "");
    // An explicit type wins over the guess from the description.
    fix.type = item.value("type", TypeOf(fix.description));
    fix.prereqs = Strings(item, "prereqs");
    if (item.contains("installed")) {
      auto installed = ParseUtcTime(item.at("installed").get<std::string>());
      if (!installed) {
        return std::unexpected(fmt::format("fix {}: installed: {}", fix.label, installed.error()));
      }
      fix.installed = *installed;
    }
    fixes.push_back(std::move(fix));
  }
  return fixes;
}

void ReadConsoleAdministration(const Json& console_json, ConsoleInfo& console) {
  console.ntp_servers = Strings(console_json, "ntp_servers");
  console.ntp_enabled = console_json.value("ntp_enabled", false);
  console.ipv6_enabled = console_json.value("ipv6_enabled", false);
  console.ipv6_address = console_json.value("ipv6_address", "");
  console.firewall_enabled = console_json.value("firewall_enabled", true);
  console.locale = console_json.value("locale", console.locale);
  // The zone name starts as the abbreviation, for example "CEST", and is replaced only by a
  // clock.timezone key.
  console.clock.zone_name = console.clock.time_zone;
  if (console_json.contains("clock")) {
    console.clock.zone_name = console_json.at("clock").value("timezone", console.clock.zone_name);
  }
  // Cleared so that the call replaces the user list rather than appending to it.
  console.users.clear();
  for (const Json& item : console_json.value("users", Json::array())) {
    console.users.push_back(ReadUser(item));
  }
  // Only an absent key adds hscroot; an explicit empty users array leaves no users at all.
  if (!console_json.contains("users")) {
    console.users.push_back(
        {.name = "hscroot", .taskrole = "hmcsuperadmin", .description = "HMC Super User"});
  }
}

}  // namespace vantrel::hmcsim

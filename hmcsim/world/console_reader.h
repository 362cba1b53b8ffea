#ifndef VANTREL_HMCSIM_WORLD_CONSOLE_READER_H_
#define VANTREL_HMCSIM_WORLD_CONSOLE_READER_H_

// Reads what the world file says about the console's administration: its installed fixes,
// its users, and its time, name-service and security settings.

#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hmcsim/world/world.h"

namespace vantrel::hmcsim {

// The fixes of the world file's console.version.fixes. An item is either a line as the
// console prints it ("MH01454: Required fix ..." or "MF70432 - HMC V10R3 M1050"), split into
// label and description at its first ": " or " - ", or an object with `label` (required),
// `description`, `type` ("iFix" when the description names one, else "ServicePack"),
// `installed` ("2024-05-01T10:00:00Z") and `prereqs`.
[[nodiscard]] std::expected<std::vector<ConsoleFix>, std::string> ReadFixes(
    const nlohmann::json& version_json);

// Sets the console's administration settings from the world file's console object on
// `console`: `ntp_servers` (none), `ntp_enabled` (false), `ipv6_enabled` (false),
// `ipv6_address`, `firewall_enabled` (true), `locale` (en_US.UTF-8), `clock.timezone` (the
// zone abbreviation), and `users` (hscroot alone), each user with `name` (required),
// `taskrole` (hmcviewer), `resourcerole` (ALL:), `description`, `authentication_type`
// (local), `passwd_expires` (false), `session_timeout` (0), `min_pwdage` (0),
// `remote_access` (true) and `locked` (false).
void ReadConsoleAdministration(const nlohmann::json& console_json, ConsoleInfo& console);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_WORLD_CONSOLE_READER_H_

#ifndef VANTREL_HMCSIM_COMMANDS_CONSOLE_ADMIN_CONSOLE_SETTINGS_H_
#define VANTREL_HMCSIM_COMMANDS_CONSOLE_ADMIN_CONSOLE_SETTINGS_H_

// What lshmc prints about the console's administration, beyond its identity, version and
// addresses: name and time services, locale, security, remote access and public keys.

#include <string>

#include "hmcsim/console/record_format.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// Appends the name and time services and the firewall to lshmc -n's record: dns and
// ntpserver ("none" when there are none), xntp, timezone, ipv6enabled, ipv6addr, firewall.
void AddNetworkServices(const ConsoleInfo& console, Record& record);

// lshmc -l: the console's locale.
[[nodiscard]] Record LocaleRecord(const ConsoleInfo& console);

// lshmc -S: the console's security settings.
[[nodiscard]] Record SecurityRecord(const ConsoleInfo& console);

// lshmc -r: which kinds of remote access the console allows, and its time servers.
[[nodiscard]] Record RemoteAccessRecord(const ConsoleInfo& console);

// lshmc -k: the console's public SSH host keys, one OpenSSH line each, every line ending in
// LF.
[[nodiscard]] std::string PublicKeyLines(const ConsoleInfo& console);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_CONSOLE_ADMIN_CONSOLE_SETTINGS_H_

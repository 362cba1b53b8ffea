#include "hmcsim/commands/console_admin/console_settings.h"

#include <fmt/format.h>

#include <vector>

namespace vantrel::hmcsim::commands {
namespace {

// A list attribute: its items joined by commas, "none" when there are none.
std::string ListOrNone(const std::vector<std::string>& items) {
  if (items.empty()) return "none";
  return fmt::format("{}", fmt::join(items, ","));
}

std::string Enabled(bool on) { return on ? "enabled" : "disabled"; }

// The word lshmc -r uses.
std::string Enable(bool on) { return on ? "enable" : "disable"; }

}  // namespace

void AddNetworkServices(const ConsoleInfo& console, Record& record) {
  record.push_back({"dns", ListOrNone(console.nameservers)});
  record.push_back({"ntpserver", ListOrNone(console.ntp_servers)});
  record.push_back({"xntp", Enabled(console.ntp_enabled)});
  record.push_back({"timezone", console.clock.zone_name});
  record.push_back({"ipv6enabled", console.ipv6_enabled ? "1" : "0"});
  record.push_back({"ipv6addr", console.ipv6_address});
  record.push_back({"firewall", Enabled(console.firewall_enabled)});
}

Record LocaleRecord(const ConsoleInfo& console) { return {{"locale", console.locale}}; }

Record SecurityRecord(const ConsoleInfo& console) {
  return {{"security_mode", "legacy"},
          {"min_tls_version", "TLSv1.2"},
          {"ssh_protocol", "2"},
          {"firewall", Enabled(console.firewall_enabled)}};
}

Record RemoteAccessRecord(const ConsoleInfo& console) {
  // Without servers of its own the console's time daemon uses its local clock.
  const std::string time_servers =
      console.ntp_servers.empty() ? "127.127.1.0" : ListOrNone(console.ntp_servers);
  return {{"ssh", "enable"},
          {"sshprotocol", ""},
          {"remotewebui", "enable"},
          {"xntp", Enable(console.ntp_enabled)},
          {"xntpserver", time_servers},
          {"syslogserver", ""},
          {"netboot", "disable"},
          {"altdiskboot", "disable"},
          {"ldap", "disable"},
          {"kerberos", "disable"}};
}

std::string PublicKeyLines(const ConsoleInfo& console) {
  // Stand-ins with the shape of real keys; nothing ever verifies them.
  return fmt::format(
      "ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQC3hmcsimRSAhostkeyplaceholder root@{0}\n"
      "ecdsa-sha2-nistp256 AAAAE2VjZHNhLXNoYTItbmlzdHAyNTYAAAAIbmlzdHAyNTYhmcsim root@{0}\n"
      "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIhmcsimED25519hostkeyplaceholder root@{0}\n",
      console.hostname);
}

}  // namespace vantrel::hmcsim::commands

#ifndef VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_ADMIN_TYPES_H_
#define VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_ADMIN_TYPES_H_

// The records of the console's own administration data: its network settings, its
// installed fixes and its users.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "consoleclient/readers/hmc_time.h"

namespace vantrel::console {

// The console's network settings as `lshmc -n` prints them.
struct HMCNetworkInfo {
  std::string Hostname;
  std::string DomainName;
  std::string IPAddress;  // "ipaddr" as printed: one address per interface, comma-separated
  std::string SubnetMask;
  std::string Gateway;
  std::vector<std::string> DNSServers;
  std::vector<std::string> NTPServers;
  bool NTPEnabled = false;
  bool IPv6Enabled = false;
  std::string IPv6Address;
  bool FirewallEnabled = false;

  bool operator==(const HMCNetworkInfo&) const = default;
};

// One fix or service pack installed on the console.
struct HMCFix {
  std::string Label;  // "MF70432"
  std::string Description;
  std::chrono::sys_seconds InstallDate = kZeroTime;  // kZeroTime when unknown
  std::string Status;                                // "installed"
  std::string Type;                                  // "iFix" or "ServicePack"
  std::vector<std::string> Prereqs;
  std::int64_t Size = 0;  // the console does not report it

  bool operator==(const HMCFix&) const = default;
};

// One user of the console.
struct HMCUser {
  std::string Name;
  std::string Description;
  std::vector<std::string> TaskRoles;
  std::vector<std::string> ResourceRoles;
  std::vector<std::string> ManagedResources;  // the console does not report it
  std::string AuthenticationMode;             // "local", "ldap", "kerberos"
  bool PasswordExpires = false;
  std::int64_t SessionTimeout = 0;
  std::int64_t Inactivity = 0;  // the console does not report it
  std::int64_t MinPwdAge = 0;   // read by GetHMCUser only
  bool Locked = false;          // read by GetHMCUser only
  bool RemoteAccess = false;

  bool operator==(const HMCUser&) const = default;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_ADMIN_TYPES_H_

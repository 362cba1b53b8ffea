#ifndef VANTREL_CONSOLECLIENT_LPAR_CHANGES_LPAR_POWER_H_
#define VANTREL_CONSOLECLIENT_LPAR_CHANGES_LPAR_POWER_H_

// Power actions on a partition (`chsysstate -r lpar`, `lpar_netboot`), closing its virtual
// terminal and deleting it. Each operation returns once the console accepted its command:
// none waits for the partition to reach a new state, which is the caller's business, and
// none checks the partition's state first.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// What a network boot needs; the addresses are the caller's to supply. The console has no
// network boot without a server, a gateway and a client address.
struct NetbootLPARConfig {
  std::string SystemName;
  std::string LPARName;
  std::string ProfileName;  // empty: the partition's default profile, read from the console
  std::string ServerIP;
  std::string GatewayIP;
  std::string ClientIP;
  std::string SubnetMask;  // empty: the console's own (no -K)
  std::string MACAddress;            // wins over the location code when both are given
  std::string PhysicalLocationCode;  // used only without a MAC address
  std::string Speed;                 // empty: "auto"
  std::string Duplex;                // empty: "auto"
};

// Activates the partition with its current configuration.
[[nodiscard]] Status ActivateLPAR(const Client& client, std::string_view system_name,
                                  std::string_view lpar_name);
// Activates the partition with the named profile.
[[nodiscard]] Status ActivateLPARWithProfile(const Client& client, std::string_view system_name,
                                             std::string_view lpar_name,
                                             std::string_view profile_name);
// Activates the partition in `boot_mode` (passed on unchecked), with the profile when one is
// named.
[[nodiscard]] Status ActivateLPARWithBootMode(const Client& client, std::string_view system_name,
                                              std::string_view lpar_name,
                                              std::string_view profile_name,
                                              std::string_view boot_mode);
// Activates the partition to the Open Firmware prompt.
[[nodiscard]] Status ActivateLPARToOpenFirmware(const Client& client,
                                                std::string_view system_name,
                                                std::string_view lpar_name);
// Activates the partition to the SMS menus.
[[nodiscard]] Status ActivateLPARToSMS(const Client& client, std::string_view system_name,
                                       std::string_view lpar_name);

// Boots the partition from the network with `lpar_netboot`. Without a profile name it first
// reads the partition's default profile. A missing address fails before anything is sent.
[[nodiscard]] Status NetbootLPAR(const Client& client, const NetbootLPARConfig& config);
// The `lpar_netboot` command line for `config`; an error, naming what is missing, when the
// profile, the server, the gateway or the client address is empty.
[[nodiscard]] Result<std::string> buildNetbootCommand(const NetbootLPARConfig& config);

// Shuts the partition down through its operating system.
[[nodiscard]] Status ShutdownLPAR(const Client& client, std::string_view system_name,
                                  std::string_view lpar_name);
// Shuts the partition down through its operating system, at once.
[[nodiscard]] Status ShutdownLPARImmediate(const Client& client, std::string_view system_name,
                                           std::string_view lpar_name);
// Shuts the operating system down at once and starts the partition again.
[[nodiscard]] Status ShutdownLPARAndRestart(const Client& client, std::string_view system_name,
                                            std::string_view lpar_name);
// Powers the partition off at once, without asking its operating system.
[[nodiscard]] Status PowerOffLPAR(const Client& client, std::string_view system_name,
                                  std::string_view lpar_name);
// Powers the partition off at once and starts it again.
[[nodiscard]] Status RestartLPAR(const Client& client, std::string_view system_name,
                                 std::string_view lpar_name);
// Restarts the partition after the operating system wrote a dump.
[[nodiscard]] Status DumpRestartLPAR(const Client& client, std::string_view system_name,
                                     std::string_view lpar_name);

// Closes the partition's virtual terminal session.
[[nodiscard]] Status CloseVterm(const Client& client, std::string_view system_name,
                                std::string_view lpar_name);
// Closes the partition's terminal (whatever the outcome) and deletes the partition.
[[nodiscard]] Status DeleteLPAR(const Client& client, std::string_view system_name,
                                std::string_view lpar_name);
// Deletes the partition with the given ID; its terminal is left alone.
[[nodiscard]] Status DeleteLPARByID(const Client& client, std::string_view system_name,
                                    std::int64_t lpar_id);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_LPAR_CHANGES_LPAR_POWER_H_

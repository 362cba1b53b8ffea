#ifndef VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_HEALTH_SUMMARY_H_
#define VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_HEALTH_SUMMARY_H_

// A health check of the console and a summary of what it reports about itself, each made
// of several queries run one after the other.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "common/error.h"
#include "consoleclient/console/hmc_info.h"
#include "consoleclient/console_admin/admin_types.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// What CheckHMCHealth found: "connectivity" ("OK" or "FAILED") and, once connected,
// "version", "uptime" and "managed_systems", each "UNKNOWN" when its query failed.
struct HMCHealth {
  std::map<std::string, std::string> Checks;
  // The error of the connectivity probe, as the runner gave it; success otherwise.
  Status Probe;
};

// Runs `echo OK`, then GetHMCVersionString, GetHMCUptime and GetHMCSystemsCount. Only a
// failed probe is an error; the others are recorded as "UNKNOWN".
[[nodiscard]] HMCHealth CheckHMCHealth(const Client& client);

// One value of a summary section: text, a flag, a number or a list of texts.
using HMCSummaryField = std::variant<std::string, bool, std::int64_t, std::vector<std::string>>;

// A section of the summary ("version", "info", "network") by field name.
using HMCSummarySection = std::map<std::string, HMCSummaryField>;

// One entry of the summary: a single value ("uptime", "managed_systems_count",
// "installed_fixes_count") or a section. Two levels are all the summary has, so the type is
// not recursive.
using HMCSummaryValue =
    std::variant<std::string, bool, std::int64_t, std::vector<std::string>, HMCSummarySection>;

// The summary by entry name.
using HMCSummaryMap = std::map<std::string, HMCSummaryValue>;

// Collects, each only when its query succeeds: "version" (a section of strings),
// "info" (strings), "network" (strings, "dns_servers" and "ntp_servers" lists and the
// "ntp_enabled" flag), "uptime" (a string), "managed_systems_count" and
// "installed_fixes_count" (numbers). Never fails: a failed query leaves its entry out.
[[nodiscard]] HMCSummaryMap HMCSummary(const Client& client);

// The "version" section of the summary.
[[nodiscard]] HMCSummarySection versionSummary(const HMCVersion& version);

// The "info" section of the summary.
[[nodiscard]] HMCSummarySection infoSummary(const HMCInfo& info);

// The "network" section of the summary.
[[nodiscard]] HMCSummarySection networkSummary(const HMCNetworkInfo& network);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_HEALTH_SUMMARY_H_

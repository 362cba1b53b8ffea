/*
 * Builds the console's health check and summary from several queries run in turn through one
 * client. CheckHMCHealth stops at a failed echo probe and keeps that error; past the probe, each
 * failed query becomes "UNKNOWN" rather than an error. HMCSummary adds an entry only for each
 * query that succeeded. The three section helpers copy fields of a fetched record into maps keyed
 * by field name.
 */
#include "consoleclient/console_admin/health_summary.h"

#include <fmt/format.h>

#include <utility>

#include "consoleclient/console/hmc_identity.h"
#include "consoleclient/console_admin/fixes.h"
#include "consoleclient/console_admin/network_time.h"

namespace vantrel::console {
namespace {

constexpr std::string_view kUnknown = "UNKNOWN";

// The value of `result`, or "UNKNOWN" when it failed.
std::string orUnknown(const Result<std::string>& result) {
  return result ? *result : std::string(kUnknown);
}

}  // namespace

HMCHealth CheckHMCHealth(const Client& client) {
  HMCHealth health;
  // The probe goes through client.Run, not runOrWrap, so Probe holds the runner's own error, such
  // as "not connected to HMC", unwrapped.
  if (auto probe = client.Run("echo OK"); !probe) {
    health.Checks["connectivity"] = "FAILED";
    health.Probe = std::unexpected(probe.error());
    return health;
  }
  health.Checks["connectivity"] = "OK";
  health.Checks["version"] = orUnknown(GetHMCVersionString(client));
  health.Checks["uptime"] = orUnknown(GetHMCUptime(client));
  const Result<std::int64_t> systems = GetHMCSystemsCount(client);
  // Checks holds only strings, so the count is written as decimal text.
  health.Checks["managed_systems"] = systems ? fmt::format("{}", *systems) : std::string(kUnknown);
  return health;
}

HMCSummarySection versionSummary(const HMCVersion& version) {
  return {{"version", version.Version},
          {"release", version.Release},
          {"service_pack", version.ServicePack},
          {"build_level", version.BuildLevel}};
}

HMCSummarySection infoSummary(const HMCInfo& info) {
  return {{"name", info.Name},
          {"hostname", info.Hostname},
          {"ip_address", info.IPAddress},
          {"serial_number", info.SerialNumber},
          {"mtms", info.MTMS}};
}

HMCSummarySection networkSummary(const HMCNetworkInfo& network) {
  return {{"hostname", network.Hostname},      {"domain", network.DomainName},
          {"ip_address", network.IPAddress},   {"subnet_mask", network.SubnetMask},
          {"gateway", network.Gateway},        {"dns_servers", network.DNSServers},
          {"ntp_enabled", network.NTPEnabled}, {"ntp_servers", network.NTPServers}};
}

HMCSummaryMap HMCSummary(const Client& client) {
  HMCSummaryMap summary;
  // Each query runs whether or not the ones before it failed, so a disconnected client gives an
  // empty map rather than an error.
  if (auto version = GetHMCVersion(client)) summary["version"] = versionSummary(*version);
  if (auto info = GetHMCInfo(client)) summary["info"] = infoSummary(*info);
  if (auto network = GetHMCNetworkInfo(client)) summary["network"] = networkSummary(*network);
  if (auto uptime = GetHMCUptime(client)) summary["uptime"] = std::move(*uptime);
  if (auto systems = GetHMCSystemsCount(client)) summary["managed_systems_count"] = *systems;
  if (auto fixes = ListHMCFixes(client)) {
    // Only the number of fixes is kept, cast to std::int64_t, the integer alternative of
    // HMCSummaryValue.
    summary["installed_fixes_count"] = static_cast<std::int64_t>(fixes->size());
  }
  return summary;
}

}  // namespace vantrel::console

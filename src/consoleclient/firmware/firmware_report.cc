/*
 * Builds a FirmwareReport for a managed system from the console queries and composes Fix Central
 * search addresses as plain text. GenerateFirmwareReport requires the system firmware level. The
 * service processor and I/O adapter queries fill their parts only when they succeed.
 * FirmwareLookupService turns GetIOAdapterMicrocode records into IOMicrocodeInfo entries through
 * ioMicrocodeFromRecords, which requests an adapter's address only when a CCIN is known. The
 * recommendations are derived last, from the level stored in the report.
 */
#include "consoleclient/firmware/firmware_report.h"

#include <fmt/format.h>

#include <utility>

#include "consoleclient/firmware/firmware_queries.h"
#include "consoleclient/firmware/url_query.h"

namespace vantrel::console {
namespace {

// quickorder searches by a fixids pattern, while selectFixes searches by product; the three
// address methods use one or the other.
constexpr std::string_view kQuickOrderPath = "/support/fixcentral/swg/quickorder";
constexpr std::string_view kSelectFixesPath = "/support/fixcentral/swg/selectFixes";

// "https://<host><path>?<query>".
std::string fixCentralAddress(std::string_view path, std::string_view query) {
  // Only joins the parts; callers must pass `query` already encoded.
  return fmt::format("https://{}{}?{}", kFixCentralHost, path, query);
}

}  // namespace

std::string IBMFixCentralClient::GetFixCentralURL(std::string_view machine_type,
                                                  std::string_view model) const {
  // encodeQuery escapes each value. For machine type 9009 and model 22A the product becomes
  // ibm%2Fsystemp%2F9009-22A, and the tests show the parameters come out sorted by name.
  return fixCentralAddress(
      kSelectFixesPath,
      encodeQuery({{"function", "all"},
                   {"parent", "Power"},
                   {"platform", "All"},
                   {"product", fmt::format("ibm/systemp/{}-{}", machine_type, model)},
                   {"release", "All"}}));
}

std::string IBMFixCentralClient::SystemFirmwareURL(std::string_view machine_type) const {
  // The fixed parameters are written literally, with their slashes and asterisks. Only the machine
  // type goes through queryEscape, so "90 09&a" becomes 90+09%26a, as the tests show.
  return fixCentralAddress(
      kQuickOrderPath,
      fmt::format("parent=Power&product=ibm/systemp/machine_type_{}&release=All&platform=All"
                  "&function=fixId&fixids=*firmware*",
                  queryEscape(machine_type)));
}

std::string IBMFixCentralClient::AdapterMicrocodeURL(std::string_view ccin) const {
  // The escaped CCIN sits between asterisks, so 577F gives fixids=*577F*.
  return fixCentralAddress(
      kQuickOrderPath,
      fmt::format("parent=Power&product=ibm/systemp/io_adapters&release=All&platform=All"
                  "&function=fixId&fixids=*{}*",
                  queryEscape(ccin)));
}

std::vector<IOMicrocodeInfo> ioMicrocodeFromRecords(const std::vector<AttributeMap>& records,
                                                    const IBMFixCentralClient& fix_central) {
  std::vector<IOMicrocodeInfo> adapters;
  adapters.reserve(records.size());
  for (const AttributeMap& record : records) {
    IOMicrocodeInfo adapter;
    adapter.AdapterName = std::string(record.Get("description"));
    // Description copies the same description attribute, so the two fields always match.
    adapter.Description = adapter.AdapterName;
    adapter.CCIN = std::string(record.Get("ccin"));
    adapter.PartNumber = std::string(record.Get("part_num"));
    adapter.FRU = std::string(record.Get("fru_num"));
    adapter.CurrentLevel = std::string(record.Get("curr_level"));
    // A record with no ccin, or an empty one, gets no address, and its FixCentralURL stays empty.
    if (!adapter.CCIN.empty())
      adapter.FixCentralURL = fix_central.AdapterMicrocodeURL(adapter.CCIN);
    adapters.push_back(std::move(adapter));
  }
  return adapters;
}

Result<std::vector<IOMicrocodeInfo>> FirmwareLookupService::GetIOAdapterFirmwareInfo(
    std::string_view system_name) const {
  auto records = GetIOAdapterMicrocode(client_, system_name);
  if (!records) return std::unexpected(records.error());
  // IBMFixCentralClient has no members, so a fresh one serves.
  return ioMicrocodeFromRecords(*records, IBMFixCentralClient{});
}

std::vector<std::string> firmwareRecommendations(const std::optional<FirmwareLevel>& firmware) {
  std::vector<std::string> recommendations;
  // Sides are compared as exact text, so "161" and "161 " count as different.
  if (firmware && firmware->TemporarySide != firmware->PermanentSide) {
    recommendations.emplace_back(
        "Temporary and permanent firmware levels differ. Consider accepting temporary level "
        "to permanent after validation.");
  }
  // No advice is given on an empty flash state; any other text except exactly "complete",
  // including "Complete", gets the advice.
  if (firmware && !firmware->FlashState.empty() && firmware->FlashState != "complete") {
    recommendations.push_back(
        fmt::format("Flash state is '{}'. Verify firmware update status.", firmware->FlashState));
  }
  // Added unconditionally, so the list is never empty and always ends with this reminder.
  recommendations.emplace_back(
      "Visit IBM Fix Central regularly to check for firmware updates and security patches.");
  return recommendations;
}

Result<FirmwareReport> GenerateFirmwareReport(const Client& client, std::string_view system_name,
                                              const Env& env) {
  FirmwareReport report;
  report.GeneratedAt = env.WallNow();
  report.SystemName = std::string(system_name);

  // The one required part. Its error is wrapped a second time, which gives "failed to get system
  // firmware: failed to get firmware level for <name>: <cause>".
  auto firmware = GetSystemFirmwareLevel(client, system_name);
  if (!firmware)
    return std::unexpected(Error::Wrap("failed to get system firmware", firmware.error()));
  report.MTMS = firmware->MTMS;

  // The other parts are best effort: a report without them still says what matters most.
  if (auto service_processor = GetServiceProcessorFirmware(client, system_name)) {
    report.ServiceProcessor = std::move(*service_processor);
  }
  if (auto adapters = FirmwareLookupService(client).GetIOAdapterFirmwareInfo(system_name)) {
    report.IOAdapters = std::move(*adapters);
  }
  // The machine type is empty when the managed-system lookup failed, and then neither address is
  // made.
  if (!firmware->MachineType.empty()) {
    const IBMFixCentralClient fix_central;
    report.FixCentralURLs.emplace("system_firmware",
                                  fix_central.SystemFirmwareURL(firmware->MachineType));
    report.FixCentralURLs.emplace(
        "fix_central_search", fix_central.GetFixCentralURL(firmware->MachineType, firmware->Model));
  }
  // Moved only after MachineType and Model have been read above; everything below must use
  // report.SystemFirmware.
  report.SystemFirmware = std::move(*firmware);
  // Reads the stored copy, since `firmware` has been moved from.
  report.Recommendations = firmwareRecommendations(report.SystemFirmware);
  return report;
}

}  // namespace vantrel::console

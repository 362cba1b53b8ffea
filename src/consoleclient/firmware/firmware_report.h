#ifndef VANTREL_CONSOLECLIENT_FIRMWARE_FIRMWARE_REPORT_H_
#define VANTREL_CONSOLECLIENT_FIRMWARE_FIRMWARE_REPORT_H_

// The firmware report of a managed system: its firmware level, service processor and I/O
// adapter microcode read from the console, with addresses on IBM Fix Central where newer
// levels can be looked up, and recommendations. The addresses are composed as text; nothing
// here reaches any network but the console's.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/env.h"
#include "common/error.h"
#include "consoleclient/firmware/firmware_types.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// The host of IBM Fix Central, where the report's addresses point.
inline constexpr std::string_view kFixCentralHost = "www.ibm.com";

// Composes Fix Central search addresses (https://<kFixCentralHost>/support/fixcentral/...).
// Every value inserted into a query is escaped, so that an odd machine type or CCIN cannot
// add or cut parameters.
class IBMFixCentralClient {
 public:
  // The search for fixes of a machine type and model ("selectFixes"), its parameters
  // encoded and ordered by name.
  [[nodiscard]] std::string GetFixCentralURL(std::string_view machine_type,
                                             std::string_view model) const;

  // The quick-order search for the system firmware of a machine type.
  [[nodiscard]] std::string SystemFirmwareURL(std::string_view machine_type) const;

  // The quick-order search for the microcode of the I/O adapter with this CCIN.
  [[nodiscard]] std::string AdapterMicrocodeURL(std::string_view ccin) const;
};

// Reads a system's I/O adapter microcode through a console client, as report entries.
class FirmwareLookupService {
 public:
  // `client` must outlive the service.
  explicit FirmwareLookupService(const Client& client) : client_(client) {}

  // One entry per adapter that `lslic -t ioc` lists, in its order; an adapter with a CCIN
  // gets its Fix Central address. Errors: those of GetIOAdapterMicrocode, unchanged.
  [[nodiscard]] Result<std::vector<IOMicrocodeInfo>> GetIOAdapterFirmwareInfo(
      std::string_view system_name) const;

 private:
  const Client& client_;
};

// The adapter entries of `lslic -t ioc` records, as GetIOAdapterFirmwareInfo makes them.
[[nodiscard]] std::vector<IOMicrocodeInfo> ioMicrocodeFromRecords(
    const std::vector<AttributeMap>& records, const IBMFixCentralClient& fix_central);

// What the report advises about `firmware` (when known): that differing temporary and
// permanent levels be accepted after validation, that an unfinished flash be checked, and
// always last the reminder to look for updates on Fix Central.
[[nodiscard]] std::vector<std::string> firmwareRecommendations(
    const std::optional<FirmwareLevel>& firmware);

// A fresh report of the system, dated by `env`'s wall clock. Only the firmware level is
// required: the service processor and adapter parts are left absent when their queries
// fail, and the Fix Central addresses need the machine type, which the managed-system
// query provides. Errors: "failed to get system firmware: <cause>".
[[nodiscard]] Result<FirmwareReport> GenerateFirmwareReport(const Client& client,
                                                            std::string_view system_name,
                                                            const Env& env = Env::Default());

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_FIRMWARE_FIRMWARE_REPORT_H_

#ifndef VANTREL_CONSOLECLIENT_CONSOLE_HMC_IDENTITY_H_
#define VANTREL_CONSOLECLIENT_CONSOLE_HMC_IDENTITY_H_

// Who the console is and which software level it runs. Each query runs one console command
// over the client's connection; the handle (hmc.h) caches the identity and the version.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/session/client.h"
#include "consoleclient/console/hmc_info.h"

namespace vantrel::console {

// Runs `lshmc -V`. Errors: "failed to get HMC version: <cause>".
[[nodiscard]] Result<HMCVersion> GetHMCVersion(const Client& client);

// "V<version> R<release> SP<service pack>", without " SP…" when there is no service pack.
// Errors are those of GetHMCVersion.
[[nodiscard]] Result<std::string> GetHMCVersionString(const Client& client);

// Runs `lshmc -n` and then GetHMCVersion; a failing version query leaves the version fields
// empty. When `lshmc -n` names neither serial number nor type and model, as real consoles
// do, they are read from `lshmc -v`, whose failure leaves them empty.
// Errors: "failed to get HMC info: <cause>" (the `lshmc -n` command only).
[[nodiscard]] Result<HMCInfo> GetHMCInfo(const Client& client);

// Runs `lssyscfg -r sys -F name` and counts the systems listed.
// Errors: "failed to get managed systems count: <cause>".
[[nodiscard]] Result<std::int64_t> GetHMCSystemsCount(const Client& client);

// "V<version> R<release> SP<service pack>", or "V<version> R<release>" without one.
[[nodiscard]] std::string formatHMCVersionString(const HMCVersion& version);

// How many systems `lssyscfg -r sys -F name` lists: one per line, none for an empty
// output or the console's "No results were found.".
[[nodiscard]] std::int64_t countListedSystems(std::string_view output);

// Reads the labelled lines of `lshmc -V` ("Version:", "Release:", ...), falling back to
// attribute pairs. Never fails: what is missing stays empty.
[[nodiscard]] HMCVersion parseHMCVersionFromOutput(std::string_view output);

// Reads the identity attributes of `lshmc -n`. Never fails: what is missing stays empty.
[[nodiscard]] HMCInfo parseHMCInfoFromOutput(std::string_view output);

// The console's machine identity as its vital product data (`lshmc -v`) records it. Real
// consoles print type, model and serial number only there, not in `lshmc -n`.
struct HMCVpd {
  std::string TypeModel;     // the "*TM" keyword, e.g. "7063-CR2"
  std::string SerialNumber;  // the "*SE" keyword
  std::string MTMS;          // "<type_model>*<serial>", empty unless both are known

  bool operator==(const HMCVpd&) const = default;
};

// Reads the "*TM" and "*SE" keywords of `lshmc -v`, whose VPD is one quoted multi-line
// "vpd=" value. Never fails: what is missing stays empty.
[[nodiscard]] HMCVpd parseHMCVpdFromOutput(std::string_view output);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_CONSOLE_HMC_IDENTITY_H_

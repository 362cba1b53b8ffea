#ifndef VANTREL_CONSOLECLIENT_HMC_IDENTITY_H_
#define VANTREL_CONSOLECLIENT_HMC_IDENTITY_H_

// Who the console is and which software level it runs. Each query runs one console command
// over the client's connection; the handle (hmc.h) caches the identity and the version.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/client.h"
#include "consoleclient/hmc_info.h"

namespace vantrel::console {

// Runs `lshmc -V`. Errors: "failed to get HMC version: <cause>".
[[nodiscard]] Result<HMCVersion> GetHMCVersion(const Client& client);

// "V<version> R<release> SP<service pack>", without " SP…" when there is no service pack.
// Errors are those of GetHMCVersion.
[[nodiscard]] Result<std::string> GetHMCVersionString(const Client& client);

// Runs `lshmc -n` and then GetHMCVersion; a failing version query leaves the version fields
// empty. Errors: "failed to get HMC info: <cause>" (the `lshmc -n` command only).
[[nodiscard]] Result<HMCInfo> GetHMCInfo(const Client& client);

// Runs `lssyscfg -r sys -F name` and counts the systems listed.
// Errors: "failed to get managed systems count: <cause>".
[[nodiscard]] Result<std::int64_t> GetHMCSystemsCount(const Client& client);

// Reads the labelled lines of `lshmc -V` ("Version:", "Release:", ...), falling back to
// attribute pairs. Never fails: what is missing stays empty.
[[nodiscard]] HMCVersion parseHMCVersionFromOutput(std::string_view output);

// Reads the identity attributes of `lshmc -n`. Never fails: what is missing stays empty.
[[nodiscard]] HMCInfo parseHMCInfoFromOutput(std::string_view output);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_HMC_IDENTITY_H_

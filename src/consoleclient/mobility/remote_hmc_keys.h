#ifndef VANTREL_CONSOLECLIENT_MOBILITY_REMOTE_HMC_KEYS_H_
#define VANTREL_CONSOLECLIENT_MOBILITY_REMOTE_HMC_KEYS_H_

// The trust a move to another console needs. The console logs in to the other one with SSH
// keys set up beforehand by `mkauthkeys`; `migrlpar --ip` itself takes no password.

#include <string_view>

#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Makes sure that this console can log in to the console at `remote_hmc` as `user`:
// `mkauthkeys --ip <remote_hmc> -u <user> --test`, and when that fails with HSCL3653 (no keys
// for that user there), `mkauthkeys --ip <remote_hmc> -u <user> --passwd <password>`, which
// sets them up. The password goes to the client as the command's secret, so that no log
// line or error repeats it; without one, keys that are missing are an error and nothing more
// is sent. Any other failure of the test is returned as it is.
[[nodiscard]] Status EnsureRemoteHMCKeys(const Client& client, std::string_view remote_hmc,
                                         std::string_view user, std::string_view password);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_MOBILITY_REMOTE_HMC_KEYS_H_

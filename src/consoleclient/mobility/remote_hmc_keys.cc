/*
 * Runs the key test against the other console first, and sets keys up only when the test's output
 * holds HSCL3653. The password goes to the client as the second command's secret, and the setup is
 * sent only when a password is given.
 */
#include "consoleclient/mobility/remote_hmc_keys.h"

#include <fmt/format.h>

#include <string>

#include "consoleclient/mobility/lpm_validation.h"
#include "consoleclient/readers/quote.h"

namespace vantrel::console {

Status EnsureRemoteHMCKeys(const Client& client, std::string_view remote_hmc, std::string_view user,
                           std::string_view password) {
  // Both commands share this login part, so the test and the setup always address the same console
  // and the same user.
  const std::string login = fmt::format("--ip {} -u {}", quoteArg(remote_hmc), quoteArg(user));
  const std::string test = fmt::format("mkauthkeys {} --test", login);
  const Result<std::string> tested = client.Run(test);
  if (tested) return Ok();
  // HSCL3653: the keys do not let the user in (yet); any other answer is the test's failure.
  if (failedCommandOutput(tested.error(), test).find("HSCL3653") == std::string::npos) {
    return std::unexpected(tested.error());
  }
  if (password.empty()) {
    return std::unexpected(
        Error::Wrap(fmt::format("no SSH keys for {} on HMC {} and no password to set them up", user,
                                remote_hmc),
                    tested.error()));
  }
  const Result<std::string> set_up =
      client.Run(fmt::format("mkauthkeys {} --passwd {}", login, quoteArg(password)), password);
  if (!set_up) return std::unexpected(set_up.error());
  return Ok();
}

}  // namespace vantrel::console

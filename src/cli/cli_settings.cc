/*
 * Builds the connection settings from the HMC_ variables, stopping at the first problem with an
 * error that names the variable. Text and Number are the two readers, and both treat an unset
 * variable and an empty one alike: as empty text, or as the given fallback number.
 */
#include "cli/cli_settings.h"

#include <fmt/format.h>

#include "common/go_parse.h"
#include "common/saturating.h"

namespace vantrel::cli {
namespace {

std::string Text(const Env &env, const char *name) {
  return env.GetVariable(name).value_or("");
}

Result<std::int64_t> Number(const Env &env, const char *name,
                            std::int64_t fallback) {
  // An empty value counts as unset and takes the fallback, so HMC_PORT= gives port 22.
  const std::string text = Text(env, name);
  if (text.empty())
    return fallback;
  const auto parsed = ParseGoInt64(text);
  // The error names the variable only; the text that failed to parse is left out.
  if (!parsed)
    return std::unexpected(
        Error::New(fmt::format("{} is not a whole number", name)));
  return *parsed;
}

} // namespace

Result<std::shared_ptr<console::Config>> configFromEnvironment(const Env &env) {
  auto config = std::make_shared<console::Config>();
  config->Host = Text(env, "HMC_HOST");
  config->Username = Text(env, "HMC_USERNAME");
  config->Password = Text(env, "HMC_PASSWORD");
  config->PrivateKey = Text(env, "HMC_PRIVATE_KEY");
  config->Passphrase = Text(env, "HMC_PASSPHRASE");
  config->KnownHostsFile = Text(env, "HMC_KNOWN_HOSTS_FILE");
  // Checks run host, then user, then credentials, then the numbers. So with both HMC_HOST and
  // HMC_USERNAME missing, only HMC_HOST is reported.
  if (config->Host.empty())
    return std::unexpected(Error::New("HMC_HOST is not set"));
  if (config->Username.empty())
    return std::unexpected(Error::New("HMC_USERNAME is not set"));
  if (config->Password.empty() && config->PrivateKey.empty()) {
    return std::unexpected(
        Error::New("set HMC_PASSWORD or HMC_PRIVATE_KEY to log in"));
  }

  const auto port = Number(env, "HMC_PORT", 22);
  if (!port)
    return std::unexpected(port.error());
  config->Port = *port;
  const auto timeout = Number(env, "HMC_TIMEOUT", 30);
  if (!timeout)
    return std::unexpected(timeout.error());
  config->Timeout = SaturatingSeconds(*timeout);
  const auto command_timeout = Number(env, "HMC_COMMAND_TIMEOUT", 0);
  if (!command_timeout)
    return std::unexpected(command_timeout.error());
  config->CommandTimeout = SaturatingSeconds(*command_timeout);

  // Without HMC_INSECURE the field keeps whatever value console::Config starts with.
  if (const std::string insecure = Text(env, "HMC_INSECURE");
      !insecure.empty()) {
    const auto parsed = ParseGoBool(insecure);
    if (!parsed)
      return std::unexpected(Error::New("HMC_INSECURE is not true or false"));
    config->InsecureIgnoreHostKey = *parsed;
  }
  return config;
}

} // namespace vantrel::cli

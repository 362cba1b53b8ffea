/*
 * Turns the decoded provider block into a connected console handle. Each setting is resolved
 * against its HMC_ variable and default, and the required values are checked. A summary without
 * secrets is logged, then the handle is created and connected and wrapped in the Data that
 * resources share. Every failure comes back as a summary and detail pair for an error diagnostic.
 */
#include "provider/configure.h"

#include "common/saturating.h"
#include "consoleclient/session/config.h"
#include "provider/settings.h"

namespace vantrel::provider {
namespace {

// Used when neither the configuration nor HMC_PORT gives a known, parsable port.
constexpr std::int64_t kDefaultPort = 22;
constexpr std::int64_t kDefaultTimeoutSeconds = 30;
// Far beyond what any command the provider sends takes on a healthy console, so that only a
// command that hangs is cut off.
constexpr std::int64_t kDefaultCommandTimeoutSeconds = 1800;

// Wraps the pair so that each check can return it directly as the error side of the expected.
std::unexpected<ConfigureFailure> Failure(std::string summary, std::string detail) {
  return std::unexpected(ConfigureFailure{std::move(summary), std::move(detail)});
}

}  // namespace

std::expected<std::shared_ptr<const Data>, ConfigureFailure> ConnectToConsole(
    const consoleProviderModel& model, const Env& env, const Logger& log) {
  // Every variable is read before any check, so the checks see one consistent picture.
  auto config = std::make_shared<console::Config>();
  config->Host = ResolveString(model.Host, env, "HMC_HOST");
  config->Port = ResolveInt64(model.Port, env, "HMC_PORT", kDefaultPort);
  config->Username = ResolveString(model.Username, env, "HMC_USERNAME");
  config->Password = ResolveString(model.Password, env, "HMC_PASSWORD");
  config->PrivateKey = ResolveString(model.PrivateKey, env, "HMC_PRIVATE_KEY");
  config->Passphrase = ResolveString(model.Passphrase, env, "HMC_PASSPHRASE");
  config->InsecureIgnoreHostKey = ResolveBool(model.Insecure, env, "HMC_INSECURE", false);
  config->KnownHostsFile = ResolveString(model.KnownHostsFile, env, "HMC_KNOWN_HOSTS_FILE");
  const std::int64_t timeout_seconds =
      ResolveInt64(model.Timeout, env, "HMC_TIMEOUT", kDefaultTimeoutSeconds);
  config->Timeout = SaturatingSeconds(timeout_seconds);
  const std::int64_t command_timeout_seconds = ResolveInt64(
      model.CommandTimeout, env, "HMC_COMMAND_TIMEOUT", kDefaultCommandTimeoutSeconds);
  config->CommandTimeout = SaturatingSeconds(command_timeout_seconds);

  // An empty host fails here even when the configuration sets it explicitly to empty, because
  // ResolveString keeps a known empty value.
  if (config->Host.empty()) {
    return Failure("Missing HMC Host",
                   "The provider requires a host to be set either in the configuration or via "
                   "the HMC_HOST environment variable.");
  }
  if (config->Username.empty()) {
    return Failure("Missing HMC Username",
                   "The provider requires a username to be set either in the configuration or "
                   "via the HMC_USERNAME environment variable.");
  }
  // Either credential is enough; a passphrase is not required here, even with a key.
  if (config->Password.empty() && config->PrivateKey.empty()) {
    return Failure("Missing HMC Authentication",
                   "Either password or private_key must be set for HMC authentication.");
  }

  config->Log = log;
  // For the password and key, only whether each is set is logged, never the value. The known-hosts
  // path is not logged at all.
  log.Named("provider")
      .Info("configuring the provider", {{"host", config->Host},
                                         {"port", config->Port},
                                         {"user", config->Username},
                                         {"password_set", !config->Password.empty()},
                                         {"private_key_set", !config->PrivateKey.empty()},
                                         {"insecure", config->InsecureIgnoreHostKey},
                                         {"timeout", config->Timeout},
                                         {"command_timeout", config->CommandTimeout}});
  auto hmc = console::NewHMC(config, env);
  if (!hmc) return Failure("Failed to create HMC client", hmc.error().message());
  // A handle that was created but fails to connect is not kept, so no unconnected client reaches
  // the resources.
  if (auto connected = (*hmc)->Connect(); !connected) {
    return Failure("Failed to connect to HMC", connected.error().message());
  }
  auto data = std::make_shared<Data>();
  // Client points into the handle, so HMC is stored in the same Data to keep it alive. Moving the
  // shared_ptr afterwards does not move the object the pointer refers to.
  data->Client = &(*hmc)->GetClient();
  data->Environment = &env;
  data->HMC = std::move(*hmc);
  return data;
}

}  // namespace vantrel::provider

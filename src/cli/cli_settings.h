#ifndef VANTREL_CLI_CLI_SETTINGS_H_
#define VANTREL_CLI_CLI_SETTINGS_H_

// The console connection of vantrel-console, configured from the same HMC_
// variables as the provider: HMC_HOST, HMC_PORT, HMC_USERNAME, HMC_PASSWORD,
// HMC_PRIVATE_KEY, HMC_PASSPHRASE, HMC_KNOWN_HOSTS_FILE, HMC_INSECURE,
// HMC_TIMEOUT and HMC_COMMAND_TIMEOUT.

#include <memory>

#include "common/env.h"
#include "common/error.h"
#include "consoleclient/session/config.h"

namespace vantrel::cli {

// Reads the settings. Unlike the provider, which falls back to defaults
// silently, a tool at the terminal refuses a value it cannot read, naming the
// variable (never a secret's value). Unset numbers take the provider's defaults
// (port 22, connection timeout 30 s); commands have no time limit unless
// HMC_COMMAND_TIMEOUT sets one, since a move of a partition may take hours.
[[nodiscard]] Result<std::shared_ptr<console::Config>>
configFromEnvironment(const Env &env);

} // namespace vantrel::cli

#endif // VANTREL_CLI_CLI_SETTINGS_H_

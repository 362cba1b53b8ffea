#ifndef VANTREL_PROVIDER_CONFIGURE_H_
#define VANTREL_PROVIDER_CONFIGURE_H_

#include <expected>
#include <memory>
#include <string>

#include "common/env.h"
#include "common/log.h"
#include "provider/provider_model.h"
#include "provider_data/data.h"

namespace vantrel::provider {

// Why configuring failed, as the error diagnostic shows it.
struct ConfigureFailure {
  std::string summary;
  std::string detail;
};

// Resolves the nine settings (configuration, then HMC_ variables, then defaults), checks
// them, creates the console handle and connects it, handing `log` to the client (whose
// Log() the resources' waits use). Nothing is retried; no secret and no key path appears in
// a failure or the log.
[[nodiscard]] std::expected<std::shared_ptr<const Data>, ConfigureFailure> ConnectToConsole(
    const consoleProviderModel& model, const Env& env, const Logger& log = {});

}  // namespace vantrel::provider

#endif  // VANTREL_PROVIDER_CONFIGURE_H_

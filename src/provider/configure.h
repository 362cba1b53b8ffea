#ifndef VANTREL_PROVIDER_CONFIGURE_H_
#define VANTREL_PROVIDER_CONFIGURE_H_

#include <expected>
#include <memory>
#include <string>

#include "common/env.h"
#include "provider/data.h"
#include "provider/provider_model.h"

namespace vantrel::provider {

// Why configuring failed, as the error diagnostic shows it.
struct ConfigureFailure {
  std::string summary;
  std::string detail;
};

// Resolves the nine settings (configuration, then HMC_ variables, then defaults), checks
// them, creates the console handle and connects it. Nothing is retried; no secret and no
// key path appears in a failure.
[[nodiscard]] std::expected<std::shared_ptr<const Data>, ConfigureFailure> ConnectToConsole(
    const consoleProviderModel& model, const Env& env);

}  // namespace vantrel::provider

#endif  // VANTREL_PROVIDER_CONFIGURE_H_

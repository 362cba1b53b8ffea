#include "consoleclient/mobility/lpm_migrate.h"

#include <fmt/format.h>

#include <string>

#include "consoleclient/mobility/lpm_command.h"
#include "consoleclient/mobility/remote_hmc_keys.h"
#include "consoleclient/readers/quote.h"

namespace vantrel::console {
namespace {

// Runs `command`; a failure is wrapped in `what`, the output of a success is dropped.
Status runMigrlpar(const Client& client, const std::string& command, std::string_view what) {
  const Result<std::string> output = client.Run(command);
  if (!output) return std::unexpected(Error::Wrap(what, output.error()));
  return Ok();
}

// `migrlpar -o <operation> -m <system> -p <lpar>`, for the operations on a move under way.
Status runOnMove(const Client& client, std::string_view operation, std::string_view system_name,
                 std::string_view lpar_name, std::string_view what) {
  return runMigrlpar(client,
                     fmt::format("migrlpar -o {} -m {} -p {}", operation, quoteArg(system_name),
                                 quoteArg(lpar_name)),
                     what);
}

std::string moveCommand(std::string_view source_system, std::string_view target_system,
                        std::string_view lpar_name) {
  return fmt::format("migrlpar -o m -m {} -t {} -p {}", quoteArg(source_system),
                     quoteArg(target_system), quoteArg(lpar_name));
}

}  // namespace

Status MigrateLPAR(const Client& client, std::string_view source_system,
                   std::string_view target_system, std::string_view lpar_name) {
  return runMigrlpar(client, moveCommand(source_system, target_system, lpar_name),
                     fmt::format("LPM migration failed for {} from {} to {}", lpar_name,
                                 source_system, target_system));
}

Status MigrateLPARWithOptions(const Client& client, const LPMOperation& lpm) {
  const std::string what = fmt::format("LPM migration failed for {}", lpm.LPARName);
  const Result<std::string> command = buildLPMCommand("m", lpm);
  if (!command) return std::unexpected(Error::Wrap(what, command.error()));
  return runMigrlpar(client, *command, what);
}

Status MigrateLPARInactive(const Client& client, std::string_view source_system,
                           std::string_view target_system, std::string_view lpar_name) {
  return runMigrlpar(client, moveCommand(source_system, target_system, lpar_name) + " --inactive",
                     fmt::format("inactive LPM migration failed for {} from {} to {}", lpar_name,
                                 source_system, target_system));
}

Status MigrateLPARToRemoteHMC(const Client& client, std::string_view source_system,
                              std::string_view target_system, std::string_view lpar_name,
                              std::string_view remote_hmc, std::string_view user,
                              std::string_view password) {
  const std::string what = fmt::format("remote HMC LPM migration failed for {}", lpar_name);
  if (Status keys = EnsureRemoteHMCKeys(client, remote_hmc, user, password); !keys) {
    return std::unexpected(Error::Wrap(what, keys.error()));
  }
  return runMigrlpar(
      client,
      fmt::format("{} --ip {} -u {}", moveCommand(source_system, target_system, lpar_name),
                  quoteArg(remote_hmc), quoteArg(user)),
      what);
}

Status RecoverLPM(const Client& client, std::string_view system_name, std::string_view lpar_name) {
  return runOnMove(client, "r", system_name, lpar_name,
                   fmt::format("LPM recovery failed for {} on {}", lpar_name, system_name));
}

Status CancelLPM(const Client& client, std::string_view system_name, std::string_view lpar_name) {
  // The console's stop operation, run against the source system.
  return runOnMove(client, "s", system_name, lpar_name,
                   fmt::format("LPM cancel failed for {} on {}", lpar_name, system_name));
}

Status CleanupLPM(const Client& client, std::string_view system_name, std::string_view lpar_name) {
  return runOnMove(client, "l", system_name, lpar_name,
                   fmt::format("LPM cleanup failed for {} on {}", lpar_name, system_name));
}

}  // namespace vantrel::console

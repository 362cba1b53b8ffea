/*
 * Starts, recovers and cancels partition moves by sending migrlpar lines through Client::Run,
 * wrapping each failure in a message that names the partition. The plain, inactive and remote
 * moves share moveCommand; the option form takes its line from buildLPMCommand. An inactive move
 * reads the partition's state with GetLPARState first, and a remote move ensures the keys with
 * EnsureRemoteHMCKeys first; in both cases the move is sent only after that step succeeds. Cleanup
 * sends nothing and fails with ErrNotSupported.
 */
#include "consoleclient/mobility/lpm_migrate.h"

#include <fmt/format.h>

#include <string>

#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/mobility/lpm_command.h"
#include "consoleclient/mobility/remote_hmc_keys.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/session/errors.h"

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
  // quoteArg is applied to both names. The operation letter goes in bare, and its only callers
  // here pass "r" or "s".
  return runMigrlpar(client,
                     fmt::format("migrlpar -o {} -m {} -p {}", operation, quoteArg(system_name),
                                 quoteArg(lpar_name)),
                     what);
}

std::string moveCommand(std::string_view source_system, std::string_view target_system,
                        std::string_view lpar_name) {
  // The line shared by the plain, inactive and remote moves. The remote form appends --ip and -u
  // after it.
  return fmt::format("migrlpar -o m -m {} -t {} -p {}", quoteArg(source_system),
                     quoteArg(target_system), quoteArg(lpar_name));
}

// An inactive move is asked for by the partition's state: the console moves a running
// partition live, which is not what the caller asked for, so the state is read first.
Status checkNotActivated(const Client& client, std::string_view system_name,
                         std::string_view lpar_name) {
  const Result<std::string> state = GetLPARState(client, system_name, lpar_name);
  if (!state) return std::unexpected(state.error());
  // Only the exact text Not Activated passes. An empty state is reported as "in no state", so the
  // message never shows a blank.
  if (*state != "Not Activated") {
    return std::unexpected(
        Error::New(fmt::format("LPAR {} is {} on {}: an inactive move needs it Not Activated",
                               lpar_name, state->empty() ? "in no state" : *state, system_name)));
  }
  return Ok();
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
  // The command is built before any state is read, so a refused operation fails without a query to
  // the console.
  const Result<std::string> command = buildLPMCommand("m", lpm);
  if (!command) return std::unexpected(Error::Wrap(what, command.error()));
  // buildLPMCommand gives LPMType no option, so an inactive request is enforced here by the state
  // check alone.
  if (lpm.LPMType == kLPMTypeInactive) {
    if (Status idle = checkNotActivated(client, lpm.SourceSystem, lpm.LPARName); !idle) {
      return std::unexpected(Error::Wrap(what, idle.error()));
    }
  }
  return runMigrlpar(client, *command, what);
}

Status MigrateLPARInactive(const Client& client, std::string_view source_system,
                           std::string_view target_system, std::string_view lpar_name) {
  const std::string what = fmt::format("inactive LPM migration failed for {} from {} to {}",
                                       lpar_name, source_system, target_system);
  if (Status idle = checkNotActivated(client, source_system, lpar_name); !idle) {
    return std::unexpected(Error::Wrap(what, idle.error()));
  }
  // The same line as the plain move: the console picks the inactive kind from the state checked
  // above.
  return runMigrlpar(client, moveCommand(source_system, target_system, lpar_name), what);
}

Status MigrateLPARToRemoteHMC(const Client& client, std::string_view source_system,
                              std::string_view target_system, std::string_view lpar_name,
                              std::string_view remote_hmc, std::string_view user,
                              std::string_view password) {
  const std::string what = fmt::format("remote HMC LPM migration failed for {}", lpar_name);
  // The move is sent only after the keys are in place. The password goes to EnsureRemoteHMCKeys
  // only and is not part of the migrlpar line.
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

// The client is never used. The ErrNotSupported error is built and returned without running any
// command.
Status CleanupLPM(const Client& /*client*/, std::string_view system_name,
                  std::string_view lpar_name) {
  return std::unexpected(
      Error::Wrap(fmt::format("LPM cleanup failed for {} on {}", lpar_name, system_name),
                  Error::Wrap("cleaning up after a move", ErrNotSupported())));
}

}  // namespace vantrel::console

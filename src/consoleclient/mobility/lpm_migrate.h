#ifndef VANTREL_CONSOLECLIENT_MOBILITY_LPM_MIGRATE_H_
#define VANTREL_CONSOLECLIENT_MOBILITY_LPM_MIGRATE_H_

// Starting a move of a partition to another managed system (`migrlpar -o m`) in its four
// forms, and recovering or cancelling a move. Each returns once the console
// accepted its command; a move then runs on the console, to be followed with GetLPMStatus
// or WaitForLPMCompletion (lpm_status.h), which only read.

#include <string_view>

#include "common/error.h"
#include "consoleclient/mobility/lpm_types.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Moves the running partition from `source_system` to `target_system`.
[[nodiscard]] Status MigrateLPAR(const Client& client, std::string_view source_system,
                                 std::string_view target_system, std::string_view lpar_name);

// Starts the move `lpm` describes (see buildLPMCommand). A name the command line cannot carry,
// or a request it has no option for (ErrNotSupported), fails before anything is sent; an
// inactive move (kLPMTypeInactive) reads the partition's state first, as MigrateLPARInactive.
[[nodiscard]] Status MigrateLPARWithOptions(const Client& client, const LPMOperation& lpm);

// Moves the partition while it is not running. The console chooses an inactive move by the
// partition's state, so the state is read first (GetLPARState): a partition that is not Not
// Activated is an error ("LPAR <lpar> is <state> on <system>: an inactive move needs it Not
// Activated"), and no move is sent.
[[nodiscard]] Status MigrateLPARInactive(const Client& client, std::string_view source_system,
                                         std::string_view target_system,
                                         std::string_view lpar_name);

// Moves the partition to `target_system`, which the console at `remote_hmc` manages: makes
// sure that this console can log in there as `user` (EnsureRemoteHMCKeys, which sets the keys
// up with `password` when they are missing), then `migrlpar -o m ... --ip <remote_hmc> -u
// <user>`. The password never appears in the error or the log: the client masks it wherever
// they repeat the command line (see secret_mask.h).
[[nodiscard]] Status MigrateLPARToRemoteHMC(const Client& client, std::string_view source_system,
                                            std::string_view target_system,
                                            std::string_view lpar_name, std::string_view remote_hmc,
                                            std::string_view user, std::string_view password);

// Brings the partition back to a usable state after a move that failed.
[[nodiscard]] Status RecoverLPM(const Client& client, std::string_view system_name,
                                std::string_view lpar_name);
// Stops the partition's move while it runs (`migrlpar -o s`, on the source system); the
// partition stays on its system.
[[nodiscard]] Status CancelLPM(const Client& client, std::string_view system_name,
                               std::string_view lpar_name);
// The console has no command that clears what a move left behind: fails with ErrNotSupported
// ("LPM cleanup failed for <lpar> on <system>: cleaning up after a move: not supported by the
// HMC command line") and sends nothing.
[[nodiscard]] Status CleanupLPM(const Client& client, std::string_view system_name,
                                std::string_view lpar_name);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_MOBILITY_LPM_MIGRATE_H_

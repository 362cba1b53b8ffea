#ifndef VANTREL_CONSOLECLIENT_MOBILITY_LPM_STATUS_H_
#define VANTREL_CONSOLECLIENT_MOBILITY_LPM_STATUS_H_

// Following a move: one reading of where the partition stands, and a wait that reads it until
// the move completes, ends without the partition leaving its source, or takes too long.
//
// Both only read listings. The console has no command that reports a move and changes
// nothing: its `migrlpar -o s` stops the move (CancelLPM). A moving partition shows
// "Migrating - Running" or "Migrating - Not Activated" on its source system, and a move has
// completed once the partition has left the source and is listed on the target.

#include <chrono>
#include <optional>
#include <string_view>

#include "common/env.h"
#include "common/error.h"
#include "consoleclient/mobility/lpm_types.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Where the move of `lpar_name` from `source_system` to `target_system` stands:
// `lssyscfg -r lpar -m <source> --filter "lpar_names=<lpar>" -F state`, and when the source no
// longer has the partition (HSCL8012), `lssyscfg -r lpar -m <target> -F name`. The state is
// the partition's state on the source while it is there, and kLPMStateCompleted once it is
// gone from there and listed on the target. `remote_hmc`, the address of another console
// that manages the target, says that this console cannot list the target: the partition's
// absence from the source then means the move completed, and the target is not read.
// A partition on neither system is an error ("LPAR <lpar> is on neither <source> nor
// <target>"), and so is a name that a console filter cannot carry (a comma, a double quote),
// refused before anything is sent. Errors are wrapped in "failed to get LPM status for <lpar>
// on <source>".
[[nodiscard]] Result<LPMStatus> GetLPMStatus(const Client& client, std::string_view source_system,
                                             std::string_view target_system,
                                             std::string_view lpar_name,
                                             std::string_view remote_hmc = {});

// How a wait for a move ended.
struct LPMWaitOutcome {
  // The last status read; none when the status reading itself failed.
  std::optional<LPMStatus> LastStatus;
  // Success when the move completed; else the reading's error unchanged, "LPM failed: <lpar>
  // is <state> on <source>, not moving to <target>" or "LPM timeout after <limit>".
  Status Outcome;
};

// Reads the move's status (GetLPMStatus, with `remote_hmc` for a target another console
// manages) at once and then every `poll_interval`, sleeping on
// `env`'s clock, until the move has completed (success), the partition is on the source in a
// state that is not a moving one (the move was stopped or failed and the partition stayed),
// or more than `time_limit` has passed since the start; the limit is tested only after a
// reading, so a wait may overrun it by one interval and one reading. Nothing else ends it
// early.
[[nodiscard]] LPMWaitOutcome WaitForLPMCompletion(const Client& client, const Env& env,
                                                  std::string_view source_system,
                                                  std::string_view target_system,
                                                  std::string_view lpar_name,
                                                  std::chrono::nanoseconds poll_interval,
                                                  std::chrono::nanoseconds time_limit,
                                                  std::string_view remote_hmc = {});

// Whether the console's listing `output` (one name a line, as `-F name` prints them) lists
// the partition `lpar_name`.
[[nodiscard]] bool listsLPAR(std::string_view output, std::string_view lpar_name);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_MOBILITY_LPM_STATUS_H_

#ifndef VANTREL_CONSOLECLIENT_MOBILITY_LPM_STATUS_H_
#define VANTREL_CONSOLECLIENT_MOBILITY_LPM_STATUS_H_

// Following a move: one reading of its progress (`migrlpar -o s`), and a wait that reads it
// until the move completes, fails or takes too long.

#include <chrono>
#include <optional>
#include <string_view>

#include "common/env.h"
#include "common/error.h"
#include "consoleclient/mobility/lpm_types.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// The progress of the move of `lpar_name` from `system_name`, its source.
[[nodiscard]] Result<LPMStatus> GetLPMStatus(const Client& client, std::string_view system_name,
                                             std::string_view lpar_name);

// The status a status query's output gives: its attribute record's state, progress (0 when
// missing or no number), remaining_time, dest_sys, error and phase; the source system and
// the partition are the names given. Missing attributes read as empty text.
[[nodiscard]] LPMStatus readLPMStatus(std::string_view output, std::string_view system_name,
                                      std::string_view lpar_name);

// How a wait for a move ended.
struct LPMWaitOutcome {
  // The last status read; none when the status query itself failed.
  std::optional<LPMStatus> LastStatus;
  // Success when the move completed; else the query's error unchanged, "LPM failed: <the
  // console's message>" or "LPM timeout after <limit>".
  Status Outcome;
};

// Reads the move's status at once and then every `poll_interval`, sleeping on `env`'s clock,
// until its state is exactly "Completed" (success) or "Failed", or until more than
// `time_limit` has passed since the start; the limit is tested only after a reading, so a
// wait may overrun it by one interval and one query. Nothing else ends it early.
[[nodiscard]] LPMWaitOutcome WaitForLPMCompletion(const Client& client, const Env& env,
                                                  std::string_view system_name,
                                                  std::string_view lpar_name,
                                                  std::chrono::nanoseconds poll_interval,
                                                  std::chrono::nanoseconds time_limit);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_MOBILITY_LPM_STATUS_H_

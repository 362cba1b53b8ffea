#ifndef VANTREL_HMCSIM_COMMANDS_MOBILITY_MIGRATION_CHECKS_H_
#define VANTREL_HMCSIM_COMMANDS_MOBILITY_MIGRATION_CHECKS_H_

// The checks of `migrlpar -o v` (and of -o m, which validates before it moves): whether the
// partition can move to the target system, and what the move would be.
//
// The console's codes and texts for these refusals are not known from any capture; the codes
// (HSCLA2..) and the wording are ours, in the console's style.

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "hmcsim/commands/mobility/migration_request.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// Why a validation or a move is refused: one console message on its own (a system or
// partition it does not know, another console it cannot log in to), or the validation's
// errors with its warnings.
struct MoveRefusal {
  std::optional<std::string> message;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

// A move that passed the checks.
struct MovePlan {
  Migration move;                               // everything but its timing and outcome
  std::optional<std::chrono::minutes> timeout;  // -w: the move fails when it takes longer
  std::vector<std::string> warnings;
};

// Checks the request against `data` (without changing it): systems, the other console's
// login, the partition's kind, state (Running: an active move; Not Activated: an inactive
// one) and mobility, its name and ID on the target, the profile name, its physical slots,
// the target's free memory and processors, and the mappings. Every problem found is
// reported at once, as a validation does.
[[nodiscard]] std::expected<MovePlan, MoveRefusal> CheckMove(WorldData& data,
                                                             const MoveRequest& request);

// A refused validation or move as the console answers it: the message alone, or "Errors:"
// and "Warnings:" with their lines; exit status 1.
[[nodiscard]] shell::Outcome RefusalOutcome(const MoveRefusal& refusal);

// A validation or move that passed: its warnings under "Warnings:", or nothing; exit 0.
[[nodiscard]] shell::Outcome AcceptedOutcome(const std::vector<std::string>& warnings);

// The local system that `-m` names (its name or its tttt-mmm*sssssss form), or null.
[[nodiscard]] ManagedSystem* FindLocalSystem(WorldData& data, std::string_view name);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MOBILITY_MIGRATION_CHECKS_H_

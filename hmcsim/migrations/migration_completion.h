#ifndef VANTREL_HMCSIM_MIGRATIONS_MIGRATION_COMPLETION_H_
#define VANTREL_HMCSIM_MIGRATIONS_MIGRATION_COMPLETION_H_

// The end of a move that succeeds: the partition leaves its source system and arrives on
// the target. Internal to hmcsim/migrations/migrations.cc.

#include <expected>
#include <string>

#include "hmcsim/world/world.h"

namespace vantrel::hmcsim {

// Takes the partition of `move` off its source system, with its physical slots (freed) and
// the Virtual I/O Server adapters that served it there, and puts it on the target under its
// new name and ID, in the state it had before the move, holding what the move reserved
// there. Its profiles go with it: a live move writes what the partition holds into the
// profile the move names (else the one it runs with), and its virtual SCSI and Fibre Channel
// client adapters are served by a Virtual I/O Server of the target (the mapping's, else the
// first of the move's list, else the first there). When the world no longer allows the move
// (the partition, a system or the name is gone), the error says why and nothing changes.
[[nodiscard]] std::expected<void, std::string> CompleteMigration(WorldData& data,
                                                                 const Migration& move);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_MIGRATIONS_MIGRATION_COMPLETION_H_

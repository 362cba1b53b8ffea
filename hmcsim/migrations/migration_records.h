#ifndef VANTREL_HMCSIM_MIGRATIONS_MIGRATION_RECORDS_H_
#define VANTREL_HMCSIM_MIGRATIONS_MIGRATION_RECORDS_H_

// What the console remembers of moves of partitions between managed systems (partition
// mobility): the moves under way and done, and the failures a test arranged for moves to
// come. The world holds them; hmcsim/migrations/migrations.h makes them progress over time.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::hmcsim {

// Where one virtual SCSI or Fibre Channel client adapter is to be served on the target, as
// a mapping of `migrlpar -i` names it: the destination Virtual I/O Server by name or by ID,
// its slot and, for Fibre Channel, its physical port.
struct MigrationMapping {
  int client_slot = 0;
  std::string target_vios;            // empty when the ID names it
  std::optional<int> target_vios_id;  // nullopt when the name names it
  std::optional<int> target_slot;     // nullopt: the server's next free slot
  std::string device;                 // physical port on the target; empty: any
};

// A failure a test arranged for the next move of one partition.
struct PlannedMigrationFailure {
  std::string system;     // the source system's name
  std::string lpar_name;  // the partition's name there
  int at_percent = 50;    // how far the move gets before it fails
  std::string message;    // the console's reason
};

// How a move stands.
enum class MigrationOutcome { kRunning, kCompleted, kFailed, kStopped };

// One move of a partition, from the moment the console accepted it.
struct Migration {
  std::string source_system;
  std::string lpar_name;  // on the source
  int lpar_id = 0;        // on the source
  std::string target_system;
  std::string target_console;  // the other console's address; empty: this console
  std::string remote_user;     // the user on the other console
  std::string target_lpar_name;
  int target_lpar_id = 0;
  std::string target_profile;  // the profile -n names; empty: none
  bool inactive = false;
  std::vector<MigrationMapping> scsi_mappings;
  std::vector<MigrationMapping> fc_mappings;
  std::string prior_state;  // the partition's state when the move began
  // What the move holds on the target system until it ends (memory in MB, processing units).
  std::int64_t reserved_mb = 0;
  double reserved_units = 0;
  std::int64_t memory_mb = 0;  // the memory to transfer, for the byte counts
  // The mover service partitions (Virtual I/O Servers) on both sides; empty: none.
  std::string source_msp;
  int source_msp_id = 0;
  std::string target_msp;
  int target_msp_id = 0;

  std::chrono::steady_clock::time_point started;
  std::chrono::milliseconds duration{0};
  // When the move fails, counted from its start, and why; nullopt: it does not fail.
  std::optional<std::chrono::milliseconds> fails_after;
  int failure_progress = 0;  // how far it gets, in percent
  std::string failure_message;

  MigrationOutcome outcome = MigrationOutcome::kRunning;
  int final_progress = 0;  // how far an ended move got
  std::string error;       // why it failed or stopped, as the console's record keeps it
  bool recovered = false;  // a failed move whose partition was brought back
};

// Every move the console knows of, oldest first, and the failures arranged for later ones.
struct Migrations {
  std::vector<Migration> moves;
  std::vector<PlannedMigrationFailure> planned_failures;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_MIGRATIONS_MIGRATION_RECORDS_H_

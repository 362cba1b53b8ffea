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

// Where one virtual SCSI or Fibre Channel client adapter is to be served on the target:
// client-slot/source-VIOS/source-slot/target-VIOS/target-slot[/device].
struct MigrationMapping {
  int client_slot = 0;
  std::string source_vios;
  int source_slot = 0;
  std::string target_vios;
  int target_slot = 0;
  std::string device;  // backing device or physical port on the target; empty: any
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
  std::string target_profile;  // the profile -f names; empty: none
  bool inactive = false;
  std::vector<std::string> target_vios;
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
  // The console's clock when the move began and ended, for its history.
  std::chrono::system_clock::time_point start_time;
  std::optional<std::chrono::system_clock::time_point> end_time;

  MigrationOutcome outcome = MigrationOutcome::kRunning;
  int final_progress = 0;   // how far an ended move got
  std::string error;        // why it failed or stopped
  bool recovered = false;   // a failed move whose partition was brought back
  bool cleaned_up = false;  // no longer reported as the partition's move; kept as history
};

// Every move the console knows of, oldest first, and the failures arranged for later ones.
struct Migrations {
  std::vector<Migration> moves;
  std::vector<PlannedMigrationFailure> planned_failures;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_MIGRATIONS_MIGRATION_RECORDS_H_

#ifndef VANTREL_HMCSIM_COMMANDS_MOBILITY_MIGRATION_REQUEST_H_
#define VANTREL_HMCSIM_COMMANDS_MOBILITY_MIGRATION_REQUEST_H_

// The move a `migrlpar -o v|m` line asks for, read from the options of a real console:
// -m SOURCE -t TARGET [--ip ADDRESS [-u USER]] {-p NAME | --id ID} [-n PROFILE]
// [-i "DATA"] [-w MINUTES]. DATA may hold virtual_scsi_mappings, virtual_fc_mappings and
// dest_lpar_id. Whether the move is active or inactive is for the partition's state to say,
// and the partition keeps its name.

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/partition_target.h"
#include "hmcsim/migrations/migration_records.h"

namespace vantrel::hmcsim::commands {

// The login on another console that manages the target system, with the keys mkauthkeys set
// up (a console's migrlpar takes no password).
struct RemoteLogin {
  std::string ipaddr;
  std::string user;
};

// What a validation or a move is asked to do.
struct MoveRequest {
  std::string source_system;
  std::string target_system;
  PartitionTarget partition;
  std::optional<std::string> profile;  // -n: the profile to write on the target
  std::vector<MigrationMapping> scsi_mappings;
  std::vector<MigrationMapping> fc_mappings;
  std::optional<int> target_lpar_id;  // dest_lpar_id
  std::optional<int> wait_minutes;    // -w
  std::optional<RemoteLogin> remote;
};

// Reads the request of a validation or a move; `remote_user` is the user of a remote login
// (RemoteUser). A bad line is the usage error (or, for -i data the console cannot read, its
// HSCL message) the command answers with.
[[nodiscard]] std::expected<MoveRequest, shell::Outcome> ReadMoveRequest(
    const HmcArguments& arguments, const std::string& remote_user, std::string_view usage);

// The mappings of one -i list value. SCSI elements are CLIENT_SLOT/[VIOS_NAME]/[VIOS_ID]
// [/VIOS_SLOT], Fibre Channel ones CLIENT_SLOT/[VIOS_NAME]/[VIOS_ID][/[VIOS_SLOT][/PORT]],
// each naming the destination Virtual I/O Server by exactly one of name and ID; the error
// is the console's message.
[[nodiscard]] std::expected<std::vector<MigrationMapping>, std::string> ReadMappings(
    std::string_view attribute, std::string_view value, bool fibre_channel);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MOBILITY_MIGRATION_REQUEST_H_

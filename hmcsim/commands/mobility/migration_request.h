#ifndef VANTREL_HMCSIM_COMMANDS_MOBILITY_MIGRATION_REQUEST_H_
#define VANTREL_HMCSIM_COMMANDS_MOBILITY_MIGRATION_REQUEST_H_

// The move a `migrlpar -o v|m` line asks for, read from its options as the console client
// writes them: -m SOURCE -t TARGET {-p NAME | --id ID} [--inactive] [-n NEW_NAME]
// [-f PROFILE] [--ip ADDRESS [-u USER]] [--vios "A,B"]
// [-i "virtual_scsi_mappings=..."] [--timeout SECONDS].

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
  bool inactive = false;
  std::optional<std::string> new_name;
  std::optional<std::string> profile;
  std::vector<std::string> vios;
  std::vector<MigrationMapping> scsi_mappings;
  std::vector<MigrationMapping> fc_mappings;
  std::optional<int> timeout_seconds;
  std::optional<RemoteLogin> remote;
};

// Reads the request of a validation or a move; `remote_user` is the user of a remote login
// (RemoteUser). A bad line is the usage error (or, for -i data the console cannot read, its
// HSCL message) the command answers with.
[[nodiscard]] std::expected<MoveRequest, shell::Outcome> ReadMoveRequest(
    const HmcArguments& arguments, const std::string& remote_user, std::string_view usage);

// The mappings of one -i list value: elements CLIENT/SOURCE_VIOS/SOURCE_SLOT/TARGET_VIOS/
// TARGET_SLOT[/DEVICE]; the error is the console's message.
[[nodiscard]] std::expected<std::vector<MigrationMapping>, std::string> ReadMappings(
    std::string_view attribute, std::string_view value);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MOBILITY_MIGRATION_REQUEST_H_

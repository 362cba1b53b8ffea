/*
 * Reads the options of a `migrlpar -o v|m` line into a MoveRequest. ReadMoveRequest takes -m, -t,
 * the partition, -n and -w in that order, then hands any -i text to ReadMigrationData, which
 * splits it into attributes and passes each mapping list to ReadMappings; the remote login is read
 * last. Each step stops at its first error: option problems come back as usage errors, and
 * unreadable -i data as the console's message wrapped by ConsoleError. The request is filled in
 * place, so a later attribute of the same name replaces an earlier one.
 */
#include "hmcsim/commands/mobility/migration_request.h"

#include <fmt/format.h>

#include "hmcsim/commands/config_data.h"
#include "hmcsim/commands/config_values.h"

namespace vantrel::hmcsim::commands {
namespace {

// The pieces of `text` between `separator`s, empty ones included.
std::vector<std::string> SplitMigrationFields(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    // When no separator is left, end is npos and end - start stays huge, so substr takes the rest
    // of the text: "5//7" gives "5", "" and "7", and an empty text gives one empty piece.
    const std::size_t end = text.find(separator, start);
    pieces.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

// A number field of a mapping or of the data; nullopt when it is no number in range.
std::optional<int> MigrationNumber(std::string_view text, int min, int max) {
  // The range check is left to ReadInteger with the same bounds; this only converts its result to
  // int.
  const auto number = ReadInteger(text, min, max);
  if (!number) return std::nullopt;
  return static_cast<int>(*number);
}

std::expected<void, shell::Outcome> ReadMigrationData(const std::string& data,
                                                      MoveRequest& request) {
  // A syntax error in the data, such as a bare comma inside an unquoted mapping list, stops the
  // whole read before any attribute is looked at.
  const auto attributes = ParseConfigData(data);
  if (!attributes) return std::unexpected(ConsoleError(attributes.error()));
  for (const ConfigAttribute& attribute : *attributes) {
    if (attribute.name == "dest_lpar_id") {
      // Partition IDs run from 1 to 65535, so "0" or "70000" is an invalid value, not a usage
      // error.
      request.target_lpar_id = MigrationNumber(attribute.value, 1, 65535);
      if (!request.target_lpar_id) {
        return std::unexpected(ConsoleError(InvalidValueMessage(attribute.name, attribute.value)));
      }
      continue;
    }
    const bool fibre_channel = attribute.name == "virtual_fc_mappings";
    // Any name other than dest_lpar_id and the two mapping lists is refused, for example
    // dest_lpar_name.
    if (!fibre_channel && attribute.name != "virtual_scsi_mappings") {
      return std::unexpected(ConsoleError(UnknownAttributeMessage(attribute.name)));
    }
    auto mappings = ReadMappings(attribute.name, attribute.value, fibre_channel);
    if (!mappings) return std::unexpected(ConsoleError(mappings.error()));
    (fibre_channel ? request.fc_mappings : request.scsi_mappings) = std::move(*mappings);
  }
  return {};
}

std::expected<std::optional<RemoteLogin>, shell::Outcome> ReadRemoteLogin(
    const HmcArguments& arguments, const std::string& remote_user, std::string_view usage) {
  const auto ipaddr = arguments.Value("--ip");
  if (!ipaddr) {
    // -u alone is a usage error, while --ip alone is accepted and takes the user from remote_user.
    if (arguments.Value("-u")) {
      return std::unexpected(
          UsageError("The -u option is only valid with the --ip option.", usage));
    }
    // No --ip: the move stays with this console and request.remote stays empty.
    return std::nullopt;
  }
  return RemoteLogin{.ipaddr = *ipaddr, .user = remote_user};
}

}  // namespace

std::expected<std::vector<MigrationMapping>, std::string> ReadMappings(std::string_view attribute,
                                                                       std::string_view value,
                                                                       bool fibre_channel) {
  const auto elements = SplitConfigList(value);
  if (!elements) return std::unexpected(elements.error());
  std::vector<MigrationMapping> mappings;
  for (const std::string& element : *elements) {
    const std::vector<std::string> fields = SplitMigrationFields(element, '/');
    // At least three fields are always needed; five are only allowed for Fibre Channel, so
    // "5/vios2//30/fcs0" is refused as a SCSI mapping.
    const std::size_t most = fibre_channel ? 5 : 4;
    const auto invalid = [&] { return std::unexpected(InvalidValueMessage(attribute, element)); };
    if (fields.size() < 3 || fields.size() > most) return invalid();
    MigrationMapping mapping;
    // Client slot 0 is accepted here, while the target slot below must be at least 2.
    const std::optional<int> client_slot = MigrationNumber(fields[0], 0, 65535);
    if (!client_slot) return invalid();
    mapping.client_slot = *client_slot;
    mapping.target_vios = fields[1];
    if (!fields[2].empty()) {
      mapping.target_vios_id = MigrationNumber(fields[2], 1, 65535);
      if (!mapping.target_vios_id) return invalid();
    }
    // Exactly one of the name and the ID names the destination Virtual I/O Server.
    if (mapping.target_vios.empty() == !mapping.target_vios_id) return invalid();
    if (fields.size() > 3 && !fields[3].empty()) {
      mapping.target_slot = MigrationNumber(fields[3], 2, 65535);
      if (!mapping.target_slot) return invalid();
    }
    // Only Fibre Channel elements can reach a fifth field, the port.
    if (fields.size() > 4) mapping.device = fields[4];
    mappings.push_back(std::move(mapping));
  }
  return mappings;
}

std::expected<MoveRequest, shell::Outcome> ReadMoveRequest(const HmcArguments& arguments,
                                                           const std::string& remote_user,
                                                           std::string_view usage) {
  MoveRequest request;
  const auto source = arguments.Value("-m");
  // -m is checked before -t, so a line missing both reports -m.
  if (!source) return std::unexpected(UsageError("A required option is missing: -m", usage));
  const auto target = arguments.Value("-t");
  if (!target) return std::unexpected(UsageError("A required option is missing: -t", usage));
  request.source_system = *source;
  request.target_system = *target;
  auto partition = ReadPartitionTarget(arguments, "-p", usage);
  if (!partition) return std::unexpected(partition.error());
  request.partition = *partition;
  request.profile = arguments.Value("-n");
  if (const auto wait = arguments.Value("-w")) {
    // -w must be 1 to 1440 minutes; "-w 0" is a usage error.
    request.wait_minutes = MigrationNumber(*wait, 1, 1440);
    if (!request.wait_minutes) {
      return std::unexpected(
          UsageError(fmt::format("An invalid value was entered for -w: {}", *wait), usage));
    }
  }
  // The -i data is read only after every plain option has passed, so a bad -w is reported before
  // bad data.
  if (const auto data = arguments.Value("-i")) {
    if (auto read = ReadMigrationData(*data, request); !read) {
      return std::unexpected(read.error());
    }
  }
  auto remote = ReadRemoteLogin(arguments, remote_user, usage);
  if (!remote) return std::unexpected(remote.error());
  request.remote = std::move(*remote);
  return request;
}

}  // namespace vantrel::hmcsim::commands

#include "hmcsim/commands/mobility/migration_request.h"

#include <fmt/format.h>

#include "hmcsim/commands/config_data.h"
#include "hmcsim/commands/config_values.h"

namespace vantrel::hmcsim::commands {
namespace {

// The pieces of `text` between `separator`s, empty ones included.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    pieces.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

std::expected<void, shell::Outcome> ReadMappingData(const std::string& data, MoveRequest& request) {
  const auto attributes = ParseConfigData(data);
  if (!attributes) return std::unexpected(ConsoleError(attributes.error()));
  for (const ConfigAttribute& attribute : *attributes) {
    std::vector<MigrationMapping>* target = nullptr;
    if (attribute.name == "virtual_scsi_mappings") target = &request.scsi_mappings;
    if (attribute.name == "virtual_fc_mappings") target = &request.fc_mappings;
    if (target == nullptr) {
      return std::unexpected(ConsoleError(UnknownAttributeMessage(attribute.name)));
    }
    auto mappings = ReadMappings(attribute.name, attribute.value);
    if (!mappings) return std::unexpected(ConsoleError(mappings.error()));
    *target = std::move(*mappings);
  }
  return {};
}

std::expected<std::optional<RemoteLogin>, shell::Outcome> ReadRemoteLogin(
    const HmcArguments& arguments, const std::string& remote_user, std::string_view usage) {
  const auto ipaddr = arguments.Value("--ip");
  if (!ipaddr) {
    if (arguments.Value("-u")) {
      return std::unexpected(
          UsageError("The -u option is only valid with the --ip option.", usage));
    }
    return std::nullopt;
  }
  return RemoteLogin{.ipaddr = *ipaddr, .user = remote_user};
}

}  // namespace

std::expected<std::vector<MigrationMapping>, std::string> ReadMappings(std::string_view attribute,
                                                                       std::string_view value) {
  const auto elements = SplitConfigList(value);
  if (!elements) return std::unexpected(elements.error());
  std::vector<MigrationMapping> mappings;
  for (const std::string& element : *elements) {
    const std::vector<std::string> fields = Split(element, '/');
    const auto number = [&](std::size_t index) { return ReadInteger(fields[index], 0, 65535); };
    if ((fields.size() != 5 && fields.size() != 6) || !number(0) || !number(2) || !number(4) ||
        fields[1].empty() || fields[3].empty()) {
      return std::unexpected(InvalidValueMessage(attribute, element));
    }
    mappings.push_back({.client_slot = static_cast<int>(*number(0)),
                        .source_vios = fields[1],
                        .source_slot = static_cast<int>(*number(2)),
                        .target_vios = fields[3],
                        .target_slot = static_cast<int>(*number(4)),
                        .device = fields.size() == 6 ? fields[5] : ""});
  }
  return mappings;
}

std::expected<MoveRequest, shell::Outcome> ReadMoveRequest(const HmcArguments& arguments,
                                                           const std::string& remote_user,
                                                           std::string_view usage) {
  MoveRequest request;
  const auto source = arguments.Value("-m");
  if (!source) return std::unexpected(UsageError("A required option is missing: -m", usage));
  const auto target = arguments.Value("-t");
  if (!target) return std::unexpected(UsageError("A required option is missing: -t", usage));
  request.source_system = *source;
  request.target_system = *target;
  auto partition = ReadPartitionTarget(arguments, "-p", usage);
  if (!partition) return std::unexpected(partition.error());
  request.partition = *partition;
  request.inactive = arguments.Has("--inactive");
  request.new_name = arguments.Value("-n");
  request.profile = arguments.Value("-f");
  if (const auto vios = arguments.Value("--vios")) {
    for (std::string& name : Split(*vios, ',')) {
      if (name.empty()) {
        return std::unexpected(
            UsageError(fmt::format("An invalid value was entered for --vios: {}", *vios), usage));
      }
      request.vios.push_back(std::move(name));
    }
  }
  if (const auto timeout = arguments.Value("--timeout")) {
    const auto seconds = ReadInteger(*timeout, 1, 86400);
    if (!seconds) {
      return std::unexpected(UsageError(
          fmt::format("An invalid value was entered for --timeout: {}", *timeout), usage));
    }
    request.timeout_seconds = static_cast<int>(*seconds);
  }
  if (const auto data = arguments.Value("-i")) {
    if (auto read = ReadMappingData(*data, request); !read) return std::unexpected(read.error());
  }
  auto remote = ReadRemoteLogin(arguments, remote_user, usage);
  if (!remote) return std::unexpected(remote.error());
  request.remote = std::move(*remote);
  return request;
}

}  // namespace vantrel::hmcsim::commands

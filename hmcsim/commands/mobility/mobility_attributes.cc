#include "hmcsim/commands/mobility/mobility_attributes.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace vantrel::hmcsim::commands {
namespace {

// How many partitions a system moves at once; the console has no attribute of that name,
// and this is the figure real systems report for concurrent active migrations.
constexpr std::string_view kMaxMovesAtOnce = "16";

std::string MobilityAttributesFlag(bool value) { return value ? "1" : "0"; }

}  // namespace

bool MigrationAllowed(const Partition& partition) {
  return std::ranges::none_of(partition.optional_settings, [](const auto& setting) {
    return setting.first == "migration_disabled" && setting.second == "1";
  });
}

bool MobilityCapable(const ManagedSystem& system, const Partition& partition) {
  const bool system_moves = system.Capability("active_lpar_mobility_capable") == "1" ||
                            system.Capability("inactive_lpar_mobility_capable") == "1";
  return system_moves && !partition.IsVirtualIoServer() && MigrationAllowed(partition);
}

const std::vector<std::string>& PartitionMobilityFieldNames() {
  static const std::vector<std::string> kNames = {"mobility_capable"};
  return kNames;
}

void AddPartitionMobilityFields(const ManagedSystem& system, const Partition& partition,
                                Record& record) {
  record.push_back(
      {"mobility_capable", MobilityAttributesFlag(MobilityCapable(system, partition))});
}

const std::vector<std::string>& SystemMobilityFieldNames() {
  static const std::vector<std::string> kNames = {"max_lpars_per_migrate", "mobility_capable",
                                                  "mover_service_lpar"};
  return kNames;
}

void AddSystemMobilityFields(const ManagedSystem& system, Record& record) {
  const bool capable = !system.IsDown() && system.Capability("active_lpar_mobility_capable") == "1";
  // The mover service partition is a running Virtual I/O Server; the first one serves.
  std::string mover = "none";
  for (const Partition& partition : system.partitions) {
    if (partition.IsVirtualIoServer() && partition.state == "Running") {
      mover = partition.name;
      break;
    }
  }
  record.push_back({"max_lpars_per_migrate", capable ? std::string(kMaxMovesAtOnce) : "0"});
  record.push_back({"mobility_capable", MobilityAttributesFlag(capable)});
  record.push_back({"mover_service_lpar", mover});
}

MobilityFilter SplitMobilityFilter(std::string_view text) {
  MobilityFilter filter;
  std::vector<std::string> rest;
  bool in_mobility = false;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string word(text.substr(start, comma - start));
    start = comma + 1;
    const std::size_t equals = word.find('=');
    if (equals != std::string::npos) in_mobility = word.substr(0, equals) == "mobility_capable";
    if (!in_mobility) {
      rest.push_back(word);
    } else if (equals != std::string::npos) {
      if (!filter.mobility_capable) filter.mobility_capable.emplace();
      filter.mobility_capable->push_back(word.substr(equals + 1));
    } else {
      filter.mobility_capable->push_back(word);
    }
  }
  if (!rest.empty()) filter.rest = fmt::format("{}", fmt::join(rest, ","));
  return filter;
}

bool MobilityFilterSelects(const MobilityFilter& filter, const ManagedSystem& system,
                           const Partition& partition) {
  if (!filter.mobility_capable) return true;
  return std::ranges::find(*filter.mobility_capable,
                           MobilityAttributesFlag(MobilityCapable(system, partition))) !=
         filter.mobility_capable->end();
}

std::expected<void, std::string> CheckRemoteRestartChange(const ManagedSystem& system,
                                                          const Partition& partition) {
  // Neither code nor wording of these refusals is known from a capture; they are ours.
  if (system.Capability("powervm_lpar_remote_restart_capable") != "1") {
    return std::unexpected(fmt::format(
        "HSCLB0D2 The managed system {} does not support simplified remote restart.", system.name));
  }
  if (partition.state != "Not Activated") {
    return std::unexpected(fmt::format(
        "HSCLB0D3 The simplified remote restart capability of partition {} can only be changed "
        "while the partition is in the Not Activated state.",
        partition.name));
  }
  return {};
}

}  // namespace vantrel::hmcsim::commands

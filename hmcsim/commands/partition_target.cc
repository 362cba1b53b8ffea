/*
 * Resolves the single partition a change command names. ReadPartitionTarget enforces exactly one
 * of a name option and --id and parses the ID. NamedTarget reuses it with an empty usage to name
 * the partition together with -m before the command runs. FindTarget and FindTargetProfile look
 * the names up, turning a miss into the console's HSCL8012 text. CheckNotActivated is a separate
 * state gate for changes that need the partition off.
 */
#include "hmcsim/commands/partition_target.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

namespace vantrel::hmcsim::commands {

std::expected<PartitionTarget, shell::Outcome> ReadPartitionTarget(const HmcArguments& arguments,
                                                                   std::string_view name_option,
                                                                   std::string_view usage) {
  PartitionTarget target;
  target.name = arguments.Value(name_option);
  const auto id_text = arguments.Value("--id");
  // Both options at once and neither option are each usage errors, checked before the ID is
  // parsed.
  if (target.name && id_text) {
    return std::unexpected(UsageError(
        fmt::format("The {} and --id options cannot both be specified.", name_option), usage));
  }
  if (!target.name && !id_text) {
    return std::unexpected(
        UsageError(fmt::format("A required option is missing: {} or --id", name_option), usage));
  }
  if (id_text) {
    int id = 0;
    const char* end = id_text->data() + id_text->size();
    const auto [stop, error] = std::from_chars(id_text->data(), end, id);
    // The whole text must be decimal digits giving an int of at least 1. Example: 7 passes; 0, -3,
    // 7x and a number too large for int are refused, the last through from_chars' range error.
    if (id_text->empty() || error != std::errc() || stop != end || id < 1) {
      return std::unexpected(
          UsageError(fmt::format("An invalid partition ID was entered: {}", *id_text), usage));
    }
    target.id = id;
  }
  return target;
}

std::optional<NamedPartition> NamedTarget(const HmcArguments& arguments,
                                          std::string_view name_option) {
  const auto system = arguments.Value("-m");
  // The usage is empty because any error is dropped here; only whether the line names a partition
  // matters.
  const auto target = ReadPartitionTarget(arguments, name_option, "");
  if (!system || !target) return std::nullopt;
  return NamedPartition{.system = *system, .name = target->name, .id = target->id};
}

std::expected<Partition*, std::string> FindTarget(ManagedSystem& system,
                                                  const PartitionTarget& target) {
  auto& partitions = system.partitions;
  // An ID, when given, drives the search and a name then only has to match the partition found;
  // without an ID the name is searched. Example: ID 3 with name web matches only when partition 3
  // is named web.
  const auto found =
      target.id ? std::ranges::find(partitions, *target.id, &Partition::id)
                : std::ranges::find(partitions, target.name.value_or(""), &Partition::name);
  // Only the first partition with that ID or name is considered.
  if (found != partitions.end() && (!target.id || !target.name || found->name == *target.name)) {
    return &*found;
  }
  // The message names what the target gave: both, the ID, or the name.
  if (target.id && target.name) {
    return std::unexpected(fmt::format("HSCL8012 The partition named {} with ID {} was not found.",
                                       *target.name, *target.id));
  }
  if (target.id) {
    return std::unexpected(
        fmt::format("HSCL8012 The partition with ID {} was not found.", *target.id));
  }
  // With neither name nor ID the search is for an empty name, and the message prints it empty.
  return std::unexpected(
      fmt::format("HSCL8012 The partition named {} was not found.", target.name.value_or("")));
}

std::expected<PartitionProfile*, std::string> FindTargetProfile(Partition& partition,
                                                                std::string_view profile_name) {
  auto& profiles = partition.profiles;
  // Profile names compare exactly, and the first match is returned.
  const auto found = std::ranges::find(profiles, profile_name, &PartitionProfile::name);
  if (found != profiles.end()) return &*found;
  // The console's wording for a missing profile is not known from any capture; it follows
  // its message for a missing partition.
  return std::unexpected(fmt::format("HSCL8012 The profile named {} of partition {} was not found.",
                                     profile_name, partition.name));
}

std::expected<void, std::string> CheckNotActivated(const Partition& partition) {
  // Only the exact state text Not Activated passes; every other state is refused.
  if (partition.state == "Not Activated") return {};
  // The console's text for a start of a partition that is not off; the console words other
  // changes that need the partition off the same way.
  return std::unexpected(std::string(
      "HSCL05EA The partition must be in the Not Activated state to perform this operation."));
}

}  // namespace vantrel::hmcsim::commands

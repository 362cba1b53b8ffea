/*
 * Saves a partition's live configuration as a named profile, and changes only `partition`;
 * `system` is read for its slot table. It checks the name and the partition's state, then picks a
 * base profile: the one being overwritten, else the one the partition runs, else a
 * default-constructed one. The partition's live fields are copied over that base. The physical
 * slot list is rebuilt from the slots the system now assigns to the partition.
 */
#include "hmcsim/commands/mksyscfg/profile_save.h"

#include <algorithm>

#include <fmt/format.h>

#include "hmcsim/commands/mksyscfg/partition_config.h"

namespace vantrel::hmcsim::commands {

std::expected<void, std::string> SaveCurrentConfiguration(const ManagedSystem& system,
                                                          Partition& partition,
                                                          const std::string& profile_name,
                                                          bool force) {
  // Both bounds are checked first, so an over-long name is refused even when the partition is not
  // active.
  if (profile_name.empty() || profile_name.size() > kMaxNameLength) {
    return std::unexpected(
        fmt::format("HSCL059F The profile name {} cannot be empty or longer than {} characters.",
                    profile_name, kMaxNameLength));
  }
  if (!partition.IsActive()) {
    return std::unexpected(fmt::format(
        "HSCL05EB The current configuration of partition {} cannot be saved because the "
        "partition is in the {} state.",
        partition.name, partition.state));
  }
  const auto existing =
      std::ranges::find(partition.profiles, profile_name, &PartitionProfile::name);
  // With `force` the found iterator serves twice below: as the base whose other settings are kept,
  // and as the place the result is written.
  if (existing != partition.profiles.end() && !force) {
    return std::unexpected(fmt::format(
        "HSCL05F0 Partition {} already has a profile named {}. Use the --force option to "
        "overwrite it.",
        partition.name, profile_name));
  }

  PartitionProfile saved;
  // When no profile matches curr_profile (or default_profile, if curr_profile is empty), `saved`
  // stays default-constructed apart from the fields set next.
  if (existing != partition.profiles.end()) {
    saved = *existing;
  } else if (const PartitionProfile* running =
                 partition.FindProfile(partition.curr_profile.empty() ? partition.default_profile
                                                                      : partition.curr_profile)) {
    saved = *running;
  }
  saved.name = profile_name;
  saved.processors = partition.processors;
  saved.memory = partition.memory;
  saved.max_virtual_slots = partition.max_virtual_slots;
  saved.adapters = partition.adapters;
  saved.boot_mode = partition.boot_mode;
  // The slots it owns now; a slot the profile already asked for keeps its required flag.
  const std::vector<ProfileIoSlot> asked = std::move(saved.io_slots);
  saved.io_slots.clear();
  for (const IoSlot& slot : system.io_slots) {
    if (!slot.assigned_to || slot.assigned_to->id != partition.id) continue;
    // A slot missing from the old list comes out required. For example, an old list {A
    // required=false} with owned slots A and B saves A as not required and B as required.
    const auto before = std::ranges::find(asked, slot.drc_index, &ProfileIoSlot::drc_index);
    saved.io_slots.push_back(
        {.drc_index = slot.drc_index, .required = before == asked.end() || before->required});
  }
  // Writing through `existing` keeps the profile's place in the list; a new profile is appended at
  // the end.
  if (existing != partition.profiles.end()) {
    *existing = std::move(saved);
  } else {
    partition.profiles.push_back(std::move(saved));
  }
  return {};
}

}  // namespace vantrel::hmcsim::commands

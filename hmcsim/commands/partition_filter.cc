/*
 * Turns a --filter text into a partition listing filter and picks a system's partitions with it.
 * ParseListFilter runs the generic name parser, then copies each given name's values into one of
 * the three ListFilter slots. SelectPartitions checks that every named partition and ID exists,
 * then returns those matching both lists, in the system's order; profile names are only stored
 * here.
 */
#include "hmcsim/commands/partition_filter.h"

#include <algorithm>

#include <fmt/format.h>

#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/name_filter.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// nullptr for a name ListFilter has no field for.
std::optional<std::vector<std::string>>* PartitionFilterSlot(ListFilter& filter,
                                                             std::string_view name) {
  if (name == "lpar_names") return &filter.lpar_names;
  if (name == "lpar_ids") return &filter.lpar_ids;
  if (name == "profile_names") return &filter.profile_names;
  return nullptr;
}

// An unset slot means the filter was not given, so every value passes.
bool PartitionFilterContains(const std::optional<std::vector<std::string>>& values,
                             const std::string& value) {
  return !values || std::ranges::find(*values, value) != values->end();
}

}  // namespace

std::expected<ListFilter, Outcome> ParseListFilter(std::string_view text,
                                                   const std::vector<std::string_view>& allowed,
                                                   std::string_view usage) {
  auto parsed = ParseNameFilter(text, allowed, usage);
  if (!parsed) return std::unexpected(parsed.error());
  ListFilter filter;
  // Only allowed names can be in the parsed filter, since ParseNameFilter refuses the rest.
  for (const std::string_view name : allowed) {
    const std::vector<std::string>* values = parsed->Values(name);
    if (values == nullptr) continue;
    std::optional<std::vector<std::string>>* slot = PartitionFilterSlot(filter, name);
    // A name the caller allows but ListFilter cannot hold is refused only when a line gives it.
    if (slot == nullptr) {
      return std::unexpected(
          UsageError(fmt::format("An invalid filter was entered: {}", name), usage));
    }
    *slot = *values;
  }
  return filter;
}

std::expected<std::vector<const Partition*>, Outcome> SelectPartitions(
    const ManagedSystem& system, const ListFilter& filter) {
  // Every name and ID asked for must exist, even when another filter would drop it.
  for (const std::string& name : filter.lpar_names.value_or(std::vector<std::string>{})) {
    // Names are checked before IDs, so a line with both a missing name and a missing ID reports
    // the name.
    if (std::ranges::find(system.partitions, name, &Partition::name) == system.partitions.end()) {
      return std::unexpected(
          ConsoleError(fmt::format("HSCL8012 The partition named {} was not found.", name)));
    }
  }
  for (const std::string& id : filter.lpar_ids.value_or(std::vector<std::string>{})) {
    const bool exists = std::ranges::any_of(system.partitions, [&](const Partition& partition) {
      // The ID is compared as decimal text, so "03" never matches ID 3.
      return std::to_string(partition.id) == id;
    });
    if (!exists) {
      return std::unexpected(
          ConsoleError(fmt::format("HSCL8012 The partition with ID {} was not found.", id)));
    }
  }
  std::vector<const Partition*> selected;
  // profile_names is not consulted here.
  for (const Partition& partition : system.partitions) {
    if (PartitionFilterContains(filter.lpar_names, partition.name) &&
        PartitionFilterContains(filter.lpar_ids, std::to_string(partition.id))) {
      selected.push_back(&partition);
    }
  }
  // Can be empty when name and ID filters match different partitions.
  return selected;
}

}  // namespace vantrel::hmcsim::commands

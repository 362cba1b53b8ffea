#include "hmcsim/commands/partition_filter.h"

#include <algorithm>

#include <fmt/format.h>

#include "hmcsim/commands/hmc_command.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

std::optional<std::vector<std::string>>* Slot(ListFilter& filter, std::string_view name) {
  if (name == "lpar_names") return &filter.lpar_names;
  if (name == "lpar_ids") return &filter.lpar_ids;
  if (name == "profile_names") return &filter.profile_names;
  return nullptr;
}

bool Contains(const std::optional<std::vector<std::string>>& values, const std::string& value) {
  return !values || std::ranges::find(*values, value) != values->end();
}

}  // namespace

std::expected<ListFilter, Outcome> ParseListFilter(std::string_view text,
                                                   const std::vector<std::string_view>& allowed,
                                                   std::string_view usage) {
  ListFilter filter;
  std::optional<std::vector<std::string>>* current = nullptr;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view word = text.substr(start, comma - start);
    start = comma + 1;
    const std::size_t equals = word.find('=');
    if (equals != std::string_view::npos) {
      const std::string_view name = word.substr(0, equals);
      current = std::ranges::find(allowed, name) == allowed.end() ? nullptr : Slot(filter, name);
      if (current == nullptr) {
        return std::unexpected(
            UsageError(fmt::format("An invalid filter was entered: {}", name), usage));
      }
      if (!*current) current->emplace();
      (*current)->emplace_back(word.substr(equals + 1));
    } else if (current == nullptr) {
      return std::unexpected(
          UsageError(fmt::format("The filter data is not valid: {}", text), usage));
    } else {
      (*current)->emplace_back(word);
    }
  }
  return filter;
}

std::expected<std::vector<const Partition*>, Outcome> SelectPartitions(
    const ManagedSystem& system, const ListFilter& filter) {
  // Every name and ID asked for must exist, even when another filter would drop it.
  for (const std::string& name : filter.lpar_names.value_or(std::vector<std::string>{})) {
    if (std::ranges::find(system.partitions, name, &Partition::name) == system.partitions.end()) {
      return std::unexpected(
          ConsoleError(fmt::format("HSCL8012 The partition named {} was not found.", name)));
    }
  }
  for (const std::string& id : filter.lpar_ids.value_or(std::vector<std::string>{})) {
    const bool exists = std::ranges::any_of(system.partitions, [&](const Partition& partition) {
      return std::to_string(partition.id) == id;
    });
    if (!exists) {
      return std::unexpected(
          ConsoleError(fmt::format("HSCL8012 The partition with ID {} was not found.", id)));
    }
  }
  std::vector<const Partition*> selected;
  for (const Partition& partition : system.partitions) {
    if (Contains(filter.lpar_names, partition.name) &&
        Contains(filter.lpar_ids, std::to_string(partition.id))) {
      selected.push_back(&partition);
    }
  }
  return selected;
}

}  // namespace vantrel::hmcsim::commands

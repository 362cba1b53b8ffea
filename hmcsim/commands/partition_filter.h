#ifndef VANTREL_HMCSIM_COMMANDS_PARTITION_FILTER_H_
#define VANTREL_HMCSIM_COMMANDS_PARTITION_FILTER_H_

// The --filter of the listings of partitions and of what they hold: "lpar_names=a,b",
// "lpar_ids=1,2", "lpar_names=a,profile_names=p". The console reads every comma as a
// separator: a word with "=" starts the next filter, any other word is one more value of
// the current one. The shell has already removed the quotes around the whole argument.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hmcsim/shell/shell_run.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// The filters one --filter argument gave; an absent filter selects everything.
struct ListFilter {
  std::optional<std::vector<std::string>> lpar_names;
  std::optional<std::vector<std::string>> lpar_ids;
  std::optional<std::vector<std::string>> profile_names;
};

// Reads `text`; `allowed` are the filter names the listing knows. A bad filter is a usage
// error of the command whose `usage` is given.
[[nodiscard]] std::expected<ListFilter, shell::Outcome> ParseListFilter(
    std::string_view text, const std::vector<std::string_view>& allowed, std::string_view usage);

// The partitions the filter's names and IDs select, in the console's order. A name or ID
// the system does not have fails the whole listing with HSCL8012.
[[nodiscard]] std::expected<std::vector<const Partition*>, shell::Outcome> SelectPartitions(
    const ManagedSystem& system, const ListFilter& filter);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_PARTITION_FILTER_H_

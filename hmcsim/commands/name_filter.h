#ifndef VANTREL_HMCSIM_COMMANDS_NAME_FILTER_H_
#define VANTREL_HMCSIM_COMMANDS_NAME_FILTER_H_

// The --filter of the console's listings (lshmcusr "names=a,b", lshmcfs "label=x", and the
// partition filters of partition_filter.h). As with every console filter, each comma is a separator: a word with "=" starts the next
// filter, any other word is one more value of the current one. The shell has already
// removed the quotes around the whole argument.

#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "hmcsim/shell/shell_run.h"

namespace vantrel::hmcsim::commands {

// The values each filter name was given; a name that is absent selects everything.
class NameFilter {
 public:
  // Whether `value` passes the filter `name`.
  [[nodiscard]] bool Passes(std::string_view name, std::string_view value) const;
  // The values given to the filter `name`, in order; nullptr when it was not given.
  [[nodiscard]] const std::vector<std::string>* Values(std::string_view name) const;

 private:
  friend std::expected<NameFilter, shell::Outcome> ParseNameFilter(
      std::string_view text, const std::vector<std::string_view>& allowed, std::string_view usage);
  std::map<std::string, std::vector<std::string>, std::less<>> values_;
};

// Reads `text`; `allowed` are the filter names the listing knows. A bad filter is a usage
// error of the command whose `usage` is given.
[[nodiscard]] std::expected<NameFilter, shell::Outcome> ParseNameFilter(
    std::string_view text, const std::vector<std::string_view>& allowed, std::string_view usage);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_NAME_FILTER_H_

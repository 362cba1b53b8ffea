/*
 * Parses a console --filter text into each filter name's values and answers lookups on them.
 * ParseNameFilter, a friend, is the only writer of the map; Passes and Values only read it, and a
 * name missing from the map filters nothing.
 */
#include "hmcsim/commands/name_filter.h"

#include <fmt/format.h>

#include <algorithm>

#include "hmcsim/commands/hmc_command.h"

namespace vantrel::hmcsim::commands {

// A name that was not given passes every value; a given one needs an exact match among its values.
bool NameFilter::Passes(std::string_view name, std::string_view value) const {
  const auto found = values_.find(name);
  return found == values_.end() || std::ranges::find(found->second, value) != found->second.end();
}

const std::vector<std::string>* NameFilter::Values(std::string_view name) const {
  const auto found = values_.find(name);
  return found == values_.end() ? nullptr : &found->second;
}

std::expected<NameFilter, shell::Outcome> ParseNameFilter(
    std::string_view text, const std::vector<std::string_view>& allowed, std::string_view usage) {
  NameFilter filter;
  std::vector<std::string>* current = nullptr;
  std::size_t start = 0;
  // "<=" reads the word after the last comma too: "names=a,b" (9 characters) gives "names=a", then
  // "b", and start 10 ends the loop. An empty text gives one empty word, which is refused below.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view word = text.substr(start, comma - start);
    start = comma + 1;
    const std::size_t equals = word.find('=');
    if (equals != std::string_view::npos) {
      const std::string_view name = word.substr(0, equals);
      if (std::ranges::find(allowed, name) == allowed.end()) {
        return std::unexpected(
            UsageError(fmt::format("An invalid filter was entered: {}", name), usage));
      }
      // A repeated name appends to its list: "a=x,a=y" gives a the values x and y.
      current = &filter.values_[std::string(name)];
      current->emplace_back(word.substr(equals + 1));
    } else if (current == nullptr) {
      return std::unexpected(
          UsageError(fmt::format("The filter data is not valid: {}", text), usage));
    } else {
      // Empty words, as from a trailing comma, become empty values.
      current->emplace_back(word);
    }
  }
  return filter;
}

}  // namespace vantrel::hmcsim::commands

/*
 * Splits a profile's virtual adapter list into single adapter specifications, honouring the quotes
 * around adapters that contain commas. adapterSpecsFromFieldOutput first reads each output line as
 * CSV and then passes each value to splitAdapterList.
 */
#include "consoleclient/readers/adapter_list.h"

#include <cstddef>
#include <utility>

#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::console {

std::vector<std::string> splitAdapterList(std::string_view value) {
  value = trimSpace(value);
  std::vector<std::string> specs;
  if (value.empty() || value == "none") return specs;
  std::string current;
  bool quoted = false;
  const auto finish = [&] {
    // Pieces left empty by leading, doubled or trailing commas are dropped.
    if (!current.empty()) specs.push_back(std::move(current));
    current.clear();
  };
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '"') {
      while (i + 1 < value.size() && value[i + 1] == '"') ++i;
      // A whole run of quotes toggles the state only once, so `""2/1/1/3,4,5/0/1""` keeps its
      // inner commas whether the quotes are single or doubled.
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      finish();
    } else {
      current.push_back(c);
    }
  }
  finish();
  return specs;
}

std::vector<std::string> adapterSpecsFromFieldOutput(std::string_view output) {
  std::vector<std::string> specs;
  for (const std::string_view raw_line : splitAll(output, '\n')) {
    const std::string_view line = trimSpace(raw_line);
    // Blank lines and the console's no-results notice add nothing, so an empty listing yields an
    // empty vector.
    if (line.empty() || isNoResultsLine(line)) continue;
    // A console that left the list unquoted gives one value per adapter; each is then a
    // list of one.
    for (const std::string& list : splitCSVLine(line)) {
      for (std::string& spec : splitAdapterList(list)) specs.push_back(std::move(spec));
    }
  }
  return specs;
}

}  // namespace vantrel::console

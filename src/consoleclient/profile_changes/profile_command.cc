/*
 * Builds the pieces every profile change shares. The `chsyscfg -r prof` command line comes from
 * chsyscfgCommand, with the profile and partition names as the identifying pairs. A list attribute
 * is written in the console's own quoting.
 */
#include "consoleclient/profile_changes/profile_command.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "consoleclient/lpar_changes/change_command.h"

namespace vantrel::console {

Result<std::string> profileChangeCommand(std::string_view system_name,
                                         std::string_view profile_name, std::string_view lpar_name,
                                         const std::vector<std::string>& attributes) {
  return chsyscfgCommand("prof", system_name, {{"name", profile_name}, {"lpar_name", lpar_name}},
                         attributes);
}

std::string listAttribute(std::string_view name, std::string_view assign,
                          const std::vector<std::string>& entries) {
  std::vector<std::string> written;
  for (const std::string& entry : entries) {
    if (entry.find(',') == std::string::npos) {
      written.push_back(entry);
    } else {
      written.push_back(fmt::format(R"(\"\"{}\"\")", entry));
    }
  }
  const std::string value = fmt::format("{}", fmt::join(written, ","));
  // Example: entries {a/1, b/0} join to a/1,b/0, which holds a comma, so the whole attribute
  // becomes \"name=a/1,b/0\". A single comma-free entry stays bare, and so does an empty list.
  if (value.find(',') == std::string::npos) return fmt::format("{}{}{}", name, assign, value);
  return fmt::format(R"(\"{}{}{}\")", name, assign, value);
}

}  // namespace vantrel::console

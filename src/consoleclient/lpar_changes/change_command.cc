/*
 * Builds a chsyscfg line from text attributes, each checked and escaped by attributeListValue,
 * followed by numeric attributes exactly as given, and runs a built line through Client::Run,
 * keeping only success or a failure wrapped in `what`.
 */
#include "consoleclient/lpar_changes/change_command.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "consoleclient/lpar_changes/attribute_value.h"
#include "consoleclient/readers/quote.h"

namespace vantrel::console {

Result<std::string> chsyscfgCommand(std::string_view resource, std::string_view system_name,
                                    const std::vector<TextAttribute>& texts,
                                    const std::vector<std::string>& numbers) {
  std::vector<std::string> attributes;
  for (const auto& [name, value] : texts) {
    Result<std::string> escaped = attributeListValue(name, value);
    // The first refused text ends the build, so later attributes are never checked.
    if (!escaped) return std::unexpected(escaped.error());
    attributes.push_back(fmt::format("{}={}", name, *escaped));
  }
  attributes.insert(attributes.end(), numbers.begin(), numbers.end());
  return fmt::format("chsyscfg -r {} -m {} -i \"{}\"", resource, quoteArg(system_name),
                     fmt::join(attributes, ","));
}

Status runChange(const Client& client, const Result<std::string>& command, std::string_view what) {
  // A refused build is wrapped the same way as a command error, and nothing reaches Client::Run.
  if (!command) return std::unexpected(Error::Wrap(what, command.error()));
  const Result<std::string> output = client.Run(*command);
  if (!output) return std::unexpected(Error::Wrap(what, output.error()));
  return Ok();
}

}  // namespace vantrel::console

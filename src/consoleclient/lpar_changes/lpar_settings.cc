#include "consoleclient/lpar_changes/lpar_settings.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <utility>
#include <vector>

#include "consoleclient/lpar_changes/attribute_value.h"
#include "consoleclient/readers/quote.h"

namespace vantrel::console {
namespace {

// One text attribute of the list; pairs of attribute name and value.
using TextAttribute = std::pair<std::string_view, std::string_view>;

// `chsyscfg -r <resource> -m <system> -i "<attributes>"`, with the text attributes first,
// then `numbers` as written. A value the list cannot carry fails with the reason.
Result<std::string> chsyscfgCommand(std::string_view resource, std::string_view system_name,
                                    const std::vector<TextAttribute>& texts,
                                    const std::vector<std::string>& numbers = {}) {
  std::vector<std::string> attributes;
  for (const auto& [name, value] : texts) {
    Result<std::string> escaped = attributeListValue(name, value);
    if (!escaped) return std::unexpected(escaped.error());
    attributes.push_back(fmt::format("{}={}", name, *escaped));
  }
  attributes.insert(attributes.end(), numbers.begin(), numbers.end());
  return fmt::format("chsyscfg -r {} -m {} -i \"{}\"", resource, quoteArg(system_name),
                     fmt::join(attributes, ","));
}

// Runs the command that `command` holds, or fails with its refusal; both wrapped in `what`.
Status runChange(const Client& client, const Result<std::string>& command,
                 std::string_view what) {
  if (!command) return std::unexpected(Error::Wrap(what, command.error()));
  const Result<std::string> output = client.Run(*command);
  if (!output) return std::unexpected(Error::Wrap(what, output.error()));
  return Ok();
}

}  // namespace

Status RenameLPAR(const Client& client, std::string_view system_name, std::string_view old_name,
                  std::string_view new_name) {
  return runChange(
      client, chsyscfgCommand("lpar", system_name, {{"name", old_name}, {"new_name", new_name}}),
      fmt::format("failed to rename LPAR {} to {} on {}", old_name, new_name, system_name));
}

Status SetLPARAutoStart(const Client& client, std::string_view system_name,
                        std::string_view lpar_name, bool enabled) {
  return runChange(
      client,
      chsyscfgCommand("lpar", system_name, {{"name", lpar_name}},
                      {fmt::format("auto_start={}", enabled ? 1 : 0)}),
      fmt::format("failed to set auto-start for LPAR {} on {}", lpar_name, system_name));
}

Status SetLPARKeylock(const Client& client, std::string_view system_name,
                      std::string_view lpar_name, std::string_view position) {
  return runChange(
      client,
      chsyscfgCommand("lpar", system_name, {{"name", lpar_name}, {"keylock", position}}),
      fmt::format("failed to set keylock for LPAR {} on {}", lpar_name, system_name));
}

Status SetLPARDefaultProfile(const Client& client, std::string_view system_name,
                             std::string_view lpar_name, std::string_view profile_name) {
  return runChange(client,
                   chsyscfgCommand("lpar", system_name,
                                   {{"name", lpar_name}, {"default_profile", profile_name}}),
                   fmt::format("failed to set default profile for LPAR {} on {}", lpar_name,
                               system_name));
}

Status SetLPARProfileMemory(const Client& client, std::string_view system_name,
                            std::string_view lpar_name, std::string_view profile_name,
                            std::int64_t desired_mb, std::int64_t min_mb, std::int64_t max_mb) {
  std::vector<std::string> sizes;
  if (desired_mb > 0) sizes.push_back(fmt::format("desired_mem={}", desired_mb));
  if (min_mb > 0) sizes.push_back(fmt::format("min_mem={}", min_mb));
  if (max_mb > 0) sizes.push_back(fmt::format("max_mem={}", max_mb));
  return runChange(client,
                   chsyscfgCommand("prof", system_name,
                                   {{"name", profile_name}, {"lpar_name", lpar_name}}, sizes),
                   fmt::format("failed to set LPAR profile memory for {} on {}", lpar_name,
                               system_name));
}

}  // namespace vantrel::console

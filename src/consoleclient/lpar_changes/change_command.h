#ifndef VANTREL_CONSOLECLIENT_LPAR_CHANGES_CHANGE_COMMAND_H_
#define VANTREL_CONSOLECLIENT_LPAR_CHANGES_CHANGE_COMMAND_H_

// Internal to this library: running one change command whose line may have been refused
// while it was built (a value the console would misread). Change commands print nothing on
// success, so only the outcome is kept.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Runs `command`, or fails with the refusal it holds; either failure is wrapped in
// "<what>: <cause>". Nothing is sent when `command` holds a refusal.
// One text attribute of an `-i` list: its name and its value as the caller has it.
using TextAttribute = std::pair<std::string_view, std::string_view>;

// `chsyscfg -r <resource> -m <system> -i "<attributes>"`, with the text attributes first
// (each checked and escaped, see attribute_value.h), then `numbers` as written. A value the
// list cannot carry fails with the reason.
[[nodiscard]] Result<std::string> chsyscfgCommand(std::string_view resource,
                                                  std::string_view system_name,
                                                  const std::vector<TextAttribute>& texts,
                                                  const std::vector<std::string>& numbers = {});

[[nodiscard]] Status runChange(const Client& client, const Result<std::string>& command,
                               std::string_view what);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_LPAR_CHANGES_CHANGE_COMMAND_H_

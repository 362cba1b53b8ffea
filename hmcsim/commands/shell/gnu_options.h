#ifndef VANTREL_HMCSIM_COMMANDS_SHELL_GNU_OPTIONS_H_
#define VANTREL_HMCSIM_COMMANDS_SHELL_GNU_OPTIONS_H_

// Argument reading shared by the console's GNU tools (grep, cut, head, ...): bundled short
// options, options after operands, "--" to end options, and GNU's messages.

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::hmcsim::commands {

// Options in the order given (letter and value), then the operands.
struct GnuArguments {
  std::vector<std::pair<char, std::string>> options;
  std::vector<std::string> operands;
};

// `flags` are the letters without a value, `valued` those that take one. The error is the
// tool's first message line ("grep: invalid option -- 'z'").
[[nodiscard]] std::expected<GnuArguments, std::string> ParseGnuArguments(
    std::string_view program, std::span<const std::string> args, std::string_view flags,
    std::string_view valued);

// The text split into lines without their LF; a last line without LF still counts.
[[nodiscard]] std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_SHELL_GNU_OPTIONS_H_

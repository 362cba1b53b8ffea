/*
 * Turns the raw arguments into an Invocation in one pass, sorting each argument into a word or a
 * flag. No command table is consulted here, so wrong operand counts and flags a command does not
 * take are left to RunConsoleTool.
 */
#include "cli/cli_invocation.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace vantrel::cli {

Result<Invocation>
parseInvocation(std::span<const std::string_view> arguments) {
  Invocation invocation;
  bool flags_ended = false;
  for (const std::string_view argument : arguments) {
    // A lone "-" and anything after "--" count as words, so "lpars -- -x" gives words {"lpars",
    // "-x"}. Any other hyphenated argument, such as "-5", is treated as a flag.
    if (flags_ended || !argument.starts_with("-") || argument == "-") {
      invocation.words.emplace_back(argument);
    } else if (argument == "--") {
      flags_ended = true;
    } else if (argument == "--json") {
      invocation.json = true;
    } else if (argument == "--help" || argument == "-h") {
      invocation.help = true;
    } else if (argument == "--wait") {
      invocation.wait = true;
    } else if (argument == "--verbose") {
      invocation.log_level = LogLevel::kDebug;
    } else if (argument.starts_with("--verbose=")) {
      const std::string_view level = argument.substr(std::string_view("--verbose=").size());
      constexpr std::string_view kLevels[] = {"trace", "debug", "info", "warn",
                                              "error"};
      // Only the five listed names reach ParseLogLevel; anything else, such as "loud", fails here
      // as a usage error.
      if (std::ranges::find(kLevels, level) == std::end(kLevels)) {
        return std::unexpected(Error::New(
            fmt::format("unknown log level \"{}\" for --verbose: use trace, "
                        "debug, info, warn or error",
                        level)));
      }
      invocation.log_level = ParseLogLevel(level);
    } else {
      return std::unexpected(
          Error::New(fmt::format("unknown flag {}", argument)));
    }
  }
  // Only the first word is checked: "help lpm migrate" becomes words {"lpm", "migrate"} with help
  // set.
  if (!invocation.words.empty() && invocation.words.front() == "help") {
    invocation.words.erase(invocation.words.begin());
    invocation.help = true;
  }
  return invocation;
}

} // namespace vantrel::cli

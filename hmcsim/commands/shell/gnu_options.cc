/*
 * Turns a tool's arguments into ordered short options and operands, with operands allowed between
 * options as GNU getopt permits, and splits text into lines for the tools that read it.
 * ParseGnuArguments scans each argument once and stops at the first unknown or incomplete option,
 * returning the tool's message. SplitLines returns views into the caller's text, so that text must
 * outlive the result.
 */
#include "hmcsim/commands/shell/gnu_options.h"

#include <fmt/format.h>

namespace vantrel::hmcsim::commands {

std::expected<GnuArguments, std::string> ParseGnuArguments(std::string_view program,
                                                            std::span<const std::string> args,
                                                            std::string_view flags,
                                                            std::string_view valued) {
  GnuArguments parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      parsed.operands.insert(parsed.operands.end(), args.begin() + static_cast<long>(i) + 1,
                             args.end());
      break;
    }
    if (arg.starts_with("--")) {
      return std::unexpected(fmt::format("{}: unrecognized option '{}'", program, arg));
    }
    // A lone "-" and any word not starting with '-' are operands, even between options; the tools
    // read "-" as standard input.
    if (arg.size() < 2 || arg[0] != '-') {
      parsed.operands.push_back(arg);
      continue;
    }
    // Letters in a bundle are read in turn: "-in" records 'i' then 'n'. A valued letter ends the
    // bundle, because the rest of the word or the next argument is its value, so "-e foo" and
    // "-efoo" both give ('e', "foo").
    for (std::size_t j = 1; j < arg.size(); ++j) {
      const char letter = arg[j];
      if (flags.find(letter) != std::string_view::npos) {
        parsed.options.emplace_back(letter, "");
      } else if (valued.find(letter) != std::string_view::npos) {
        std::string value;
        if (j + 1 < arg.size()) {
          value = arg.substr(j + 1);
        } else if (i + 1 < args.size()) {
          // The next argument is taken as the value even if it starts with '-', so "-e -v" makes
          // "-v" the value of 'e'.
          value = args[++i];
        } else {
          return std::unexpected(
              fmt::format("{}: option requires an argument -- '{}'", program, letter));
        }
        parsed.options.emplace_back(letter, std::move(value));
        break;
      } else {
        return std::unexpected(fmt::format("{}: invalid option -- '{}'", program, letter));
      }
    }
  }
  return parsed;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // An empty text yields no lines, and "a\n" yields just "a", because the loop ends once start
  // reaches the end.
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace vantrel::hmcsim::commands

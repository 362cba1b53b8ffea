// grep, as far as scripts against a console use it: -i -v -q -c -n -x -E -F -e.

// g++ 12 warns, wrongly, about std::function inside std::regex as maybe uninitialized when
// optimising with sanitizers on; the warning points into libstdc++, not at this file.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <regex>

#include <fmt/format.h>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/shell/gnu_options.h"
#include "hmcsim/console/console_files.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// Printed after the parser's message line, or alone when no pattern is given; both cases exit with
// status 2.
constexpr std::string_view kGrepUsage =
    "Usage: grep [OPTION]... PATTERNS [FILE]...\nTry 'grep --help' for more information.\n";

// The switch in Grep fills this in option order, so a later -E or -G overrides an earlier -F.
struct GrepOptions {
  bool ignore_case = false;
  bool invert = false;
  bool quiet = false;
  bool count = false;
  bool line_numbers = false;
  bool whole_line = false;
  bool extended = false;
  bool fixed = false;
  std::vector<std::string> patterns;
};

// Backslashes each character that is special in extended syntax, so a -F pattern compiled as an
// extended regex matches its text literally: "a.b" becomes "a\.b".
std::string EscapeForRegex(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (std::string_view("\\^$.[]|()*+?{}").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::expected<std::vector<std::regex>, std::string> Compile(const GrepOptions& options) {
  std::vector<std::regex> compiled;
  // -F forces extended syntax because EscapeForRegex escapes for it; in basic syntax an escaped
  // "(" or "{" would start a group or interval instead.
  auto flags = options.extended ? std::regex::extended : std::regex::basic;
  if (options.fixed) flags = std::regex::extended;
  if (options.ignore_case) flags |= std::regex::icase;
  try {
    for (const std::string& pattern : options.patterns) {
      // GNU grep takes every line of a pattern as a pattern of its own; an empty pattern is
      // one empty line, which matches everything.
      const std::string lines = pattern.empty() ? std::string("\n") : pattern;
      for (const std::string_view line : SplitLines(lines)) {
        const std::string text = options.fixed ? EscapeForRegex(line) : std::string(line);
        compiled.emplace_back(text, flags);
      }
    }
  } catch (const std::regex_error&) {
    return std::unexpected("grep: Invalid regular expression\n");
  }
  return compiled;
}

// A line matches when any pattern matches it. With -x the match must span the whole line; without
// it a match anywhere is enough.
bool Matches(std::string_view line, const std::vector<std::regex>& patterns, bool whole_line) {
  for (const std::regex& pattern : patterns) {
    const bool hit = whole_line ? std::regex_match(line.begin(), line.end(), pattern)
                                : std::regex_search(line.begin(), line.end(), pattern);
    if (hit) return true;
  }
  return false;
}

Outcome Grep(const CommandContext& context) {
  const auto& argv = context.invocation.argv;
  // 's' and 'h' are accepted so scripts don't fail on them. Only 'e' takes a value, and it may
  // repeat, each use adding patterns.
  auto args = ParseGnuArguments("grep", std::span(argv).subspan(1), "ivqcnxEFGsh", "e");
  if (!args)
    return {.out = "", .err = fmt::format("{}\n{}", args.error(), kGrepUsage), .status = 2};
  GrepOptions options;
  for (const auto& [letter, value] : args->options) {
    switch (letter) {
      case 'i': options.ignore_case = true; break;
      case 'v': options.invert = true; break;
      case 'q': options.quiet = true; break;
      case 'c': options.count = true; break;
      case 'n': options.line_numbers = true; break;
      case 'x': options.whole_line = true; break;
      case 'E': options.extended = true; options.fixed = false; break;
      case 'F': options.fixed = true; break;
      case 'G': options.extended = false; options.fixed = false; break;
      case 'e': options.patterns.push_back(value); break;
      default: break;  // -s and -h change nothing for the console's few files
    }
  }
  std::vector<std::string> files = args->operands;
  // Without -e, the first operand is the pattern: "grep foo a.txt" searches a.txt for foo.
  if (options.patterns.empty()) {
    if (files.empty()) return {.out = "", .err = std::string(kGrepUsage), .status = 2};
    options.patterns.push_back(files.front());
    files.erase(files.begin());
  }
  auto patterns = Compile(options);
  if (!patterns) return {.out = "", .err = patterns.error(), .status = 2};
  // When no files remain, standard input is read under the name "-", the same as an explicit "-".
  if (files.empty()) files.push_back("-");

  Outcome outcome;
  bool any_selected = false;
  bool any_error = false;
  for (const std::string& file : files) {
    std::optional<std::string> content =
        file == "-" ? std::optional<std::string>(std::string(context.invocation.input))
                    : ReadConsoleFile(file, context.world);
    if (!content) {
      outcome.err += fmt::format("grep: {}: No such file or directory\n", file);
      any_error = true;
      continue;
    }
    // Lines are prefixed with the file name only when more than one file is searched.
    const std::string prefix = files.size() > 1 ? (file == "-" ? "(standard input)" : file) + ":"
                                                 : "";
    int count = 0;
    int number = 0;
    for (const std::string_view line : SplitLines(*content)) {
      ++number;
      // A line is selected when its match result differs from the -v setting, so with -v only
      // non-matching lines are selected.
      if (Matches(line, *patterns, options.whole_line) == options.invert) continue;
      ++count;
      any_selected = true;
      // -q returns at once with a default Outcome on the first selected line, skipping later files
      // and any errors they would report.
      if (options.quiet) return {};
      if (!options.count) {
        outcome.out += prefix;
        if (options.line_numbers) outcome.out += fmt::format("{}:", number);
        outcome.out += fmt::format("{}\n", line);
      }
    }
    if (options.count && !options.quiet) outcome.out += fmt::format("{}{}\n", prefix, count);
  }
  // Status 2 if any file was missing, otherwise 0 when some line was selected and 1 when none was.
  outcome.status = any_error ? 2 : (any_selected ? 0 : 1);
  if (options.quiet) outcome.out.clear();
  return outcome;
}

}  // namespace

void AddGrep(CommandRegistry& registry) { registry.AddShellCommand("grep", Grep); }

}  // namespace vantrel::hmcsim::commands

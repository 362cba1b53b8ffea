// The bash builtins a console user meets. Their texts are bash's own.

#include <cctype>

#include <fmt/format.h>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/shell_syntax.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// An option word is "-" followed by one or more of n, e and E; "-" alone or "-nx" is printed as
// text.
bool IsEchoOption(std::string_view arg) {
  return arg.size() > 1 && arg[0] == '-' &&
         arg.find_first_not_of("neE", 1) == std::string_view::npos;
}

// Applies echo -e escapes. Returns false when \c asked to stop all output there.
bool AppendEscaped(std::string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the argument is copied as is.
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    // Advances i past the escape letter, so the loop resumes after it.
    const char e = text[++i];
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'e': case 'E': out += '\x1b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case '\\': out += '\\'; break;
      case 'c': return false;
      // Reads up to three more octal digits: "\0101" gives 65, and "\0" alone gives a NUL byte.
      case '0': {
        int value = 0;
        for (int digits = 0; digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' &&
                             text[i + 1] <= '7';
             ++digits) {
          value = value * 8 + (text[++i] - '0');
        }
        out += static_cast<char>(value);
        break;
      }
      // Reads up to two hex digits: "\x41" gives 65; with no digits the "\x" is copied literally.
      case 'x': {
        int value = 0;
        int digits = 0;
        while (digits < 2 && i + 1 < text.size() &&
               std::isxdigit(static_cast<unsigned char>(text[i + 1])) != 0) {
          const char h = text[++i];
          value = value * 16 + (std::isdigit(static_cast<unsigned char>(h)) != 0
                                    ? h - '0'
                                    : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
          ++digits;
        }
        if (digits == 0) {
          out += "\\x";
        } else {
          out += static_cast<char>(value);
        }
        break;
      }
      // An unknown escape keeps its backslash, so "\q" stays "\q".
      default:
        out += '\\';
        out += e;
    }
  }
  return true;
}

Outcome Echo(const CommandContext& context) {
  const auto& argv = context.invocation.argv;
  bool newline = true;
  bool escapes = false;
  std::size_t i = 1;
  // Options are taken only from leading words, and the first word that is not an option ends them;
  // letters apply in order, so "-e -E" leaves escapes off.
  for (; i < argv.size() && IsEchoOption(argv[i]); ++i) {
    for (const char letter : std::string_view(argv[i]).substr(1)) {
      if (letter == 'n') newline = false;
      if (letter == 'e') escapes = true;
      if (letter == 'E') escapes = false;
    }
  }
  std::string out;
  // first marks the first word to print, so spaces go only between printed words.
  for (std::size_t first = i; i < argv.size(); ++i) {
    if (i > first) out += ' ';
    if (!escapes) {
      out += argv[i];
    } else if (!AppendEscaped(argv[i], out)) {
      return {.out = out, .err = "", .status = 0};
    }
  }
  if (newline) out += '\n';
  return {.out = out, .err = "", .status = 0};
}

// Builtins that a restricted shell refuses outright.
CommandHandler Restricted(std::string name) {
  // Captures the name by value so the handler owns its copy after Restricted returns.
  return [name](const CommandContext&) {
    return Outcome{
        .out = "", .err = fmt::format("{}: {}: restricted\n", shell::kShellName, name), .status = 1};
  };
}

}  // namespace

void AddBashBuiltins(CommandRegistry& registry) {
  registry.Add("echo", Echo);
  registry.Add("true", [](const CommandContext&) { return Outcome{}; });
  // false reports status 1 with no output.
  registry.Add("false", [](const CommandContext&) { return Outcome{.out = "", .err = "", .status = 1}; });
  registry.Add("cd", Restricted("cd"));
  registry.Add("exec", Restricted("exec"));
}

}  // namespace vantrel::hmcsim::commands

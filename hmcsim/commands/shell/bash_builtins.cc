// The bash builtins a console user meets. Their texts are bash's own.

#include <cctype>

#include <fmt/format.h>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/shell/shell_syntax.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// A word counts as options only if it is a dash followed by one or more of n, e and E; a lone dash
// or -x is printed as text.
bool IsEchoOption(std::string_view arg) {
  return arg.size() > 1 && arg[0] == '-' &&
         arg.find_first_not_of("neE", 1) == std::string_view::npos;
}

// Applies echo -e escapes. Returns false when \c asked to stop all output there.
bool AppendEscaped(std::string_view text, std::string& out) {
  // A backslash as the last character is copied as is.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const char e = text[++i];
    // Escapes shared with the rest of the shell are handled by ReadSharedEscape first; only the
    // ones it does not take reach the switch.
    if (const auto shared = shell::ReadSharedEscape(text, i)) {
      out += *shared;
      continue;
    }
    switch (e) {
      case '\\': out += '\\'; break;
      case 'c': return false;
      // \0 takes up to three more octal digits. Example: \0101 gives 65, the letter A, while \0
      // alone gives a NUL byte.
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
      // An unknown escape keeps its backslash, so \q prints as \q.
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
  // Option words are read only up to the first word that is not one, so a later -n is printed.
  // Within the options the last e or E wins.
  for (; i < argv.size() && IsEchoOption(argv[i]); ++i) {
    for (const char letter : std::string_view(argv[i]).substr(1)) {
      if (letter == 'n') newline = false;
      if (letter == 'e') escapes = true;
      if (letter == 'E') escapes = false;
    }
  }
  std::string out;
  // Words are joined by single spaces.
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
  // `name` is captured by value, so each handler keeps its own copy after Restricted returns.
  // Example: cd writes the shell name, then ": cd: restricted" to stderr, with status 1.
  return [name](const CommandContext&) {
    return Outcome{
        .out = "", .err = fmt::format("{}: {}: restricted\n", shell::kShellName, name), .status = 1};
  };
}

}  // namespace

void AddBashBuiltins(CommandRegistry& registry) {
  registry.AddShellCommand("echo", Echo);
  registry.AddShellCommand("true", [](const CommandContext&) { return Outcome{}; });
  // false prints nothing and exits with status 1.
  registry.AddShellCommand("false", [](const CommandContext&) {
    return Outcome{.out = "", .err = "", .status = 1};
  });
  registry.AddShellCommand("cd", Restricted("cd"));
  registry.AddShellCommand("exec", Restricted("exec"));
}

}  // namespace vantrel::hmcsim::commands

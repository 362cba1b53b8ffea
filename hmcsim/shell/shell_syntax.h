#ifndef VANTREL_HMCSIM_SHELL_SHELL_SYNTAX_H_
#define VANTREL_HMCSIM_SHELL_SHELL_SYNTAX_H_

// The console's login shell is a restricted bash. This reads a command line the way bash
// does: quoting, words, pipelines, lists and redirections. Expansion happens later, when a
// command runs, because earlier commands of the same line may change variables.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::hmcsim::shell {

// A piece of a word. Quoted pieces are never split into several words.
struct WordPart {
  enum class Kind {
    kText,          // literal characters, quoting already removed
    kParameter,     // $NAME, ${NAME}, $?, ... (text holds what stood between the braces)
    kSubstitution,  // $(...) or `...` (text holds the source, for messages)
  };
  Kind kind = Kind::kText;
  std::string text;
  bool quoted = false;
};

// One word as written, before expansion.
struct Word {
  std::vector<WordPart> parts;
};

// A redirection such as 2>&1, > file, < file or <<< word.
struct Redirection {
  std::string fd;  // digits written before the operator, or empty
  std::string op;  // ">", ">>", ">|", "<", "<>", ">&", "<&", "&>", "&>>", "<<<"
  Word target;
};

// Words and redirections of one command, in order of appearance.
struct SimpleCommand {
  std::vector<Word> words;
  std::vector<Redirection> redirections;
};

// Commands joined by |, optionally negated by a leading !.
struct Pipeline {
  bool negated = false;
  std::vector<SimpleCommand> commands;
};

// How a pipeline is joined to the one before it.
enum class Connector { kAlways, kAnd, kOr };

// One element of a command list.
struct ListItem {
  Connector connector = Connector::kAlways;
  Pipeline pipeline;
};

// A whole command line: pipelines joined by ;, newline, &, && and ||.
using CommandList = std::vector<ListItem>;

// A line bash would not run at all. `message` is bash's complete stderr text.
struct SyntaxError {
  std::string message;
};

// The name the console's shell reports itself by in messages.
inline constexpr std::string_view kShellName = "/bin/bash";

// Reads the backslash escapes that echo -e and $'...' share: the control letters (\n, \t,
// \e ...) and \xHH. `at` indexes the letter after the backslash; on success it is left on
// the last character read. nullopt for any other escape, with `at` unchanged.
[[nodiscard]] std::optional<std::string> ReadSharedEscape(std::string_view text,
                                                         std::size_t& at);

// Reads a whole command line, or says why bash would refuse it.
[[nodiscard]] std::expected<CommandList, SyntaxError> Parse(std::string_view line);

}  // namespace vantrel::hmcsim::shell

#endif  // VANTREL_HMCSIM_SHELL_SHELL_SYNTAX_H_

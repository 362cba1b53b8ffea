#ifndef VANTREL_CONSOLECLIENT_READERS_QUOTE_H_
#define VANTREL_CONSOLECLIENT_READERS_QUOTE_H_

// Quoting of values for the console's shell (bash), so that a name a user typed reaches
// the command exactly as given and cannot start a second command.

#include <string>
#include <string_view>

namespace vantrel::console {

// `arg` ready to stand as one word of a command line: unchanged when it holds only
// characters the shell leaves alone, otherwise double-quoted with escapes. The empty
// argument becomes "" so that it still counts as a word.
[[nodiscard]] std::string quoteArg(std::string_view arg);

// `value` ready to be placed inside a double-quoted segment of a command line
// ("lpar_names=%s"): a backslash before each backslash, double quote, dollar sign and
// backtick, the characters bash still interprets between double quotes. Adds no quotes.
[[nodiscard]] std::string escapeForDoubleQuotes(std::string_view value);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_READERS_QUOTE_H_

#ifndef VANTREL_HMCSIM_SHELL_SHELL_EXPAND_H_
#define VANTREL_HMCSIM_SHELL_SHELL_EXPAND_H_

// Turns written words into the arguments a command gets: parameters are replaced, unquoted
// results are split at blanks, and command substitution is refused as the console's
// restricted shell refuses it.

#include <expected>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hmcsim/shell/shell_syntax.h"

namespace vantrel::hmcsim::shell {

// Variables that commands get from the shell, by name, each name once.
using Environment = std::vector<std::pair<std::string, std::string>>;

// The shell variables of one login: a few set at login, more by assignments on the line.
// Those of the environment (the login's own and what the session passed) are also the
// environment of every command the shell runs.
class Variables {
 public:
  // The login environment of `user` on the console.
  [[nodiscard]] static Variables ForLogin(std::string_view user, std::string_view hostname);

  // Sets a shell variable (NAME=value on the line); a variable of the environment stays in
  // it with its new value, as in bash.
  void Set(const std::string& name, std::string value) { values_[name] = std::move(value); }
  // Sets a variable of the environment.
  void Export(const std::string& name, std::string value);
  // The environment the shell hands its commands, by name.
  [[nodiscard]] Environment Exported() const;
  // The variable's value; nothing when it is unset.
  [[nodiscard]] std::optional<std::string> Get(const std::string& name) const;
  // The restricted shell forbids changing these.
  [[nodiscard]] static bool IsReadOnly(std::string_view name);

  // $?: the exit status of the last pipeline.
  int last_status = 0;

 private:
  std::map<std::string, std::string> values_;
  std::set<std::string> exported_;
};

// A NAME=value word split into its name and the word that gives its value.
struct Assignment {
  std::string name;
  Word value;
};

// The word as an assignment, when it is one (NAME unquoted, then an unquoted =).
[[nodiscard]] std::optional<Assignment> AsAssignment(const Word& word);

// Expands words into arguments, with field splitting. The error is bash's stderr text.
[[nodiscard]] std::expected<std::vector<std::string>, std::string> ExpandWords(
    const std::vector<Word>& words, const Variables& variables);

// Expands one word into one string, without field splitting (assignments, redirections).
[[nodiscard]] std::expected<std::string, std::string> ExpandWord(const Word& word,
                                                                 const Variables& variables);

}  // namespace vantrel::hmcsim::shell

#endif  // VANTREL_HMCSIM_SHELL_SHELL_EXPAND_H_

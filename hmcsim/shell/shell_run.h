#ifndef VANTREL_HMCSIM_SHELL_SHELL_RUN_H_
#define VANTREL_HMCSIM_SHELL_SHELL_RUN_H_

// Runs a command line as the console's restricted bash does: lists, pipelines, the
// redirections it allows, and its refusals, with bash's messages and exit statuses.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hmcsim/shell/shell_expand.h"

namespace vantrel::hmcsim::shell {

// What a command (or a whole line) printed and how it ended.
struct Outcome {
  std::string out;
  std::string err;
  int status = 0;
};

// One simple command as the shell hands it to the console.
struct Invocation {
  std::vector<std::string> argv;  // argv[0] is the command name
  // The environment the command runs with: the shell's, with the NAME=value words written
  // before the command in place of the shell's values.
  Environment environment;
  std::string_view input;  // standard input: the previous command's output in a pipeline
};

// What the shell runs on: the console's commands and files.
class ShellHost {
 public:
  virtual ~ShellHost() = default;
  // Whether `name` is a command here (else: command not found).
  [[nodiscard]] virtual bool HasCommand(std::string_view name) const = 0;
  // Runs a command the host has.
  [[nodiscard]] virtual Outcome RunCommand(const Invocation& invocation) const = 0;
  // A file for < redirections; nothing when there is no such file.
  [[nodiscard]] virtual std::optional<std::string> ReadFile(std::string_view path) const = 0;
};

// Sees every simple command's words just before it runs.
using CommandObserver = std::function<void(const std::vector<std::string>& words)>;

// Runs the whole line; `variables` carries shell variables and $? across its commands.
[[nodiscard]] Outcome RunLine(std::string_view line, Variables& variables, const ShellHost& host,
                              const CommandObserver& observer = {});

}  // namespace vantrel::hmcsim::shell

#endif  // VANTREL_HMCSIM_SHELL_SHELL_RUN_H_

#ifndef VANTREL_HMCSIM_CONSOLE_COMMAND_REGISTRY_H_
#define VANTREL_HMCSIM_CONSOLE_COMMAND_REGISTRY_H_

// The console's commands by name. Each family of commands lives in its own file under
// hmcsim/commands/ and adds itself here.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hmcsim/console/language.h"
#include "hmcsim/shell/shell_run.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim {

// Everything a command may look at while it runs.
struct CommandContext {
  const shell::Invocation& invocation;
  World& world;
  // The language of the values the command prints that the console translates; its messages
  // are translated on the way out (see translations.h).
  Language language = Language::kEnglish;
};

// A command: reads its arguments and the world, answers with output and exit status.
using CommandHandler = std::function<shell::Outcome(const CommandContext& context)>;

// The partition a command line would reconfigure, read from its words (argv[0] the command)
// without running it; nullopt for a line that only looks, or that the command will refuse
// before it changes anything.
using ChangedPartitionReader =
    std::function<std::optional<NamedPartition>(const std::vector<std::string>& argv)>;

// Command names to handlers; filled once when a console is made, read-only afterwards.
class CommandRegistry {
 public:
  // Adds or replaces the handler for a command of the console (lssyscfg, chhwres ...), whose
  // messages reach the session in its language; `changes` tells which partition a line of
  // the command reconfigures (none when absent).
  void Add(std::string name, CommandHandler handler, ChangedPartitionReader changes = {});
  // Adds or replaces the handler for a command of the login shell (a bash builtin, a GNU
  // tool), which answers in its own words whatever the session's language.
  void AddShellCommand(std::string name, CommandHandler handler);
  // The handler for `name`, or null when the console has no such command.
  [[nodiscard]] const CommandHandler* Find(std::string_view name) const;
  // Whether `name` is a command of the console rather than of the shell.
  [[nodiscard]] bool IsConsoleCommand(std::string_view name) const;
  // The partition the command line `argv` would reconfigure, if any.
  [[nodiscard]] std::optional<NamedPartition> ChangedPartition(
      const std::vector<std::string>& argv) const;

 private:
  struct Entry {
    CommandHandler run;
    ChangedPartitionReader changes;
    bool console = true;
  };
  std::map<std::string, Entry, std::less<>> commands_;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_CONSOLE_COMMAND_REGISTRY_H_

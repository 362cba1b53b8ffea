#ifndef VANTREL_HMCSIM_COMMAND_REGISTRY_H_
#define VANTREL_HMCSIM_COMMAND_REGISTRY_H_

// The console's commands by name. Each family of commands lives in its own file under
// hmcsim/commands/ and adds itself here.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "hmcsim/shell_run.h"
#include "hmcsim/world.h"

namespace vantrel::hmcsim {

// Everything a command may look at while it runs.
struct CommandContext {
  const shell::Invocation& invocation;
  World& world;
};

// A command: reads its arguments and the world, answers with output and exit status.
using CommandHandler = std::function<shell::Outcome(const CommandContext& context)>;

// Command names to handlers; filled once when a console is made, read-only afterwards.
class CommandRegistry {
 public:
  // Adds or replaces the handler for `name`.
  void Add(std::string name, CommandHandler handler);
  // The handler for `name`, or null when the console has no such command.
  [[nodiscard]] const CommandHandler* Find(std::string_view name) const;

 private:
  std::map<std::string, CommandHandler, std::less<>> handlers_;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_COMMAND_REGISTRY_H_

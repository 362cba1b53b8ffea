/*
 * Keeps each command name with its handler, its optional changed-partition reader and whether it
 * is a console or shell command. The map's std::less<> comparator allows lookups by string_view,
 * and adding a name again replaces its entry.
 */
#include "hmcsim/console/command_registry.h"

#include <utility>

namespace vantrel::hmcsim {

void CommandRegistry::Add(std::string name, CommandHandler handler,
                          ChangedPartitionReader changes) {
  commands_.insert_or_assign(
      std::move(name),
      Entry{.run = std::move(handler), .changes = std::move(changes), .console = true});
}

void CommandRegistry::AddShellCommand(std::string name, CommandHandler handler) {
  commands_.insert_or_assign(std::move(name),
                             Entry{.run = std::move(handler), .changes = {}, .console = false});
}

const CommandHandler* CommandRegistry::Find(std::string_view name) const {
  const auto found = commands_.find(name);
  return found == commands_.end() ? nullptr : &found->second.run;
}

bool CommandRegistry::IsConsoleCommand(std::string_view name) const {
  const auto found = commands_.find(name);
  return found != commands_.end() && found->second.console;
}

std::optional<NamedPartition> CommandRegistry::ChangedPartition(
    const std::vector<std::string>& argv) const {
  // An empty line, an unknown command, a shell command or a console command with no reader all
  // give nullopt.
  if (argv.empty()) return std::nullopt;
  const auto found = commands_.find(argv.front());
  if (found == commands_.end() || !found->second.changes) return std::nullopt;
  return found->second.changes(argv);
}

}  // namespace vantrel::hmcsim

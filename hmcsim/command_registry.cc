/*
 * Keeps command handlers in a map ordered by name; Add overwrites any handler already under that
 * name, and Find returns a pointer into the map.
 */
#include "hmcsim/command_registry.h"

#include <utility>

namespace vantrel::hmcsim {

void CommandRegistry::Add(std::string name, CommandHandler handler) {
  handlers_.insert_or_assign(std::move(name), std::move(handler));
}

const CommandHandler* CommandRegistry::Find(std::string_view name) const {
  const auto found = handlers_.find(name);
  return found == handlers_.end() ? nullptr : &found->second;
}

}  // namespace vantrel::hmcsim

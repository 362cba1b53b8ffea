#ifndef VANTREL_CONSOLECLIENT_PROFILE_CHANGES_PROFILE_COMMAND_H_
#define VANTREL_CONSOLECLIENT_PROFILE_CHANGES_PROFILE_COMMAND_H_

// Internal to this library: the `chsyscfg -r prof` command line that every profile change
// sends, and the attribute form of list values.

#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"

namespace vantrel::console {

// `chsyscfg -r prof -m <system> -i "name=<profile>,lpar_name=<lpar>,<attributes>"`; the
// attributes are written as given. Fails when a name cannot stand in the list.
[[nodiscard]] Result<std::string> profileChangeCommand(std::string_view system_name,
                                                       std::string_view profile_name,
                                                       std::string_view lpar_name,
                                                       const std::vector<std::string>& attributes);

// `<name><assign><entries joined by ,>` for a list attribute (`assign` is "=", "+=" or
// "-="); the entries are already escaped for the shell's double quotes. Written as the
// console writes lists: an entry that holds a comma stands in doubled quotes, and an
// attribute whose value holds a comma stands in quotes of its own (`\"name=a,b\"` inside
// the shell's double quotes), or the console would split the list into attributes.
[[nodiscard]] std::string listAttribute(std::string_view name, std::string_view assign,
                                        const std::vector<std::string>& entries);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_PROFILE_CHANGES_PROFILE_COMMAND_H_

#ifndef VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_ADMIN_FILTER_H_
#define VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_ADMIN_FILTER_H_

// Internal to console_admin/: the --filter that selects one fix or one user by name.
//
// The console reads a comma inside a filter as the separator between values, so a name
// holding one would select other objects than the one asked for, and a double quote would
// end the filter's quoted segment. Such names are refused before any command is sent;
// every other name is escaped for the shell's double quotes and reaches the console as
// given.

#include <string>
#include <string_view>

#include "common/error.h"

namespace vantrel::console::admin {

// `--filter "<attribute>=<value>"`. `what` names the value in the error ("user name"),
// which says why the value cannot be filtered on; callers wrap it with their own message.
[[nodiscard]] Result<std::string> filterArgument(std::string_view attribute, std::string_view what,
                                                 std::string_view value);

}  // namespace vantrel::console::admin

#endif  // VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_ADMIN_FILTER_H_

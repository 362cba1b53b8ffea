#ifndef VANTREL_CONSOLECLIENT_LPAR_LPAR_FILTER_H_
#define VANTREL_CONSOLECLIENT_LPAR_LPAR_FILTER_H_

// Internal to this library: the --filter arguments that select one partition or one
// profile by name.
//
// The console reads a comma inside a filter as the separator between names, so a name
// holding one would select other objects than the one asked for; a double quote would end
// the filter's quoted segment. Such names cannot be selected by a filter at all and are
// refused before any command is sent. Every other name is escaped for the shell's double
// quotes and reaches the console literally.

#include <string>
#include <string_view>

#include "common/error.h"

namespace vantrel::console {

// `--filter "lpar_names=<lpar_name>"`. The error says why the name cannot be filtered on;
// callers wrap it with their own message.
[[nodiscard]] Result<std::string> lparFilter(std::string_view lpar_name);

// `--filter "lpar_names=<lpar_name>,profile_names=<profile_name>"`. Errors as lparFilter.
[[nodiscard]] Result<std::string> profileFilter(std::string_view lpar_name,
                                                std::string_view profile_name);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_LPAR_LPAR_FILTER_H_

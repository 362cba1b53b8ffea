#ifndef VANTREL_CONSOLECLIENT_MOBILITY_LPM_VALUES_H_
#define VANTREL_CONSOLECLIENT_MOBILITY_LPM_VALUES_H_

// Internal to this library: the names that stand inside the double-quoted input data of a
// `migrlpar` line (`-i "virtual_fc_mappings=6/vios2//31/fcs0"`).
//
// The console splits those lists at commas and each mapping at slashes, and reads colons as
// separators between settings; a double quote would end the shell's quoted
// segment. A name holding one of them would name other servers, slots or devices than the
// caller meant, so it is refused before any command is sent. Every other value is escaped
// for the shell's double quotes and reaches the console literally.

#include <string>
#include <string_view>

#include "common/error.h"

namespace vantrel::console {

// `value` escaped for a double-quoted list segment, or why it cannot stand in one. `what`
// names the value in the refusal ("target VIOS name").
[[nodiscard]] Result<std::string> lpmListValue(std::string_view what, std::string_view value);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_MOBILITY_LPM_VALUES_H_

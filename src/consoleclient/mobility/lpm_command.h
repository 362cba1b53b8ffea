#ifndef VANTREL_CONSOLECLIENT_MOBILITY_LPM_COMMAND_H_
#define VANTREL_CONSOLECLIENT_MOBILITY_LPM_COMMAND_H_

// The `migrlpar` line of a move described by an LPMOperation, for validating ("v") and for
// starting ("m") it.

#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/mobility/lpm_types.h"

namespace vantrel::console {

// `migrlpar -o <operation> -m <source> -t <target> -p <partition>`, then in this order, each
// only when the operation asks for it: --inactive, -n <new name> (when it differs from the
// partition's), -f <profile>, --ip <other console>, --vios "<servers>", -i with the SCSI
// mappings, -i with the Fibre Channel mappings, --timeout <seconds>. Bare words go through
// quoteArg; names inside the quoted lists are escaped, and refused (with the reason) when
// they hold a comma, a double quote, a slash or a colon, which the console would read as
// separators. The carried-only fields of the operation give no option.
[[nodiscard]] Result<std::string> buildLPMCommand(std::string_view operation,
                                                  const LPMOperation& lpm);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_MOBILITY_LPM_COMMAND_H_

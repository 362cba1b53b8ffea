#ifndef VANTREL_CONSOLECLIENT_MOBILITY_LPM_COMMAND_H_
#define VANTREL_CONSOLECLIENT_MOBILITY_LPM_COMMAND_H_

// The `migrlpar` line of a move described by an LPMOperation, for validating ("v") and for
// starting ("m") it, in the console's own options.

#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/mobility/lpm_types.h"

namespace vantrel::console {

// `migrlpar -o <operation> -m <source> -t <target> -p <partition>`, then in this order, each
// only when the operation asks for it: -n <target profile>, --ip <other console>, one -i with
// the input data, -w <minutes>. The data holds `virtual_scsi_mappings=` and
// `virtual_fc_mappings=` in the console's field order, naming the target VIOS by name
// (`<client slot>/<target VIOS>/` then `/<target slot>`, and for Fibre Channel
// `/<physical port>`), each attribute that holds a comma in its own escaped double quotes:
// `-i "\"virtual_scsi_mappings=5/vios2//30,6/vios2/\",virtual_fc_mappings=7/vios2//31/fcs0"`.
// The time-out is given in whole minutes, rounded up. Bare words go through quoteArg; names
// inside the data are escaped, and refused (with the reason) when they hold a comma, a double
// quote, a slash or a colon, which the console would read as separators, or when a mapping
// names no target VIOS. What the console has no option for is refused with ErrNotSupported:
// a new name on the target, a list of target VIOS, a SCSI mapping's backing device. The
// carried-only fields of the operation and the operation's kind (the console moves a
// partition that is not activated inactive) give no option.
[[nodiscard]] Result<std::string> buildLPMCommand(std::string_view operation,
                                                  const LPMOperation& lpm);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_MOBILITY_LPM_COMMAND_H_

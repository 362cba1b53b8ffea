#ifndef VANTREL_HMCSIM_COMMANDS_DLPAR_DLPAR_CHECKS_H_
#define VANTREL_HMCSIM_COMMANDS_DLPAR_DLPAR_CHECKS_H_

// What the console checks before it changes a running partition (dynamic LPAR): the
// hypervisor can only change a partition that is active, and the console only with the
// partition's operating system answering over RMC, which takes the change on its side
// (processors, memory, physical slots and virtual adapters alike). Also the console's
// multi-line answer when the operating system or the hypervisor refuses a virtual adapter.

#include <expected>
#include <string>
#include <string_view>

#include "hmcsim/world/partition.h"
#include "hmcsim/shell/shell_run.h"

namespace vantrel::hmcsim::commands {

// The partition is active; the error is the console's HSCL2957 refusal.
[[nodiscard]] std::expected<void, std::string> CheckDlparActive(const Partition& partition);

// The partition is active and its RMC connection is up; the error is the console's HSCL2957
// refusal.
[[nodiscard]] std::expected<void, std::string> CheckDlparRmc(const Partition& partition);

// Whether the console would make dynamic changes of the partition now: what lssyscfg reports
// as dlpar_mem_capable and its siblings.
[[nodiscard]] bool DlparCapable(const Partition& partition);

// A virtual adapter change that the partition's operating system refused or the hypervisor
// could not make: HSCL294C (add) or HSCL294D (remove) on stderr, with the reason on a line
// of its own that starts with a space, exit 1.
[[nodiscard]] shell::Outcome DlparFailure(bool add, std::string_view reason);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_DLPAR_DLPAR_CHECKS_H_

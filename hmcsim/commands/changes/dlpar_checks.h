#ifndef VANTREL_HMCSIM_COMMANDS_CHANGES_DLPAR_CHECKS_H_
#define VANTREL_HMCSIM_COMMANDS_CHANGES_DLPAR_CHECKS_H_

// What the console checks before it changes a running partition (dynamic LPAR): the
// hypervisor can only change a partition that is active, and processors and memory only with
// the partition's operating system answering over RMC.

#include <expected>
#include <string>

#include "hmcsim/partition.h"

namespace vantrel::hmcsim::commands {

// The partition is active; the error is the console's HSCL2957 refusal.
[[nodiscard]] std::expected<void, std::string> CheckDlparActive(const Partition& partition);

// The partition is active and its RMC connection is up; the error is the console's HSCL2957
// refusal.
[[nodiscard]] std::expected<void, std::string> CheckDlparRmc(const Partition& partition);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_CHANGES_DLPAR_CHECKS_H_

#ifndef VANTREL_HMCSIM_COMMANDS_CHANGES_PARTITION_SETTINGS_H_
#define VANTREL_HMCSIM_COMMANDS_CHANGES_PARTITION_SETTINGS_H_

// chsyscfg -r lpar -i "...": changes settings of the partition itself, named by name= or
// lpar_id=: its name (new_name), auto_start, keylock, default_profile, and the settings
// mksyscfg -r lpar takes at creation (lpar_avail_priority, msp, time_ref, suspend_capable,
// simplified_remote_restart_capable, the virtual TPM, secure_boot, description ...) with the
// same value checks. Those the hypervisor fixes when the partition starts (suspension, remote
// restart, the virtual TPM, secure boot, KVM, memory encryption, IBM i's restricted I/O mode)
// change only while it is Not Activated; the others in any state. None of these touches what
// a partition holds.

#include <expected>
#include <string>
#include <vector>

#include "hmcsim/commands/config_data.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// Checks the data whole, then changes the partition it names; the error is the console's
// message, and `system` is then left as it was.
[[nodiscard]] std::expected<void, std::string> ChangePartitionSettings(
    ManagedSystem& system, const std::vector<ConfigAttribute>& attributes);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_CHANGES_PARTITION_SETTINGS_H_

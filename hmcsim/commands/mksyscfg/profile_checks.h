#ifndef VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_CHECKS_H_
#define VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_CHECKS_H_

// What the console checks of a partition profile whenever one is created, changed or
// validated: that it is consistent in itself, and that it fits the managed system it lives
// on (its processors, physical slots, virtual switches and adapter partners).

#include <expected>
#include <string>

#include "hmcsim/world/partition.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// Minimum, desired and maximum in order (memory, processors, processing units on the shared
// pool, huge pages), and no virtual processor given more than one processor's worth of
// units. The error is the console's message.
[[nodiscard]] std::expected<void, std::string> CheckProfileRanges(const PartitionProfile& profile);

// Checks a partition's virtual adapters against its max_virtual_slots: every slot below it
// and none used twice. The error is the console's message.
[[nodiscard]] std::expected<void, std::string> CheckVirtualSlots(const VirtualAdapters& adapters,
                                                                 int max_virtual_slots);

// Checks `profile` of the partition with ID `lpar_id` against `system` and completes it: the
// system's limit on virtual processors and its minimum of units per virtual processor, the
// shared pool (whose name it fills in), physical slots the system has and no other partition
// owns, virtual slot numbers, virtual switches (an empty one is the default switch),
// partners by ID or name (the other one filled in), and WWPNs for Fibre Channel clients that
// have none. The error is the console's message; `profile` may then be partly completed.
[[nodiscard]] std::expected<void, std::string> FitProfileToSystem(const ManagedSystem& system,
                                                                  int lpar_id,
                                                                  PartitionProfile& profile);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_CHECKS_H_

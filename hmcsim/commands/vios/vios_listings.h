#ifndef VANTREL_HMCSIM_COMMANDS_VIOS_VIOS_LISTINGS_H_
#define VANTREL_HMCSIM_COMMANDS_VIOS_VIOS_LISTINGS_H_

// The layouts of a Virtual I/O Server's listings: lsdev -slots and lsmap -all [-npiv].

#include <string>

#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// The location code of a partition's virtual slot: U9009.22A.78C3200-V1-C20.
[[nodiscard]] std::string VirtualSlotLocation(const ManagedSystem& system, int lpar_id, int slot);

// lsdev -slots: a header, then one line per virtual slot with the device in it (vsaN, entN,
// and the vhost/vfchost devices configured so far).
[[nodiscard]] std::string ListSlots(const ManagedSystem& system, const Partition& vios);

// lsmap -all -npiv: one stanza per vfchost, in device order, with its port and the client
// logged in through it.
[[nodiscard]] std::string ListNpivMappings(const ManagedSystem& system, const Partition& vios);

// lsmap -all: one stanza per vhost with its client partition; this world has no disks to
// map, so none has a virtual target device.
[[nodiscard]] std::string ListScsiMappings(const ManagedSystem& system, const Partition& vios);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_VIOS_VIOS_LISTINGS_H_

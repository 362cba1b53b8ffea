#ifndef VANTREL_CONSOLECLIENT_SYSTEM_MANAGED_SYSTEM_READERS_H_
#define VANTREL_CONSOLECLIENT_SYSTEM_MANAGED_SYSTEM_READERS_H_

// Readers that turn the managed-system listings into records. Pure functions: the
// operations of managed_systems.h run the commands and hand their output here. Like all
// output readers they never fail; what cannot be read stays empty or zero.

#include <string_view>
#include <vector>

#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/system/managed_system.h"
#include "consoleclient/system/managed_systems.h"

namespace vantrel::console {

// The -F field lists the listings are requested with. Each reader below expects the values
// of its listing in exactly this order.
inline constexpr std::string_view kManagedSystemListFields =
    "name,type_model,serial_num,state,ipaddr";
inline constexpr std::string_view kIOSlotFields = "drc_index,drc_name,description";
inline constexpr std::string_view kIOAdapterFields =
    "drc_name,drc_index,description,lpar_name,lpar_id,bus_id,phys_loc,feature_codes";
// The command line's names of a switch; its ID and mode exist only in the console's REST
// API, and a real console refuses them under -F.
inline constexpr std::string_view kVirtualSwitchFields = "vswitch,vlan_ids";
// A managed system has no RMC state of its own (partitions have); asked for under -F,
// rmc_state fails the whole listing on a real console.
inline constexpr std::string_view kConnectionFields = "state";

// The systems of `lssyscfg -r sys -F <kManagedSystemListFields>`, in output order. MTMS is
// always "<type_model>*<serial_num>", even when the type and model are missing.
[[nodiscard]] std::vector<ManagedSystem> managedSystemsFromListing(std::string_view output);

// One system from the attributes of `lssyscfg -r sys -m <name>`. Machine type, model and
// MTMS stay empty unless "type_model" is printed. The primary service processor address is
// "ipaddr", the second one "ipaddr_secondary"; system type and RMC state and address stay
// empty, because a console prints no such attributes for a system.
[[nodiscard]] ManagedSystem managedSystemFromAttributes(const AttributeMap& attributes);

// The slots of `lshwres -r io --rsubtype slot -F <kIOSlotFields>`.
[[nodiscard]] std::vector<IOSlot> ioSlotsFromListing(std::string_view output);

// The slots of `lshwres -r io --rsubtype slot -F <kIOAdapterFields>`. A slot that no
// partition owns ("null" name, "none" ID) gets an empty name and ID 0.
[[nodiscard]] std::vector<IOAdapterInfo> ioAdaptersFromListing(std::string_view output);

// The switches of `lshwres -r virtualio --rsubtype vswitch -F <kVirtualSwitchFields>`,
// each marked with `system_name`, the default switch without the console's "(Default)"
// mark; ID and mode stay empty (see kVirtualSwitchFields).
[[nodiscard]] std::vector<VirtualSwitch> virtualSwitchesFromListing(
    std::string_view output, std::string_view system_name);

// The first line of `lssyscfg -r sys -m <name> -F <kConnectionFields>`: "operating" in any
// letter case counts; anything else, or nothing, does not. RMCActive stays false.
[[nodiscard]] ManagedSystemConnection connectionFromListing(std::string_view output);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_SYSTEM_MANAGED_SYSTEM_READERS_H_

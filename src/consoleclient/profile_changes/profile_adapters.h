#ifndef VANTREL_CONSOLECLIENT_PROFILE_CHANGES_PROFILE_ADAPTERS_H_
#define VANTREL_CONSOLECLIENT_PROFILE_CHANGES_PROFILE_ADAPTERS_H_

// Virtual adapters of a partition profile, added (`<list>+=<adapter string>`) and removed by
// slot (`<list>-=<slot>`) with `chsyscfg -r prof`. Only the profile changes: the running
// partition takes the change at its next activation with this profile (dlpar/ changes the
// running partition). The console keeps the profile's other attributes as they were.
//
// Each operation runs one command; the console's refusal (slot taken, no adapter in the slot,
// slot above the profile's maximum) comes back wrapped in the operation's message.

#include <cstdint>
#include <string_view>

#include "common/error.h"
#include "consoleclient/readers/types.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Adds a virtual Ethernet adapter in `slot_num` on `port_vlan_id`, not required, no trunk.
[[nodiscard]] Status AddVirtualEthAdapterToProfile(
    const Client& client, std::string_view system_name, std::string_view lpar_name,
    std::string_view profile_name, std::int64_t slot_num, std::int64_t port_vlan_id, bool is_ieee);
// Adds the virtual Ethernet adapter described by `adapter` (see ethAdapterString).
[[nodiscard]] Status AddVirtualEthAdapterToProfileAdvanced(const Client& client,
                                                           std::string_view system_name,
                                                           std::string_view lpar_name,
                                                           std::string_view profile_name,
                                                           const VirtualEthAdapter& adapter);
// Removes the virtual Ethernet adapter in `slot_num` from the profile.
[[nodiscard]] Status RemoveVirtualEthAdapterFromProfile(const Client& client,
                                                        std::string_view system_name,
                                                        std::string_view lpar_name,
                                                        std::string_view profile_name,
                                                        std::int64_t slot_num);

// Adds a virtual SCSI adapter (`client_or_server`: "client" or "server") in `slot_num`,
// paired with slot `remote_slot_num` of partition `remote_lpar_id`; not required.
[[nodiscard]] Status AddVirtualSCSIAdapterToProfile(
    const Client& client, std::string_view system_name, std::string_view lpar_name,
    std::string_view profile_name, std::int64_t slot_num, std::string_view client_or_server,
    std::int64_t remote_lpar_id, std::int64_t remote_slot_num);
// Adds the virtual SCSI adapter described by `adapter`.
[[nodiscard]] Status AddVirtualSCSIAdapterToProfileAdvanced(const Client& client,
                                                            std::string_view system_name,
                                                            std::string_view lpar_name,
                                                            std::string_view profile_name,
                                                            const VirtualSCSIAdapter& adapter);
// Removes the virtual SCSI adapter in `slot_num` from the profile.
[[nodiscard]] Status RemoveVirtualSCSIAdapterFromProfile(const Client& client,
                                                         std::string_view system_name,
                                                         std::string_view lpar_name,
                                                         std::string_view profile_name,
                                                         std::int64_t slot_num);

// Adds a virtual Fibre Channel adapter in `slot_num` with the two WWPNs given (empty for
// none).
[[nodiscard]] Status AddVirtualFCAdapterToProfile(
    const Client& client, std::string_view system_name, std::string_view lpar_name,
    std::string_view profile_name, std::int64_t slot_num, std::string_view client_or_server,
    std::int64_t remote_lpar_id, std::int64_t remote_slot_num, std::string_view wwpn1,
    std::string_view wwpn2);
// Adds the virtual Fibre Channel adapter described by `adapter`.
[[nodiscard]] Status AddVirtualFCAdapterToProfileAdvanced(const Client& client,
                                                          std::string_view system_name,
                                                          std::string_view lpar_name,
                                                          std::string_view profile_name,
                                                          const VirtualFCAdapter& adapter);
// Removes the virtual Fibre Channel adapter in `slot_num` from the profile.
[[nodiscard]] Status RemoveVirtualFCAdapterFromProfile(const Client& client,
                                                       std::string_view system_name,
                                                       std::string_view lpar_name,
                                                       std::string_view profile_name,
                                                       std::int64_t slot_num);

// Adds `entry` to the profile's list attribute `list` (`<list>+=<entry>`). The entry is one
// adapter or slot string already escaped for the shell's double quotes, as the provider's
// encoders write them; one holding a comma is quoted as the console writes lists.
[[nodiscard]] Status AddProfileListEntry(const Client& client, std::string_view system_name,
                                         std::string_view lpar_name, std::string_view profile_name,
                                         std::string_view list, std::string_view entry);
// Removes the entry of list `list` whose key is `key` (`<list>-=<key>`): a virtual slot number,
// or a DRC index for io_slots.
[[nodiscard]] Status RemoveProfileListEntry(const Client& client, std::string_view system_name,
                                            std::string_view lpar_name,
                                            std::string_view profile_name, std::string_view list,
                                            std::string_view key);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_PROFILE_CHANGES_PROFILE_ADAPTERS_H_

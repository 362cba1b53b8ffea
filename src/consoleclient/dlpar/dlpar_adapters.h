#ifndef VANTREL_CONSOLECLIENT_DLPAR_DLPAR_ADAPTERS_H_
#define VANTREL_CONSOLECLIENT_DLPAR_DLPAR_ADAPTERS_H_

// Virtual Ethernet, SCSI and Fibre Channel adapters of running partitions, added, changed
// and removed by dynamic reconfiguration (`chhwres -r virtualio`). The running partition
// changes; its profiles do not (see profile_changes/profile_adapters.h for those).
//
// Each operation runs one command and keeps nothing; the console's refusal (partition not
// running, no RMC connection, slot taken or empty) comes back wrapped. Values inside the
// `-a "..."` list that the console would read as separators (commas, double quotes) are
// refused before anything is sent.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Adapter attributes by console attribute name ("port_vlan_id" -> "10").
using AdapterAttributes = std::map<std::string, std::string>;

// "name=value" pairs joined by "," in the map's order, each name and value checked and
// escaped for the shell's double quotes; empty for an empty map.
[[nodiscard]] Result<std::string> adapterAttributeList(const AdapterAttributes& attrs);

// Adds a virtual Ethernet adapter in `slot_num` on `port_vlan_id`; `is_ieee` makes it carry
// tagged VLANs.
[[nodiscard]] Status DLPARAddVirtualEthAdapter(const Client& client, std::string_view system_name,
                                               std::string_view lpar_name, std::int64_t slot_num,
                                               std::int64_t port_vlan_id, bool is_ieee);
// Adds a virtual Ethernet adapter in `slot_num` with the attributes given as they are.
[[nodiscard]] Status DLPARAddVirtualEthAdapterAdvanced(const Client& client,
                                                       std::string_view system_name,
                                                       std::string_view lpar_name,
                                                       std::int64_t slot_num,
                                                       const AdapterAttributes& attrs);
// Removes the virtual Ethernet adapter in `slot_num`.
[[nodiscard]] Status DLPARRemoveVirtualEthAdapter(const Client& client,
                                                  std::string_view system_name,
                                                  std::string_view lpar_name,
                                                  std::int64_t slot_num);
// Changes attributes of the virtual Ethernet adapter in `slot_num`.
[[nodiscard]] Status DLPARModifyVirtualEthAdapter(const Client& client,
                                                  std::string_view system_name,
                                                  std::string_view lpar_name, std::int64_t slot_num,
                                                  const AdapterAttributes& attrs);

// Adds a client virtual SCSI adapter in `slot_num`, served by slot `remote_slot_num` of the
// partition with ID `remote_lpar_id`.
[[nodiscard]] Status DLPARAddVirtualSCSIClientAdapter(
    const Client& client, std::string_view system_name, std::string_view lpar_name,
    std::int64_t slot_num, std::int64_t remote_lpar_id, std::int64_t remote_slot_num);
// Adds a server virtual SCSI adapter in `slot_num` (on a VIOS) for the client's slot.
[[nodiscard]] Status DLPARAddVirtualSCSIServerAdapter(
    const Client& client, std::string_view system_name, std::string_view lpar_name,
    std::int64_t slot_num, std::int64_t remote_lpar_id, std::int64_t remote_slot_num);
// Removes the virtual SCSI adapter in `slot_num`.
[[nodiscard]] Status DLPARRemoveVirtualSCSIAdapter(const Client& client,
                                                   std::string_view system_name,
                                                   std::string_view lpar_name,
                                                   std::int64_t slot_num);

// Adds a client virtual Fibre Channel adapter in `slot_num`; the console picks its WWPNs.
[[nodiscard]] Status DLPARAddVirtualFCClientAdapter(
    const Client& client, std::string_view system_name, std::string_view lpar_name,
    std::int64_t slot_num, std::int64_t remote_lpar_id, std::int64_t remote_slot_num);
// Adds a client virtual Fibre Channel adapter in `slot_num` with the two WWPNs given.
[[nodiscard]] Status DLPARAddVirtualFCClientAdapterWithWWPN(
    const Client& client, std::string_view system_name, std::string_view lpar_name,
    std::int64_t slot_num, std::int64_t remote_lpar_id, std::int64_t remote_slot_num,
    std::string_view wwpn1, std::string_view wwpn2);
// Adds a server virtual Fibre Channel adapter in `slot_num` (on a VIOS).
[[nodiscard]] Status DLPARAddVirtualFCServerAdapter(
    const Client& client, std::string_view system_name, std::string_view lpar_name,
    std::int64_t slot_num, std::int64_t remote_lpar_id, std::int64_t remote_slot_num);
// Removes the virtual Fibre Channel adapter in `slot_num`.
[[nodiscard]] Status DLPARRemoveVirtualFCAdapter(const Client& client, std::string_view system_name,
                                                 std::string_view lpar_name, std::int64_t slot_num);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_DLPAR_DLPAR_ADAPTERS_H_

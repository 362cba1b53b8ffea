#ifndef VANTREL_CONSOLECLIENT_PROFILE_CHANGES_ADAPTER_SPECIFICATIONS_H_
#define VANTREL_CONSOLECLIENT_PROFILE_CHANGES_ADAPTER_SPECIFICATIONS_H_

// The slash-separated adapter specifications that profile changes write, in the field order
// the profile readers (readers/adapter_parse.h) read back. Text fields are checked and
// escaped for the shell's double quotes: a slash, comma or double quote in one would move
// the fields after it, and is refused.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/readers/types.h"

namespace vantrel::console {

// "<slot>/<ieee>/<port vlan>//0/0/0".
[[nodiscard]] std::string ethAdapterSpecification(std::int64_t slot_num, std::int64_t port_vlan_id,
                                                  bool is_ieee);
// "<slot>/<ieee>/<port vlan>/<additional vlans joined by ,>/<required>/<trunk>/<priority>";
// the switch and MAC address are not part of it.
[[nodiscard]] std::string ethAdapterSpecification(const VirtualEthAdapter& adapter);

// "<slot>/<client|server>/<remote id>//<remote slot>/0".
[[nodiscard]] Result<std::string> scsiAdapterSpecification(std::int64_t slot_num,
                                                           std::string_view client_or_server,
                                                           std::int64_t remote_lpar_id,
                                                           std::int64_t remote_slot_num);
// "<slot>/<client|server>/<remote id>/<remote name>/<remote slot>/<required>".
[[nodiscard]] Result<std::string> scsiAdapterSpecification(const VirtualSCSIAdapter& adapter);

// "<slot>/<client|server>/<remote id>//<remote slot>/<wwpn1>/<wwpn2>".
[[nodiscard]] Result<std::string> fcAdapterSpecification(
    std::int64_t slot_num, std::string_view client_or_server, std::int64_t remote_lpar_id,
    std::int64_t remote_slot_num, std::string_view wwpn1, std::string_view wwpn2);
// "<slot>/<client|server>/<remote id>/<remote name>/<remote slot>/<wwpns>/<required>", the
// WWPNs being the first two joined by "/", one followed by "/", or none.
[[nodiscard]] Result<std::string> fcAdapterSpecification(const VirtualFCAdapter& adapter);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_PROFILE_CHANGES_ADAPTER_SPECIFICATIONS_H_

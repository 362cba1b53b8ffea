#ifndef VANTREL_CONSOLECLIENT_PROFILE_CHANGES_ADAPTER_STRINGS_H_
#define VANTREL_CONSOLECLIENT_PROFILE_CHANGES_ADAPTER_STRINGS_H_

// The slash-separated adapter strings that profile changes write, in the console's
// field order, which the profile readers (readers/adapter_parse.h) read back. Text fields
// are checked and escaped for the shell's double quotes: a slash, comma or double quote in
// one would move the fields after it, and is refused. An adapter string may hold commas of
// the console's own (VLAN and WWPN lists); profile_command.h quotes such entries.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/readers/types.h"

namespace vantrel::console {

// "<slot>/<ieee>/<port vlan>//0/0": no additional VLANs, no trunk, not required.
[[nodiscard]] std::string ethAdapterString(std::int64_t slot_num, std::int64_t port_vlan_id,
                                           bool is_ieee);
// "<slot>/<ieee>/<port vlan>/<additional vlans joined by ,>/<trunk priority>/<required>",
// the trunk priority 0 unless the adapter is a trunk; the switch (the default one) and the
// MAC address are not written.
[[nodiscard]] std::string ethAdapterString(const VirtualEthAdapter& adapter);

// "<slot>/<client|server>/<remote id>//<remote slot>/0".
[[nodiscard]] Result<std::string> scsiAdapterString(std::int64_t slot_num,
                                                    std::string_view client_or_server,
                                                    std::int64_t remote_lpar_id,
                                                    std::int64_t remote_slot_num);
// "<slot>/<client|server>/<remote id>/<remote name>/<remote slot>/<required>".
[[nodiscard]] Result<std::string> scsiAdapterString(const VirtualSCSIAdapter& adapter);

// "<slot>/<client|server>/<remote id>//<remote slot>/<wwpns>/0", the WWPNs given joined
// by "," (empty when neither is given).
[[nodiscard]] Result<std::string> fcAdapterString(std::int64_t slot_num,
                                                  std::string_view client_or_server,
                                                  std::int64_t remote_lpar_id,
                                                  std::int64_t remote_slot_num,
                                                  std::string_view wwpn1, std::string_view wwpn2);
// "<slot>/<client|server>/<remote id>/<remote name>/<remote slot>/<wwpns>/<required>", the
// WWPNs being the first two joined by ",", one alone, or none.
[[nodiscard]] Result<std::string> fcAdapterString(const VirtualFCAdapter& adapter);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_PROFILE_CHANGES_ADAPTER_STRINGS_H_

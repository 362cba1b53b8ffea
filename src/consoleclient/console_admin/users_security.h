#ifndef VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_USERS_SECURITY_H_
#define VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_USERS_SECURITY_H_

// The console's users, its licence, its security and remote-access settings and the public
// SSH keys it lists. Each query runs one console command; the readers beside them are pure.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "consoleclient/console_admin/admin_types.h"
#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// The fields ListHMCUsers asks `lshmcusr` for, in the order of its -F list.
inline constexpr std::string_view kHMCUserListFields =
    "name,taskrole,resourcerole,description,authentication_type,passwd_expires,"
    "session_timeout,remote_access";

// The fields GetHMCUser asks `lshmcusr` for: those of the list plus the password age and
// the lock.
inline constexpr std::string_view kHMCUserFields =
    "name,taskrole,resourcerole,description,authentication_type,passwd_expires,"
    "session_timeout,min_pwdage,remote_access,locked";

// Runs `lshmcusr -F <kHMCUserListFields>`. Errors: "failed to list HMC users: <cause>".
[[nodiscard]] Result<std::vector<HMCUser>> ListHMCUsers(const Client& client);

// Runs `lshmcusr -F <kHMCUserFields> --filter "names=<name>"`. Errors:
// "failed to get HMC user <name>: <cause>"; "HMC user <name> not found" when the console
// lists no user of that name. A name holding a comma or a double quote cannot stand in the
// console's filter and is refused before anything is sent.
[[nodiscard]] Result<HMCUser> GetHMCUser(const Client& client, std::string_view name);

// Runs `lslicense`. Errors: "failed to get HMC license info: <cause>".
[[nodiscard]] Result<AttributeMap> GetHMCLicenseInfo(const Client& client);

// Runs `lshmc -S`. Errors: "failed to get HMC security settings: <cause>".
[[nodiscard]] Result<AttributeMap> GetHMCSecuritySettings(const Client& client);

// Runs `lshmc -r`. Errors: "failed to get HMC remote access config: <cause>".
[[nodiscard]] Result<AttributeMap> GetHMCRemoteAccessConfig(const Client& client);

// Runs `lshmc -k`: the console's public SSH keys by key type ("ssh-rsa" -> the whole key
// line). Errors: "failed to get HMC SSH keys: <cause>".
[[nodiscard]] Result<std::map<std::string, std::string>> GetHMCSSHKeys(const Client& client);

// The users of an `lshmcusr` listing in the field order of kHMCUserListFields, in output
// order; MinPwdAge and Locked stay unset.
[[nodiscard]] std::vector<HMCUser> hmcUsersFromListing(std::string_view output);

// The first user of an `lshmcusr` listing in the field order of kHMCUserFields, or nullopt
// when none is listed.
[[nodiscard]] std::optional<HMCUser> hmcUserFromListing(std::string_view output);

// The key lines of `lshmc -k` by key type: lines starting with "ssh-" or "ecdsa-" that
// hold at least a type and a key; a later line of a type replaces an earlier one.
[[nodiscard]] std::map<std::string, std::string> parseHMCSSHKeys(std::string_view output);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_USERS_SECURITY_H_

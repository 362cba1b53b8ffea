/*
 * Reads the console's users, licence, security and remote-access settings and public SSH keys.
 * Each query runs one command through runOrWrap, which yields the output or an error already
 * wrapped with the query's failure text, and hands the output to a pure reader. User listings go
 * through parseCSVOutput, whose field names come from the same kHMCUser* constant that builds the
 * command's -F list. Columns and names therefore stay aligned only while both use that one
 * constant.
 */
#include "consoleclient/console_admin/users_security.h"

#include <fmt/format.h>

#include <utility>

#include "consoleclient/session/run_or_wrap.h"
#include "consoleclient/console_admin/admin_filter.h"
#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::console {
namespace {

// The comma-separated names of a -F list, for parseCSVOutput.
std::vector<std::string> usersSecurityFieldNames(std::string_view list) {
  std::vector<std::string> names;
  // Splits on every comma and keeps list order, so the n-th name labels the n-th column of each
  // line.
  for (const std::string_view name : splitAll(list, ',')) names.emplace_back(name);
  return names;
}

// A role list: empty for an empty value or "none".
std::vector<std::string> roleList(std::string_view value) {
  // Both an empty value and "none" mean no roles. A quoted value such as "hmcoperator,hmcviewer"
  // becomes two roles, as the listing test shows.
  if (value.empty() || value == "none") return {};
  return parseQuotedList(value);
}

// The fields the list and the single user share.
HMCUser userFromLine(const AttributeMap& line) {
  // Attributes missing from a line leave the defaults: the line "bare" gives a user equal to a
  // default HMCUser with only Name set. MinPwdAge and Locked are left for hmcUserFromListing.
  HMCUser user;
  user.Name = line.Get("name");
  user.Description = line.Get("description");
  user.TaskRoles = roleList(line.Get("taskrole"));
  user.ResourceRoles = roleList(line.Get("resourcerole"));
  user.AuthenticationMode = line.Get("authentication_type");
  user.PasswordExpires = parseBool(line.Get("passwd_expires"));
  user.SessionTimeout = parseInt(line.Get("session_timeout"));
  user.RemoteAccess = parseBool(line.Get("remote_access"));
  return user;
}

// The blank-separated fields of `line`, at most the first two.
std::size_t countFieldsUpToTwo(std::string_view line) {
  // Stops at the second field, so "ssh-rsa AAAA root@hmc01" gives 2 without scanning the rest, and
  // "ssh-dss" gives 1.
  std::size_t fields = 0;
  bool in_field = false;
  for (const char c : line) {
    if (isAsciiSpace(c)) {
      in_field = false;
    } else if (!in_field) {
      in_field = true;
      if (++fields == 2) break;
    }
  }
  return fields;
}

// Runs a command that prints one object's attribute pairs.
Result<AttributeMap> attributesOf(const Client& client, std::string_view command,
                                  std::string_view failure) {
  // The error from runOrWrap already carries `failure` and is passed on unchanged.
  auto output = runOrWrap(client, command, failure);
  if (!output) return std::unexpected(output.error());
  return parseAttributes(*output);
}

}  // namespace

std::vector<HMCUser> hmcUsersFromListing(std::string_view output) {
  std::vector<HMCUser> users;
  for (const AttributeMap& line :
       parseCSVOutput(output, usersSecurityFieldNames(kHMCUserListFields))) {
    users.push_back(userFromLine(line));
  }
  return users;
}

std::optional<HMCUser> hmcUserFromListing(std::string_view output) {
  const std::vector<AttributeMap> lines =
      parseCSVOutput(output, usersSecurityFieldNames(kHMCUserFields));
  if (lines.empty()) return std::nullopt;
  HMCUser user = userFromLine(lines.front());
  // Only the first line is read; any later users in the listing are ignored.
  user.MinPwdAge = parseInt(lines.front().Get("min_pwdage"));
  user.Locked = parseBool(lines.front().Get("locked"));
  return user;
}

std::map<std::string, std::string> parseHMCSSHKeys(std::string_view output) {
  std::map<std::string, std::string> keys;
  for (const std::string_view raw : splitAll(output, '\n')) {
    const std::string_view line = trimSpace(raw);
    if (!(line.starts_with("ssh-") || line.starts_with("ecdsa-"))) continue;
    // A second field means the trimmed line holds a blank after the type, which bounds the scan
    // below. For "ssh-rsa AAAAB3second" the scan stops at index 7.
    if (countFieldsUpToTwo(line) < 2) continue;
    std::size_t type_end = 0;
    while (!isAsciiSpace(line[type_end])) ++type_end;
    // The key is the type and the value is the whole trimmed line, so a later line of the same
    // type overwrites an earlier one.
    keys[std::string(line.substr(0, type_end))] = std::string(line);
  }
  return keys;
}

Result<std::vector<HMCUser>> ListHMCUsers(const Client& client) {
  auto output = runOrWrap(client, fmt::format("lshmcusr -F {}", kHMCUserListFields),
                          "failed to list HMC users");
  if (!output) return std::unexpected(output.error());
  return hmcUsersFromListing(*output);
}

Result<HMCUser> GetHMCUser(const Client& client, std::string_view name) {
  // Built first so that a refused filter and a failed command carry the same prefix. A refused
  // filter returns before any command runs.
  const std::string failure = fmt::format("failed to get HMC user {}", name);
  const Result<std::string> filter = admin::filterArgument("names", "user name", name);
  if (!filter) return std::unexpected(Error::Wrap(failure, filter.error()));
  auto output =
      runOrWrap(client, fmt::format("lshmcusr -F {} {}", kHMCUserFields, *filter), failure);
  if (!output) return std::unexpected(output.error());
  std::optional<HMCUser> user = hmcUserFromListing(*output);
  // This error is not wrapped in `failure`, so an empty listing is reported as a plain not-found
  // error.
  if (!user) return std::unexpected(Error::New(fmt::format("HMC user {} not found", name)));
  return std::move(*user);
}

Result<AttributeMap> GetHMCLicenseInfo(const Client& client) {
  return attributesOf(client, "lslicense", "failed to get HMC license info");
}

Result<AttributeMap> GetHMCSecuritySettings(const Client& client) {
  return attributesOf(client, "lshmc -S", "failed to get HMC security settings");
}

Result<AttributeMap> GetHMCRemoteAccessConfig(const Client& client) {
  return attributesOf(client, "lshmc -r", "failed to get HMC remote access config");
}

Result<std::map<std::string, std::string>> GetHMCSSHKeys(const Client& client) {
  auto output = runOrWrap(client, "lshmc -k", "failed to get HMC SSH keys");
  if (!output) return std::unexpected(output.error());
  return parseHMCSSHKeys(*output);
}

}  // namespace vantrel::console

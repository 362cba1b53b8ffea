// lshmcusr: the console's users, their roles and their login settings.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "hmcsim/commands/console_admin/admin_commands.h"
#include "hmcsim/commands/name_filter.h"
#include "hmcsim/commands/hmc_command.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// Printed after the reason of every refused lshmcusr line, and before the help text for --help.
constexpr std::string_view kLshmcusrUsage =
    "Usage: lshmcusr [-t {default | user}] [--script]\n"
    "                [--filter \"filter-data\"]\n"
    "                [-F [attribute-names] [--header]] [--help]\n";

constexpr std::string_view kLshmcusrHelp =
    "\nLists Hardware Management Console (HMC) user information.\n\n"
    "    -t                      - the type of information to list: user (the\n"
    "                              default) or default\n"
    "    --filter                - the filters to apply to the users to be listed:\n"
    "                              names, taskroles, resourceroles\n"
    "    -F [attribute-names]    - comma separated list of the names of the\n"
    "                              attributes to be listed\n"
    "    --header                - print a header of attribute names when -F\n"
    "                              is also specified\n"
    "    --help                  - prints this help\n";

// The listing order of a user's attributes: pwage comes right after description, ahead of
// resourcerole.
const std::vector<std::string>& LshmcusrFieldNames() {
  static const std::vector<std::string> kNames = {"name",
                                                  "taskrole",
                                                  "description",
                                                  "pwage",
                                                  "resourcerole",
                                                  "authentication_type",
                                                  "remote_webui_access",
                                                  "remote_ssh_access",
                                                  "passwd_authentication",
                                                  "passwd_expires",
                                                  "min_pwdage",
                                                  "session_timeout",
                                                  "verify_timeout",
                                                  "idle_timeout",
                                                  "inactivity_expiration",
                                                  "remote_access",
                                                  "locked"};
  return kNames;
}

// Flags print as 1 or 0, as the console's listings print them.
std::string LshmcusrFlag(bool on) { return on ? "1" : "0"; }

Record UserRecord(const ConsoleUser& user) {
  // Only "local" authentication counts. A local user gets pwage 99999 and passwd_authentication 1;
  // an ldap user gets "unavailable" and 0.
  const bool local = user.authentication_type == "local";
  return {{"name", user.name},
          {"taskrole", user.taskrole},
          {"description", user.description},
          {"pwage", local ? "99999" : "unavailable"},
          {"resourcerole", user.resourcerole},
          {"authentication_type", user.authentication_type},
          {"remote_webui_access", LshmcusrFlag(user.remote_access)},
          {"remote_ssh_access", LshmcusrFlag(user.remote_access)},
          {"passwd_authentication", LshmcusrFlag(local)},
          {"passwd_expires", LshmcusrFlag(user.passwd_expires)},
          {"min_pwdage", std::to_string(user.min_pwdage_days)},
          {"session_timeout", std::to_string(user.session_timeout_minutes)},
          {"verify_timeout", "15"},
          {"idle_timeout", "0"},
          {"inactivity_expiration", "0"},
          {"remote_access", LshmcusrFlag(user.remote_access)},
          {"locked", LshmcusrFlag(user.locked)}};
}

Outcome Lshmcusr(const CommandContext& context) {
  const HmcOptionSpec options = {.usage = kLshmcusrUsage,
                                 .valued = {"-t", "--filter"},
                                 .flags = {"--script"},
                                 .field_list = true};
  auto arguments = ParseHmcArguments(context.invocation.argv, options);
  if (!arguments) return arguments.error();
  if (arguments->help)
    return {.out = fmt::format("{}{}", kLshmcusrUsage, kLshmcusrHelp), .err = "", .status = 0};
  // An absent -t or "-t user" lists users. "default" is answered as not simulated, and any other
  // word is a usage error naming the type.
  if (const auto type = arguments->Value("-t"); type && *type != "user") {
    if (*type == "default") return NotSimulated("lshmcusr -t default");
    return UsageError(fmt::format("An invalid type was entered: {}", *type), kLshmcusrUsage);
  }

  NameFilter filter;
  if (const auto text = arguments->Value("--filter")) {
    // The keys are plural, so --filter name=hscroot is refused as an invalid filter.
    auto parsed = ParseNameFilter(*text, {"names", "taskroles", "resourceroles"}, kLshmcusrUsage);
    if (!parsed) return parsed.error();
    filter = std::move(*parsed);
  }
  std::vector<Record> records;
  // A user is listed only when it passes all three keys; op 1 fails resourceroles=ALL: because its
  // role is sys1res.
  for (const ConsoleUser& user : context.world.Console().users) {
    if (filter.Passes("names", user.name) && filter.Passes("taskroles", user.taskrole) &&
        filter.Passes("resourceroles", user.resourcerole)) {
      records.push_back(UserRecord(user));
    }
  }
  // Records keep the world's user order; an empty list prints the console's no-results line.
  return PrintListing(records, arguments->fields, LshmcusrFieldNames());
}

}  // namespace

// Makes lshmcusr available under that name in the registry.
void AddLshmcusr(CommandRegistry& registry) { registry.Add("lshmcusr", Lshmcusr); }

}  // namespace vantrel::hmcsim::commands

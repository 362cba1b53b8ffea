// lslicense: the licence under which the console's software runs.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "hmcsim/commands/console_admin/admin_commands.h"
#include "hmcsim/commands/hmc_command.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// Printed after the reason of every refused lslicense line, and before the help text for --help.
constexpr std::string_view kLslicenseUsage =
    "Usage: lslicense [-F [attribute-names] [--header]] [--help]\n";

constexpr std::string_view kLslicenseHelp =
    "\nLists the license of the Hardware Management Console (HMC) software.\n\n"
    "    -F [attribute-names]    - comma separated list of the names of the\n"
    "                              attributes to be listed\n"
    "    --header                - print a header of attribute names when -F\n"
    "                              is also specified\n"
    "    --help                  - prints this help\n";

// The product and the acceptance are fixed; the version, machine type and serial number come from
// the world.
Record LicenseRecord(const ConsoleInfo& console) {
  return {{"product", "Hardware Management Console"},
          {"version", console.version.base_version},
          {"type_model", console.type_model},
          {"serial_num", console.serial_num},
          {"license_accepted", "1"}};
}

Outcome Lslicense(const CommandContext& context) {
  // With no valued options or flags, any option besides -F, --header and --help, such as -m, is
  // refused with the usage.
  const HmcOptionSpec options = {
      .usage = kLslicenseUsage, .valued = {}, .flags = {}, .field_list = true};
  auto arguments = ParseHmcArguments(context.invocation.argv, options);
  if (!arguments) return arguments.error();
  if (arguments->help)
    return {.out = fmt::format("{}{}", kLslicenseUsage, kLslicenseHelp), .err = "", .status = 0};
  const Record record = LicenseRecord(context.world.Console());
  // A single record. Its own names serve as the attribute list, so -F can pick only these five.
  return PrintListing({record}, arguments->fields, AttributeNames(record));
}

}  // namespace

void AddLslicense(CommandRegistry& registry) { registry.Add("lslicense", Lslicense); }

}  // namespace vantrel::hmcsim::commands

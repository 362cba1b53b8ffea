// lshmcfs: the fixes installed on the console, with their install dates and prerequisites.

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "hmcsim/commands/console_admin/admin_commands.h"
#include "hmcsim/commands/name_filter.h"
#include "hmcsim/commands/hmc_command.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// Printed after the reason of every refused lshmcfs line, and before the help text for --help.
constexpr std::string_view kLshmcfsUsage =
    "Usage: lshmcfs [--filter \"filter-data\"]\n"
    "               [-F [attribute-names] [--header]] [--help]\n";

constexpr std::string_view kLshmcfsHelp =
    "\nLists the fixes installed on the Hardware Management Console (HMC).\n\n"
    "    --filter                - the filter to apply to the fixes to be listed:\n"
    "                              label=<fix label>[,<fix label>...]\n"
    "    -F [attribute-names]    - comma separated list of the names of the\n"
    "                              attributes to be listed\n"
    "    --header                - print a header of attribute names when -F\n"
    "                              is also specified\n"
    "    --help                  - prints this help\n";

// Built once on first call; the order here is the order of the attributes in a listing.
const std::vector<std::string>& LshmcfsFieldNames() {
  static const std::vector<std::string> kNames = {"label", "instdate", "status",
                                                  "type",  "desc",     "prereq"};
  return kNames;
}

// The install time in the console's local time, as its listings print times.
std::string InstallDate(const ConsoleFix& fix, const ConsoleClock& clock) {
  if (!fix.installed) return "unavailable";
  // The offset is added to the time_t before gmtime_r, so the host's own zone never applies:
  // 22:30:00 UTC with an offset of 120 becomes 00:30:00 of the next day.
  const std::time_t local =
      std::chrono::system_clock::to_time_t(*fix.installed) + clock.utc_offset_minutes * 60L;
  std::tm parts{};
  gmtime_r(&local, &parts);
  // Holds the 19 characters of "MM/DD/YYYY HH:MM:SS" and the terminator.
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &parts);
  return text;
}

Record FixRecord(const ConsoleFix& fix, const ConsoleClock& clock) {
  return {
      {"label", fix.label},
      {"instdate", InstallDate(fix, clock)},
      {"status", "installed"},
      {"type", fix.type},
      {"desc", fix.description},
      {"prereq", fix.prereqs.empty() ? "none" : fmt::format("{}", fmt::join(fix.prereqs, ","))}};
}

Outcome Lshmcfs(const CommandContext& context) {
  const HmcOptionSpec options = {
      .usage = kLshmcfsUsage, .valued = {"--filter"}, .flags = {}, .field_list = true};
  auto arguments = ParseHmcArguments(context.invocation.argv, options);
  if (!arguments) return arguments.error();
  if (arguments->help)
    return {.out = fmt::format("{}{}", kLshmcfsUsage, kLshmcfsHelp), .err = "", .status = 0};

  NameFilter filter;
  // Without --filter the default filter is used, and every fix is listed.
  if (const auto text = arguments->Value("--filter")) {
    // label is the only key lshmcfs accepts, so names=x is refused with the usage.
    auto parsed = ParseNameFilter(*text, {"label"}, kLshmcfsUsage);
    if (!parsed) return parsed.error();
    filter = std::move(*parsed);
  }
  const ConsoleInfo console = context.world.Console();
  std::vector<Record> records;
  // Records follow the world's fix order whatever order the filter names labels in.
  for (const ConsoleFix& fix : console.version.fixes) {
    if (filter.Passes("label", fix.label)) records.push_back(FixRecord(fix, console.clock));
  }
  return PrintListing(records, arguments->fields, LshmcfsFieldNames());
}

}  // namespace

void AddLshmcfs(CommandRegistry& registry) { registry.Add("lshmcfs", Lshmcfs); }

}  // namespace vantrel::hmcsim::commands

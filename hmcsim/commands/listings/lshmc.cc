// lshmc: the console's own identity, software level, network settings and administration
// settings.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/console_admin/console_settings.h"
#include "hmcsim/console/record_format.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// Follows the reason in every usage error. For --help it is printed first, with kLshmcHelp
// appended after it.
constexpr std::string_view kLshmcUsage =
    "Usage: lshmc {-b | -D | -e | -h | -i | -k | -l | -L | -n | -r | -S | -v | -V |\n"
    "             --bmc | --firewall | --netroute | --ntpserver | --syslog}\n"
    "             [-F [attribute-names] [--header]] [--help]\n";

constexpr std::string_view kLshmcHelp =
    "\nLists Hardware Management Console (HMC) configuration information.\n\n"
    "    -k                      - list the public SSH host keys\n"
    "    -l                      - list the current locale\n"
    "    -n                      - list the network settings\n"
    "    -r                      - list the remote access settings\n"
    "    -S                      - list the security settings\n"
    "    -v                      - list the Vital Product Data (VPD)\n"
    "    -V                      - list the version information\n"
    "    -F [attribute-names]    - comma separated list of the names of the\n"
    "                              attributes to be listed\n"
    "    --header                - print a header of attribute names when -F\n"
    "                              is also specified\n"
    "    --help                  - prints this help\n";

// The options that choose what to list. ReadArguments accepts at most one of them. Lshmc builds
// output only for -V, -n, -v, -l, -S, -r and -k, and answers every other one with status 1.
constexpr std::string_view kInfoOptions[] = {
    "-b", "-D", "-e", "-h", "-i", "-k", "-l", "-L", "-n", "-r", "-S", "-v", "-V",
    "--bmc", "--firewall", "--netroute", "--ntpserver", "--syslog"};

// A usage error puts the reason and then the usage text on standard error, with nothing on
// standard output and status 1.
Outcome LshmcUsageError(std::string_view reason) {
  return {.out = "", .err = fmt::format("{}\n{}", reason, kLshmcUsage), .status = 1};
}

// Comma join with no spaces, e.g. {"a","b"} gives "a,b"; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items) {
  return fmt::format("{}", fmt::join(items, ","));
}

// The whole version report, fix lines included, is one multi-line value under "version". Each fix
// adds a line that is its label, separator and description with nothing between them. base_version
// gets its own trailing newline.
Record VersionRecord(const ConsoleInfo& console) {
  const ConsoleVersion& v = console.version;
  std::string text = fmt::format(" Version: {}\n Release: {}\n Service Pack: {}\nHMC Build level {}\n",
                                 v.version, v.release, v.service_pack, v.build_level);
  for (const ConsoleFix& fix : v.fixes) {
    text += fmt::format("{}{}{}\n", fix.label, fix.separator, fix.description);
  }
  return {{"version", text}, {"base_version", v.base_version + "\n"}};
}

// Walks the interfaces twice. The first pass gathers comma-joined addresses and masks in interface
// order and finds the LPAR communication interface. The second pass comes after the shared
// attributes and AddNetworkServices, and adds a block of attributes per interface, suffixed with
// its name, e.g. ipv4addr_eth0. Record order is output order.
Record NetworkRecord(const ConsoleInfo& console) {
  std::vector<std::string> addresses;
  std::vector<std::string> masks;
  const NetworkInterface* lpar_interface = nullptr;
  for (const NetworkInterface& interface : console.interfaces) {
    addresses.push_back(interface.ipaddr);
    masks.push_back(interface.netmask);
    // Only the first interface marked for LPAR communication counts. If none is marked, ipaddrlpar
    // and networkmasklpar are empty.
    if (interface.lpar_communication && lpar_interface == nullptr) lpar_interface = &interface;
  }
  Record record = {
      {"hostname", console.hostname},
      {"domain", console.domain},
      {"ipaddr", Joined(addresses)},
      {"networkmask", Joined(masks)},
      {"gateway", console.gateway},
      {"nameserver", Joined(console.nameservers)},
      {"domainsuffix", Joined(console.domain_suffixes)},
      {"slipipaddr", "10.253.0.1"},
      {"slipnetmask", "255.255.0.0"},
      {"ipaddrlpar", lpar_interface != nullptr ? lpar_interface->ipaddr : ""},
      {"networkmasklpar", lpar_interface != nullptr ? lpar_interface->netmask : ""},
      {"clients", ""},
      {"ipv6addrlpar", ""},
  };
  // Runs after the shared settings are in place and before the per-interface block is added.
  AddNetworkServices(console, record);
  for (const NetworkInterface& interface : console.interfaces) {
    const std::string& n = interface.name;
    record.push_back({"ipv4addr_" + n, interface.ipaddr});
    record.push_back({"ipv4netmask_" + n, interface.netmask});
    record.push_back({"ipv4dhcp_" + n, "off"});
    record.push_back({"ipv6addr_" + n, ""});
    record.push_back({"ipv6auto_" + n, "off"});
    record.push_back({"ipv6privacy_" + n, "off"});
    record.push_back({"ipv6dhcp_" + n, "off"});
    record.push_back({"lparcomm_" + n, interface.lpar_communication ? "on" : "off"});
    record.push_back({"jumboframe_" + n, "off"});
    record.push_back({"speed_" + n, "auto"});
    record.push_back({"duplex_" + n, "auto"});
    record.push_back({"tso_" + n, "off"});
  }
  return record;
}

// Shifts the epoch seconds by the console's UTC offset and then breaks them down as UTC, so the
// fields read as the console's wall clock; e.g. an offset of -300 minutes subtracts 18000 seconds.
// strftime supplies weekday, month, day and time. The zone name and the year are then appended,
// and the year needs +1900 because tm_year counts from 1900.
std::string VpdTime(std::chrono::system_clock::time_point now, const ConsoleClock& clock) {
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(now) + clock.utc_offset_minutes * 60L;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[64];
  std::strftime(text, sizeof text, "%a %b %d %H:%M:%S", &parts);
  return fmt::format("{} {} {}", text, clock.time_zone, parts.tm_year + 1900);
}

// Produces one attribute, "vpd": a block of starred lines with the time, type-model, serial, first
// interface's address and version numbers filled in. The address is empty when there are no
// interfaces. The RM line takes version, release, service pack and build level in that order.
Record VpdRecord(const ConsoleInfo& console, std::chrono::system_clock::time_point now) {
  const ConsoleVersion& v = console.version;
  const std::string address = console.interfaces.empty() ? "" : console.interfaces[0].ipaddr;
  const std::string text = fmt::format(
      "*FC ????????\n*VC 20.0\n*N2 {}\n*FC ????????\n*DS Hardware Management Console\n"
      "*TM {}\n*SE {}\n*MN IBM\n*PN N/A\n*SZ 33464020992\n*OS Embedded Operating Systems\n"
      "*NA {}\n*FC ????????\n*DS Platform Firmware\n*RM V{}R{}M{}.{}\n",
      VpdTime(now, console.clock), console.type_model, console.serial_num, address, v.version,
      v.release, v.service_pack, v.build_level);
  return {{"vpd", text}};
}

// What the command line asked for.
struct LshmcRequest {
  std::string info_option;
  std::optional<FieldSelection> fields;
  bool header = false;
  bool help = false;
};

// Scans argv from index 1 and returns at the first usage error, so a bad or repeated option wins
// even over --help. After the scan, --help returns at once without needing an info option.
// Otherwise exactly one info option is required, and --header needs -F.
std::expected<LshmcRequest, Outcome> ReadArguments(const std::vector<std::string>& argv) {
  LshmcRequest request;
  for (std::size_t i = 1; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    const bool is_info = std::ranges::find(kInfoOptions, arg) != std::end(kInfoOptions);
    if (is_info) {
      if (!request.info_option.empty()) {
        return std::unexpected(LshmcUsageError(fmt::format(
            "Only one of the following options can be specified at a time: -b, -D, -e, -h, -i, "
            "-k, -l, -L, -n, -r, -S, -v, -V, --bmc, --firewall, --netroute, --ntpserver, or "
            "--syslog.")));
      }
      request.info_option = arg;
    } else if (arg == "-F") {
      if (request.fields) {
        return std::unexpected(LshmcUsageError("The -F option was specified more than once."));
      }
      request.fields = FieldSelection{};
      // -F takes the next argument as its attribute list only when it does not start with "-".
      // E.g. "-F name,ipaddr" selects two names, while in "-F --header" the selection stays
      // default and --header is read as its own option.
      if (i + 1 < argv.size() && !argv[i + 1].starts_with("-")) {
        request.fields = ParseFieldList(argv[++i]);
      }
    } else if (arg == "--header") {
      request.header = true;
    } else if (arg == "--help") {
      request.help = true;
    } else if (arg.starts_with("-")) {
      return std::unexpected(
          LshmcUsageError(fmt::format("An invalid option was entered: {}", arg)));
    } else {
      return std::unexpected(
          LshmcUsageError(fmt::format("An invalid parameter was entered: {}", arg)));
    }
  }
  if (request.help) return request;
  if (request.info_option.empty()) {
    return std::unexpected(LshmcUsageError("A required option is missing."));
  }
  if (request.header && !request.fields) {
    return std::unexpected(
        LshmcUsageError("The --header option is only valid with the -F option."));
  }
  // The header choice travels inside the selection, because FormatFields receives only the
  // selection.
  if (request.fields) request.fields->header = request.header;
  return request;
}

Outcome Lshmc(const CommandContext& context) {
  auto request = ReadArguments(context.invocation.argv);
  if (!request) return request.error();
  if (request->help)
    return {.out = fmt::format("{}{}", kLshmcUsage, kLshmcHelp), .err = "", .status = 0};

  // Read once per call; the record builders all take this value.
  const ConsoleInfo console = context.world.Console();
  Record record;
  if (request->info_option == "-V") {
    record = VersionRecord(console);
  } else if (request->info_option == "-n") {
    record = NetworkRecord(console);
  } else if (request->info_option == "-v") {
    record = VpdRecord(console, context.world.Now());
  } else if (request->info_option == "-l") {
    record = LocaleRecord(console);
  } else if (request->info_option == "-S") {
    record = SecurityRecord(console);
  } else if (request->info_option == "-r") {
    record = RemoteAccessRecord(console);
  } else if (request->info_option == "-k") {
    // Key lines, not attribute pairs: there is nothing to select with -F.
    if (request->fields) return LshmcUsageError("The -F option is not valid with the -k option.");
    return {.out = PublicKeyLines(console), .err = "", .status = 0};
  } else {
    return {.out = "",
            .err = fmt::format("lshmc {}: not available on this simulated console\n",
                               request->info_option),
            .status = 1};
  }

  // Without -F the record prints in its attribute form plus a newline. With -F, FormatFields
  // applies the selection, and its error text goes to standard output with status 1.
  if (!request->fields) return {.out = FormatAttributes(record) + "\n", .err = "", .status = 0};
  auto fields = FormatFields({record}, *request->fields);
  if (!fields) return {.out = fields.error(), .err = "", .status = 1};
  return {.out = *fields, .err = "", .status = 0};
}

}  // namespace

// Registers the handler under the command name "lshmc".
void AddConsoleInfoCommands(CommandRegistry& registry) { registry.Add("lshmc", Lshmc); }

}  // namespace vantrel::hmcsim::commands

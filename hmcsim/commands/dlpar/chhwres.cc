// chhwres: the console's dynamic changes. -r virtualio adds and removes a managed system's
// virtual switches (--rsubtype vswitch) here; the rest changes running partitions: virtual
// SCSI and Fibre Channel adapters (chhwres_adapters.cc), virtual Ethernet adapters
// (chhwres_ethernet.cc), memory and processors (chhwres_resources.cc) and physical I/O slots
// (chhwres_io.cc).

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/dlpar/chhwres_adapters.h"
#include "hmcsim/commands/dlpar/chhwres_ethernet.h"
#include "hmcsim/commands/dlpar/chhwres_io.h"
#include "hmcsim/commands/dlpar/chhwres_resources.h"
#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/config_data.h"
#include "hmcsim/commands/config_values.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/partition_target.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// The usage text for every form of the command. Chhwres returns it with status 0 on --help, and
// each usage error carries it after its message, which is why the tests look for "\nUsage:
// chhwres" in stderr.
constexpr std::string_view kChhwresUsage =
    "Usage: chhwres -r virtualio -m managed-system -o {a | r} --rsubtype vswitch\n"
    "               --vswitch virtual-switch [-a \"attributes\"] [--help]\n"
    "       chhwres -r virtualio -m managed-system -o {a | r}\n"
    "               {-p partition-name | --id partition-ID} --rsubtype {eth | scsi | fc}\n"
    "               -s virtual-slot-number [-a \"attributes\"] [--help]\n"
    "       chhwres -r virtualio -m managed-system -o s --rsubtype eth\n"
    "               {-p partition-name | --id partition-ID}\n"
    "               -s virtual-slot-number -a \"attributes\" [--allownetdisrupt] [--help]\n"
    "       chhwres -r io -m managed-system -o {a | r | m}\n"
    "               {-p partition-name | --id partition-ID}\n"
    "               [{-t target-partition-name | --tid target-partition-ID}]\n"
    "               -l slot-DRC-index [--help]\n"
    "       chhwres -r mem -m managed-system -o {a | r | m}\n"
    "               {-p partition-name | --id partition-ID}\n"
    "               [{-t target-partition-name | --tid target-partition-ID}]\n"
    "               -q quantity [--help]\n"
    "       chhwres -r proc -m managed-system -o {a | r | m}\n"
    "               {-p partition-name | --id partition-ID}\n"
    "               [{-t target-partition-name | --tid target-partition-ID}]\n"
    "               [--procs quantity] [--procunits quantity] [--help]\n"
    "       chhwres -r proc -m managed-system -o s\n"
    "               {-p partition-name | --id partition-ID} -a \"attributes\" [--help]\n";

// Chhwres and ChangedByChhwres parse with this one spec, so both read a line the same way. A line
// that fails to parse here is neither run nor made to hold a partition.
const HmcOptionSpec kChhwresSpec = {
    .usage = kChhwresUsage,
    .valued = {"-r", "-m", "-o", "--rsubtype", "--vswitch", "-a", "-p", "--id", "-s", "-l", "-w",
               "-d", "-q", "--procs", "--procunits", "-t", "--tid"},
    .flags = {"--force", "--allownetdisrupt"},
    .field_list = false};

// The switch --vswitch names. A switch has no attributes the command line sets, so any in -a
// is refused as the console refuses an attribute it does not know.
std::expected<std::string, Outcome> ReadSwitchName(const HmcArguments& arguments) {
  // -a is read before --vswitch, so a line with both a bad -a and no --vswitch reports the -a
  // problem. Text that does not parse is refused with the parser's message. A list that does parse
  // is refused at the name of its first attribute, whatever that attribute is.
  if (const auto text = arguments.Value("-a")) {
    auto attributes = ParseConfigData(*text);
    if (!attributes) return std::unexpected(ConsoleError(attributes.error()));
    if (!attributes->empty()) {
      return std::unexpected(ConsoleError(UnknownAttributeMessage(attributes->front().name)));
    }
  }
  const auto name = arguments.Value("--vswitch");
  // An empty --vswitch value counts as missing and gets the same usage error.
  if (!name || name->empty()) {
    return std::unexpected(UsageError("A required option is missing: --vswitch", kChhwresUsage));
  }
  return *name;
}

// Names are compared exactly, so "VSW2" and "vsw2" are two different switches. A new switch starts
// with no VLAN IDs, is not the default, and is added at the end of the system's list.
std::expected<void, std::string> AddSwitch(ManagedSystem& system, const std::string& name) {
  auto& switches = system.virtual_switches;
  if (std::ranges::any_of(switches, [&](const VirtualSwitch& s) { return s.name == name; })) {
    return std::unexpected(fmt::format(
        "HSCL3E02 The virtual switch {} already exists on managed system {}.", name, system.name));
  }
  switches.push_back({.name = name, .vlan_ids = {}, .is_default = false});
  return {};
}

std::expected<void, std::string> RemoveSwitch(ManagedSystem& system, const std::string& name) {
  auto& switches = system.virtual_switches;
  const auto found =
      std::ranges::find_if(switches, [&](const VirtualSwitch& s) { return s.name == name; });
  if (found == switches.end()) {
    return std::unexpected(fmt::format(
        "HSCL3E03 The virtual switch {} was not found on managed system {}.", name, system.name));
  }
  // The system's default switch is never erased. Its refusal names only the switch, while the
  // not-found refusal also names the system.
  if (found->is_default) {
    return std::unexpected(
        fmt::format("HSCL3E04 The default virtual switch {} cannot be removed.", name));
  }
  switches.erase(found);
  return {};
}

// The checks run in a fixed order (-m, then -o, then -a and --vswitch), and the world is touched
// only after all of them, so usage errors need no system lookup. Here -o takes only a and r, while
// partition changes also take m or s.
Outcome ChangeSwitches(const CommandContext& context, const HmcArguments& arguments) {
  const auto name = arguments.Value("-m");
  if (!name) return UsageError("A required option is missing: -m", kChhwresUsage);
  const auto operation = arguments.Value("-o");
  if (!operation) return UsageError("A required option is missing: -o", kChhwresUsage);
  if (*operation != "a" && *operation != "r") {
    return UsageError(fmt::format("An invalid operation was entered: {}", *operation),
                      kChhwresUsage);
  }
  const auto switch_name = ReadSwitchName(arguments);
  if (!switch_name) return switch_name.error();

  // The add or remove runs on the named system inside ChangeManagedSystem. The text the callback
  // fails with comes back as changed.error().message.
  auto changed = context.world.ChangeManagedSystem(*name, [&](ManagedSystem& system) {
    return *operation == "a" ? AddSwitch(system, *switch_name) : RemoveSwitch(system, *switch_name);
  });
  // no_such_system separates a missing system from a refused change, so "-m nosuch" gets the
  // unknown-system message rather than a switch error.
  if (!changed && changed.error().no_such_system) return UnknownSystem(*name);
  if (!changed) return ConsoleError(changed.error().message);
  return Done();
}

// Every chhwres that names a partition changes its resources (add, remove, move or set), so
// the console runs it as that partition's one dynamic reconfiguration at a time.
std::optional<NamedPartition> ChangedByChhwres(const std::vector<std::string>& argv) {
  // Parses with the same spec as Chhwres. A line that fails to parse, or that asks for --help,
  // holds no partition because it changes nothing.
  const auto arguments = ParseHmcArguments(argv, kChhwresSpec);
  if (!arguments || arguments->help) return std::nullopt;
  const auto operation = arguments->Value("-o");
  const std::vector<std::string_view> changes = {"a", "r", "m", "s"};
  // Only the four changing operations hold a partition; a missing or different -o holds none. The
  // held partition is whatever NamedTarget reads from the arguments, so a vswitch line, which
  // names no partition, holds none, as the tests expect.
  if (!operation || std::ranges::find(changes, *operation) == changes.end()) return std::nullopt;
  return NamedTarget(*arguments, "-p");
}

// Dispatches on -r. mem, proc and io are handed on before --rsubtype is read, so those lines need
// no subtype. virtualio takes vswitch, scsi, fc or eth. Anything else, for example -r virtualio
// --rsubtype slot, is answered as not simulated with "chhwres -r virtualio --rsubtype slot"; when
// --rsubtype is absent it prints as empty.
Outcome Chhwres(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kChhwresSpec);
  if (!arguments) return arguments.error();
  if (arguments->help) return {.out = std::string(kChhwresUsage), .err = "", .status = 0};
  const auto resource = arguments->Value("-r");
  if (!resource) return UsageError("A required option is missing: -r", kChhwresUsage);
  if (*resource == "mem" || *resource == "proc") {
    return ChangePartitionResources(context, *arguments, *resource, kChhwresUsage);
  }
  if (*resource == "io") return ChangeIoSlots(context, *arguments, kChhwresUsage);
  const auto subtype = arguments->Value("--rsubtype");
  // subtype is an optional, and comparing it with a string is false when --rsubtype is absent, so
  // that case falls through to the not-simulated answer.
  if (*resource == "virtualio" && subtype == "vswitch") return ChangeSwitches(context, *arguments);
  if (*resource == "virtualio" && (subtype == "scsi" || subtype == "fc")) {
    return ChangeVirtualStorageAdapters(context, *arguments, *subtype, kChhwresUsage);
  }
  if (*resource == "virtualio" && subtype == "eth") {
    return ChangeVirtualEthernet(context, *arguments, kChhwresUsage);
  }
  return NotSimulated(fmt::format("chhwres -r {} --rsubtype {}", *resource, subtype.value_or("")));
}

}  // namespace

// Registering ChangedByChhwres lets the console learn which partition a line holds before running
// it. A second change of that partition is then refused while the first is still in progress.
void AddChhwres(CommandRegistry& registry) { registry.Add("chhwres", Chhwres, ChangedByChhwres); }

}  // namespace vantrel::hmcsim::commands

// lpar_netboot: boots a partition from the network. It powers the partition off when it is
// active, powers it on to Open Firmware with the named profile, sends bootp through the
// virtual Ethernet adapter that -m (a MAC address) or -l (a location code) names, or the
// first one, and leaves the partition booting; the progress goes to stdout as the console's
// "# ..." lines. Listing the adapters (-M) is not simulated.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/lifecycle/partition_power.h"
#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/partition_target.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

constexpr std::string_view kLparNetbootUsage =
    "Usage: lpar_netboot [-v] [-x] [-f] [-i] [-E environment [-E ...]] [-g args]\n"
    "                    [{-A -D | [-D] -l physical-location-code | [-D] -m MAC-address}]\n"
    "                    -t ent [-T {on | off}] -s speed -d duplex -S server -G gateway\n"
    "                    -C client [-K subnetmask] [-V vlan_tag] [-Y vlan_priority]\n"
    "                    partition-name partition-profile managed-system\n"
    "       lpar_netboot -M -n [-v] [-x] [-f] [-i] [-A] -t ent\n"
    "                    partition-name partition-profile managed-system\n";

const HmcOptionSpec kLparNetbootSpec = {
    .usage = kLparNetbootUsage,
    .valued = {"-t", "-m", "-l", "-s", "-d", "-S", "-G", "-C", "-K", "-V", "-Y", "-E", "-g", "-B",
               "-y", "-z", "-T"},
    .flags = {"-f", "-i", "-v", "-x", "-A", "-D", "-M", "-n", "-a"},
    .field_list = false};

// The command line: options read against kLparNetbootSpec, then the partition, profile and system.
struct NetbootLine {
  HmcArguments options;
  std::vector<std::string> operands;
};

// Options may come in any order; the words that are neither an option nor an option's value
// are the operands.
std::expected<NetbootLine, Outcome> ReadLine(const std::vector<std::string>& argv) {
  std::vector<std::string> options = {argv.front()};
  std::vector<std::string> operands;
  for (std::size_t i = 1; i < argv.size(); ++i) {
    const std::string& word = argv[i];
    if (std::ranges::find(kLparNetbootSpec.valued, word) != kLparNetbootSpec.valued.end()) {
      options.push_back(word);
      if (i + 1 < argv.size()) options.push_back(argv[++i]);
    } else if (word.starts_with("-")) {
      options.push_back(word);
    } else {
      operands.push_back(word);
    }
  }
  auto parsed = ParseHmcArguments(options, kLparNetbootSpec);
  if (!parsed) return std::unexpected(parsed.error());
  return NetbootLine{.options = std::move(*parsed), .operands = std::move(operands)};
}

// What a network boot needs from the line, its form checked.
struct NetbootRequest {
  std::string partition;
  std::string profile;
  std::string system;
  std::optional<std::string> mac;
  std::optional<std::string> location;
  std::string server;
  std::string gateway;
  std::string client;
  std::optional<std::string> subnet_mask;
};

std::expected<NetbootRequest, Outcome> ReadRequest(const NetbootLine& line) {
  const HmcArguments& options = line.options;
  if (options.Has("-M")) return std::unexpected(NotSimulated("lpar_netboot -M"));
  if (options.Has("-A")) return std::unexpected(NotSimulated("lpar_netboot -A"));
  for (const std::string_view required : {"-t", "-s", "-d", "-S", "-G", "-C"}) {
    if (!options.Value(required)) {
      return std::unexpected(
          UsageError(fmt::format("A required option is missing: {}", required), kLparNetbootUsage));
    }
  }
  if (options.Value("-t") != "ent") {
    return std::unexpected(
        UsageError(fmt::format("An invalid adapter type was entered: {}", *options.Value("-t")),
                   kLparNetbootUsage));
  }
  if (options.Value("-m") && options.Value("-l")) {
    return std::unexpected(
        UsageError("The -m and -l options cannot both be specified.", kLparNetbootUsage));
  }
  if (line.operands.size() != 3) {
    return std::unexpected(
        UsageError("The partition name, the profile name and the managed system name are required.",
                   kLparNetbootUsage));
  }
  return NetbootRequest{.partition = line.operands[0],
                        .profile = line.operands[1],
                        .system = line.operands[2],
                        .mac = options.Value("-m"),
                        .location = options.Value("-l"),
                        .server = *options.Value("-S"),
                        .gateway = *options.Value("-G"),
                        .client = *options.Value("-C"),
                        .subnet_mask = options.Value("-K")};
}

// A MAC as lpar_netboot compares it: hex digits only, case and colons aside.
std::string MacKey(std::string_view mac) {
  std::string key;
  for (const char c : mac) {
    if (c != ':') key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return key;
}

// The location code of a virtual Ethernet adapter: the system's machine type, model and serial
// number, the partition (V) and the virtual slot (C), port T1.
std::string LocationCode(const ManagedSystem& system, int lpar_id, int slot) {
  std::string type_model = system.type_model;
  std::ranges::replace(type_model, '-', '.');
  return fmt::format("U{}.{}-V{}-C{}-T1", type_model, system.serial_num, lpar_id, slot);
}

// The adapter the boot goes through, or lpar_netboot's own complaint (its wording, without
// an HSCL code, on stderr). The MAC complaint is the one captured from a real console; the
// other two are ours, in the same form.
std::expected<const VirtualEthernet*, Outcome> BootAdapter(const ManagedSystem& system,
                                                           const Partition& partition,
                                                           const NetbootRequest& request) {
  const auto& adapters = partition.adapters.eth;
  const auto complaint = [](std::string text) {
    return std::unexpected(Outcome{.out = "", .err = "lpar_netboot: " + text + "\n", .status = 1});
  };
  // Without -m or -l the boot goes through the adapter in the lowest slot.
  const auto found =
      request.mac || request.location
          ? std::ranges::find_if(adapters,
                                 [&](const VirtualEthernet& adapter) {
                                   if (request.mac) {
                                     return MacKey(adapter.mac_addr) == MacKey(*request.mac);
                                   }
                                   return LocationCode(system, partition.id, adapter.slot) ==
                                          *request.location;
                                 })
          : std::ranges::min_element(adapters, {}, &VirtualEthernet::slot);
  if (found != adapters.end()) return &*found;
  if (request.mac) return complaint(fmt::format("can not find mac address {}.", *request.mac));
  if (request.location) {
    return complaint(fmt::format("can not find physical location code {}.", *request.location));
  }
  return complaint(
      fmt::format("can not find a network adapter of type ent in partition {}.", partition.name));
}

// The progress lines of a boot; the ones up to "# Power on complete." are captured from a
// real console, the rest follow its form.
std::string Progress(const Partition& partition, bool powered_off, const VirtualEthernet& adapter,
                     const NetbootRequest& request) {
  std::string out =
      fmt::format("# Connecting to {}.\n# Connected\n# Checking for power off.\n", partition.name);
  if (powered_off) out += "# Power off the node.\n# Wait for power off.\n";
  out +=
      fmt::format("# Power off complete.\n# Power on {} to Open Firmware.\n# Power on complete.\n",
                  partition.name);
  out += fmt::format(
      "# Client IP address is {}.\n# Server IP address is {}.\n"
      "# Gateway IP address is {}.\n",
      request.client, request.server, request.gateway);
  if (request.subnet_mask)
    out += fmt::format("# Subnet Mask IP address is {}.\n", *request.subnet_mask);
  out += fmt::format(
      "# Getting adapter location codes.\n# /vdevice/l-lan@{:x} ping successful.\n"
      "# Network booting install adapter.\n# bootp sent over network.\n"
      "# Network boot proceeding, lpar_netboot is exiting.\n# Finished.\n",
      0x30000000 + adapter.slot);
  return out;
}

Outcome LparNetboot(const CommandContext& context) {
  const auto line = ReadLine(context.invocation.argv);
  if (!line) return line.error();
  if (line->options.help) return {.out = std::string(kLparNetbootUsage), .err = "", .status = 0};
  const auto request = ReadRequest(*line);
  if (!request) return request.error();

  std::optional<Outcome> answer;
  const auto changed = context.world.ChangeManagedSystem(
      request->system, [&](ManagedSystem& system) -> std::expected<void, std::string> {
        const auto refuse = [&](Outcome outcome) -> std::expected<void, std::string> {
          answer = std::move(outcome);
          return std::unexpected(std::string("refused"));
        };
        auto found = FindTarget(system, {.name = request->partition, .id = std::nullopt});
        if (!found) return refuse(ConsoleError(found.error()));
        Partition& partition = **found;
        if (auto profile = FindTargetProfile(partition, request->profile); !profile) {
          return refuse(ConsoleError(profile.error()));
        }
        // A partition that runs is turned off first, as -f and -i let lpar_netboot do without
        // asking.
        const bool powered_off = partition.IsActive();
        if (powered_off) PowerOffNow(system, partition);
        const PowerTiming timing{.now = std::chrono::steady_clock::now(),
                                 .durations = context.world.Durations()};
        if (auto started = Activate(system, partition,
                                    {.profile = request->profile, .boot_mode = "norm"}, timing);
            !started) {
          return refuse(ConsoleError(started.error()));
        }
        const auto adapter = BootAdapter(system, partition, *request);
        if (!adapter) return refuse(adapter.error());
        answer = Outcome{
            .out = Progress(partition, powered_off, **adapter, *request), .err = "", .status = 0};
        return {};
      });
  if (!changed && changed.error().no_such_system) return UnknownSystem(request->system);
  return answer.value_or(Done());
}

}  // namespace

void AddLparNetboot(CommandRegistry& registry) { registry.Add("lpar_netboot", LparNetboot); }

}  // namespace vantrel::hmcsim::commands

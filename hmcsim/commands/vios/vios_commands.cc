/*
 * Runs a Virtual I/O Server command line against a partition's devices. RunViosCommand splits the
 * line into words, dispatches on the first word, and then either changes the partition (cfgdev,
 * vfcmap), returns a listing from vios_listings, or returns a ViosFailure. A known command given
 * options beyond the exact forms handled returns a failure with not_simulated set. An unknown
 * command fails with rksh's "not found" message and rc 127.
 */
#include "hmcsim/commands/vios/vios_commands.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/vios/vios_listings.h"

namespace vantrel::hmcsim::commands {
namespace {

using Result = std::expected<std::string, ViosFailure>;

constexpr std::string_view kVfcmapUsage = "Usage: vfcmap -vadapter VFCServerAdapter -fcp FCPName";

// Splits on runs of spaces and tabs, with no quoting: "  lsmap  -all " gives ["lsmap", "-all"].
std::vector<std::string> Words(std::string_view command) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (true) {
    start = command.find_first_not_of(" \t", start);
    if (start == std::string_view::npos) return words;
    const std::size_t end = command.find_first_of(" \t", start);
    words.emplace_back(command.substr(start, end - start));
    if (end == std::string_view::npos) return words;
    start = end;
  }
}

std::unexpected<ViosFailure> Failed(std::string message, int rc = 1) {
  return std::unexpected(
      ViosFailure{.message = std::move(message), .rc = rc, .not_simulated = false});
}

// The message is the words rejoined with single spaces, so extra whitespace in the original line
// is not kept.
std::unexpected<ViosFailure> NotHere(const std::vector<std::string>& words) {
  return std::unexpected(ViosFailure{
      .message = fmt::format("{}", fmt::join(words, " ")), .rc = 1, .not_simulated = true});
}

// vfcmap -vadapter vfchostN -fcp fcsM maps the vfchost to the port; -fcp without a port
// takes the mapping away.
Result Vfcmap(Partition& vios, const std::vector<std::string>& words) {
  std::optional<std::string> adapter;
  std::optional<std::string> port;
  // Any word other than -vadapter with a value or -fcp gives the usage message. -fcp takes the
  // next word as its port, or an empty port when it is the last word.
  for (std::size_t i = 1; i < words.size(); ++i) {
    const bool has_value = i + 1 < words.size();
    if (words[i] == "-vadapter" && has_value) {
      adapter = words[++i];
    } else if (words[i] == "-fcp") {
      port = has_value ? words[++i] : std::string();
    } else {
      return Failed(std::string(kVfcmapUsage));
    }
  }
  if (!adapter || !port) return Failed(std::string(kVfcmapUsage));
  const auto device = std::ranges::find(vios.vios_devices, *adapter, &ViosDevice::name);
  // The adapter must exist on this server and its name must start with "vfchost", so an existing
  // device with any other name is refused.
  const bool is_vfchost = device != vios.vios_devices.end() && adapter->starts_with("vfchost");
  if (!is_vfchost) {
    return Failed(
        fmt::format("\"{}\" is not a valid virtual Fibre Channel server adapter.", *adapter));
  }
  // An empty port removes the mapping without checking whether one existed.
  if (port->empty()) {
    device->mapped_port.clear();
    return std::string();
  }
  if (std::ranges::find(vios.fc_ports, *port, &FcPort::name) == vios.fc_ports.end()) {
    return Failed(fmt::format("\"{}\" is not a valid NPIV capable Fibre Channel port.", *port));
  }
  // An adapter that is already mapped, even to the same port, must be unmapped before it can be
  // mapped again.
  if (!device->mapped_port.empty()) {
    return Failed(fmt::format("{} is already mapped to {}.", *adapter, device->mapped_port));
  }
  device->mapped_port = *port;
  return std::string();
}

}  // namespace

bool ChangesViosDevices(std::string_view command) {
  const std::vector<std::string> words = Words(command);
  return !words.empty() && (words.front() == "cfgdev" || words.front() == "vfcmap");
}

Result RunViosCommand(const ManagedSystem& system, Partition& vios, std::string_view command) {
  const std::vector<std::string> words = Words(command);
  // An empty or blank command fails the way the shell does, with rc 127.
  if (words.empty()) return Failed("rksh: : not found", 127);
  const std::string& name = words.front();
  const std::vector<std::string> options(words.begin() + 1, words.end());
  if (name == "cfgdev") {
    if (!options.empty()) return NotHere(words);
    ConfigureViosDevices(vios);
    return std::string();
  }
  if (name == "lsdev") {
    // Only these exact word lists are handled, so option order matters, except that lsmap accepts
    // -all and -npiv in either order.
    if (options != std::vector<std::string>{"-slots"}) return NotHere(words);
    return ListSlots(system, vios);
  }
  if (name == "lsmap") {
    if (options == std::vector<std::string>{"-all", "-npiv"} ||
        options == std::vector<std::string>{"-npiv", "-all"}) {
      return ListNpivMappings(system, vios);
    }
    if (options == std::vector<std::string>{"-all"}) return ListScsiMappings(system, vios);
    return NotHere(words);
  }
  if (name == "vfcmap") return Vfcmap(vios, words);
  return Failed(fmt::format("rksh: {}: not found", name), 127);
}

}  // namespace vantrel::hmcsim::commands

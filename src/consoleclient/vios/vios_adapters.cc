/*
 * Builds console command lines for VIOS server adapters, profile saves and commands run inside the
 * VIOS, runs each through the client, and reads the listings that come back. The FC and SCSI adds
 * and removes share one `chhwres` builder that takes the subtype token and the word used in
 * errors. Commands inside the VIOS all go through viosCommandLine. The two listing parsers take
 * text only and are called by the functions that fetch that text. Each failure is wrapped in a
 * prefix built from the arguments as given, and VIOSMapVfchost and GetLPARCurrentProfile check
 * their names before any command is sent.
 */
#include "consoleclient/vios/vios_adapters.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "common/go_format.h"
#include "consoleclient/lpar/lpar_filter.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::console {
namespace {

// Runs `command` and drops its output; a failure is wrapped in `prefix`.
Status runWrapped(const Client& client, const std::string& command, std::string_view prefix) {
  // The output is discarded and only success counts; `prefix` becomes the head of the wrapped
  // error, e.g. "failed to run cfgdev on VIOS vios1: <cause>".
  const Result<std::string> output = client.Run(command);
  if (!output) return std::unexpected(Error::Wrap(prefix, output.error()));
  return Ok();
}

// `chhwres` adding a server adapter of `subtype` ("fc" or "scsi") that serves one client slot.
Status addServerAdapter(const Client& client, std::string_view subtype, std::string_view kind,
                        std::string_view system_name, std::int64_t vios_id, std::int64_t slot_num,
                        std::int64_t remote_lpar_id, std::int64_t remote_slot_num) {
  // The list holds only integers, so it needs no quoting inside the double quotes; remote_lpar_id
  // 5 and remote_slot_num 3 give "adapter_type=server,remote_lpar_id=5,remote_slot_num=3".
  const std::string attributes = fmt::format(
      "adapter_type=server,remote_lpar_id={},remote_slot_num={}", remote_lpar_id, remote_slot_num);
  // `subtype` is the lowercase token the console reads and `kind` the word for the error text.
  // Only the system name is shell-quoted, because the IDs are integers; the error prefix keeps the
  // name unquoted.
  return runWrapped(
      client,
      fmt::format("chhwres -r virtualio -m {} -o a --id {} --rsubtype {} -s {} -a \"{}\"",
                  quoteArg(system_name), vios_id, subtype, slot_num, attributes),
      fmt::format("failed to add {} server adapter to VIOS {} on {}", kind, vios_id, system_name));
}

// `chhwres` removing the server adapter of `subtype` in one slot.
Status removeServerAdapter(const Client& client, std::string_view subtype, std::string_view kind,
                           std::string_view system_name, std::int64_t vios_id,
                           std::int64_t slot_num) {
  // Same shape as the add, with `-o r` and no attribute list: the VIOS ID and slot alone pick the
  // adapter.
  return runWrapped(client,
                    fmt::format("chhwres -r virtualio -m {} -o r --id {} --rsubtype {} -s {}",
                                quoteArg(system_name), vios_id, subtype, slot_num),
                    fmt::format("failed to remove {} server adapter from VIOS {} on {}", kind,
                                vios_id, system_name));
}

// Bytes are tested one at a time, so any non-ASCII byte fails. The comma lets a port list such as
// fcs0,fcs1 pass.
constexpr bool isDeviceNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_' || c == '-' ||
         c == '.' || c == ',';
}

// The white-space separated columns of one listing line.
std::vector<std::string_view> columns(std::string_view line) {
  // The views point into `line`, so they are valid only while its storage lives.
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isAsciiSpace(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isAsciiSpace(line[i])) ++i;
    // A run of white space of any length separates columns, and leading or trailing white space
    // adds no empty column: "\tU1-V1-C30\tVirtual I/O Slot\tvfchost4" gives five columns.
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

}  // namespace

std::optional<std::string> findVfchostInSlotListing(std::string_view output,
                                                    std::int64_t slot_num) {
  // Compared at the end of the location code, so slot 3 matches neither -C13 nor -C30.
  const std::string suffix = fmt::format("-C{}", slot_num);
  for (const std::string_view raw : splitAll(output, '\n')) {
    // Splitting is on '\n' only; trimming each piece also drops a '\r' and any indentation before
    // the '#' test.
    const std::string_view line = trimSpace(raw);
    if (line.empty() || line.starts_with('#')) continue;
    const std::vector<std::string_view> fields = columns(line);
    // Fewer than three columns means no description between location and device, so the line is
    // skipped; the description words themselves are never checked.
    if (fields.size() < 3) continue;
    // A vhost (SCSI server adapter) may sit in the same slot number; only a vfchost counts.
    if (fields.front().ends_with(suffix) && fields.back().starts_with("vfchost")) {
      // The first matching line wins, and later matches are not looked at.
      return std::string(fields.back());
    }
  }
  return std::nullopt;
}

Status checkVIOSDeviceName(std::string_view what, std::string_view name) {
  // `all_of` is true for an empty range, so the explicit empty test is what refuses "".
  if (!name.empty() && std::ranges::all_of(name, isDeviceNameChar)) return Ok();
  // GoQuote makes quotes, newlines and other control characters visible in the message.
  return std::unexpected(Error::New(
      fmt::format("{} {} is not a plain device name: only letters, digits and _ - . , are "
                  "allowed",
                  what, GoQuote(name))));
}

std::string viosCommandLine(std::string_view system_name, std::string_view vios_name,
                            std::string_view vios_command) {
  // Only the two names are quoted; `vios_command` sits between bare double quotes unchanged, so a
  // double quote or shell syntax in it would reach the VIOS as written, which is why
  // VIOSMapVfchost checks its names first.
  return fmt::format("viosvrcmd -m {} -p {} -c \"{}\"", quoteArg(system_name), quoteArg(vios_name),
                     vios_command);
}

Status AddVIOSFCServerAdapter(const Client& client, std::string_view system_name,
                              std::int64_t vios_id, std::int64_t slot_num,
                              std::int64_t remote_lpar_id, std::int64_t remote_slot_num) {
  return addServerAdapter(client, "fc", "FC", system_name, vios_id, slot_num, remote_lpar_id,
                          remote_slot_num);
}

Status RemoveVIOSFCServerAdapter(const Client& client, std::string_view system_name,
                                 std::int64_t vios_id, std::int64_t slot_num) {
  return removeServerAdapter(client, "fc", "FC", system_name, vios_id, slot_num);
}

Status AddVIOSSCSIServerAdapter(const Client& client, std::string_view system_name,
                                std::int64_t vios_id, std::int64_t slot_num,
                                std::int64_t remote_lpar_id, std::int64_t remote_slot_num) {
  return addServerAdapter(client, "scsi", "SCSI", system_name, vios_id, slot_num, remote_lpar_id,
                          remote_slot_num);
}

Status RemoveVIOSSCSIServerAdapter(const Client& client, std::string_view system_name,
                                   std::int64_t vios_id, std::int64_t slot_num) {
  return removeServerAdapter(client, "scsi", "SCSI", system_name, vios_id, slot_num);
}

Status SaveVIOSProfile(const Client& client, std::string_view system_name, std::int64_t vios_id,
                       std::string_view profile_name) {
  // `--force` lets the save overwrite the profile; the profile name is quoted and the ID is an
  // integer.
  return runWrapped(
      client,
      fmt::format("mksyscfg -r prof -m {} -o save --id {} -n {} --force", quoteArg(system_name),
                  vios_id, quoteArg(profile_name)),
      fmt::format("failed to save VIOS {} profile {} on {}", vios_id, profile_name, system_name));
}

Result<std::string> GetLPARCurrentProfile(const Client& client, std::string_view system_name,
                                          std::string_view lpar_name) {
  const std::string prefix =
      fmt::format("failed to get current profile for {} on {}", lpar_name, system_name);
  // An unrepresentable name, e.g. one holding a comma, fails here and no command is run.
  const Result<std::string> filter = lparFilter(lpar_name);
  if (!filter) return std::unexpected(Error::Wrap(prefix, filter.error()));
  const Result<std::string> output = client.Run(
      fmt::format("lssyscfg -r lpar -m {} {} -F curr_profile", quoteArg(system_name), *filter));
  if (!output) return std::unexpected(Error::Wrap(prefix, output.error()));
  // Trimming drops the trailing newline; an empty result is returned as success, not as an error.
  return std::string(trimSpace(*output));
}

Status VIOSRunCfgdev(const Client& client, std::string_view system_name,
                     std::string_view vios_name) {
  return runWrapped(client, viosCommandLine(system_name, vios_name, "cfgdev"),
                    fmt::format("failed to run cfgdev on VIOS {}", vios_name));
}

Result<std::string> VIOSFindVfchostBySlot(const Client& client, std::string_view system_name,
                                          std::string_view vios_name, std::int64_t slot_num) {
  const Result<std::string> output =
      client.Run(viosCommandLine(system_name, vios_name, "lsdev -slots"));
  if (!output) {
    return std::unexpected(
        Error::Wrap(fmt::format("failed to list devices on VIOS {}", vios_name), output.error()));
  }
  // The error below carries the whole listing so that the unmatched output can be seen.
  std::optional<std::string> device = findVfchostInSlotListing(*output, slot_num);
  if (!device) {
    return std::unexpected(
        Error::New(fmt::format("vfchost device not found for slot {} on VIOS {} (output: {})",
                               slot_num, vios_name, *output)));
  }
  return std::move(*device);
}

Status VIOSMapVfchost(const Client& client, std::string_view system_name,
                      std::string_view vios_name, std::string_view vfchost_device,
                      std::string_view physical_fcs) {
  // Built before the checks so that refused names are reported under the same prefix.
  const std::string prefix = fmt::format("failed to map vfchost {} to {} on VIOS {}",
                                         vfchost_device, physical_fcs, vios_name);
  // The names stand inside the VIOS command's double quotes without escaping, which only
  // plain device names survive unchanged.
  for (const auto& [what, name] : {std::pair{"vfchost device name", vfchost_device},
                                   std::pair{"physical FC port name", physical_fcs}}) {
    const Status checked = checkVIOSDeviceName(what, name);
    if (!checked) return std::unexpected(Error::Wrap(prefix, checked.error()));
  }
  // Both names are placed in the VIOS command unquoted, which the checks above allow.
  return runWrapped(
      client,
      viosCommandLine(system_name, vios_name,
                      fmt::format("vfcmap -vadapter {} -fcp {}", vfchost_device, physical_fcs)),
      prefix);
}

bool lsmapShowsTargetsInSlot(std::string_view listing, std::int64_t slot_num) {
  const std::string slot_suffix = fmt::format("-C{}", slot_num);
  // Set by each vhost line to whether its slot matches; a VTD line counts only while this is true.
  bool in_slot = false;
  for (const std::string_view line : splitAll(listing, '\n')) {
    const std::string_view trimmed = trimSpace(line);
    // Each adapter block opens with an SVSA header; clearing here keeps a later block's VTD lines
    // from being credited to an earlier matching vhost.
    if (trimmed.starts_with("SVSA")) {
      in_slot = false;
      continue;
    }
    if (trimmed.starts_with("vhost")) {
      // "vhost0   U8286.41A.1234567-V1-C5   0x00000005": the location code is the second word.
      const std::string_view rest = trimSpace(trimmed.substr(
          trimmed.find_first_of(" \t") == std::string_view::npos ? trimmed.size()
                                                                 : trimmed.find_first_of(" \t")));
      const std::string_view location = rest.substr(0, rest.find_first_of(" \t"));
      // For slot 5 the suffix is "-C5": "...-V1-C5" matches, while "...-V1-C15" does not, since
      // its last three characters are "C15".
      in_slot = location.ends_with(slot_suffix);
      continue;
    }
    if (in_slot && trimmed.starts_with("VTD")) return true;
  }
  // False both when no vhost is in the slot and when its block lists no VTD.
  return false;
}

Result<bool> VIOSServerAdapterHasTargets(const Client& client, std::string_view system_name,
                                         std::string_view vios_name, std::int64_t slot_num) {
  const Result<std::string> output =
      client.Run(viosCommandLine(system_name, vios_name, "lsmap -all"));
  if (!output) {
    return std::unexpected(
        Error::Wrap(fmt::format("failed to list mappings on VIOS {}", vios_name), output.error()));
  }
  // The whole listing is parsed at once; an empty listing gives false, not an error.
  return lsmapShowsTargetsInSlot(*output, slot_num);
}

}  // namespace vantrel::console

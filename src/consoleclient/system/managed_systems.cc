/*
 * Runs managed-system operations over a Client. Each one builds a single console command line and
 * runs it through runOrWrap with a failure message naming the system. Changes then drop the
 * output, and queries hand it to a reader from managed_system_readers.h. Names given by the caller
 * go through quoteArg before entering the command, while operation words and -F field lists are
 * inserted as they are. Errors from runOrWrap are passed up unchanged; only readManagedSystem adds
 * an error of its own, when the console prints no attributes. No state is kept between calls.
 */
#include "consoleclient/system/managed_systems.h"

#include <fmt/format.h>

#include <string>

#include "consoleclient/system/managed_system_readers.h"
#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/readers/text_util.h"
#include "consoleclient/session/run_or_wrap.h"

namespace vantrel::console {
namespace {

// Runs a command whose output carries nothing: changes print nothing on success.
Status managedSystemsRunChange(const Client& client, const std::string& command,
                               std::string_view failure) {
  // Any output on success is discarded; only the error matters.
  auto output = runOrWrap(client, command, failure);
  if (!output) return std::unexpected(output.error());
  return Ok();
}

// "chsysstate -r sys -m <system> -o <operation>".
Status changeSystemState(const Client& client, std::string_view system_name,
                         std::string_view operation, std::string_view failure) {
  // `operation` is inserted unquoted, so a value such as "off --immed --restart" splits into
  // separate flags; only the system name is quoted.
  return managedSystemsRunChange(
      client, fmt::format("chsysstate -r sys -m {} -o {}", quoteArg(system_name), operation),
      failure);
}

// The system-level attributes of one `lshwres` resource type.
Result<AttributeMap> systemLevelAttributes(const Client& client, std::string_view resource,
                                           std::string_view system_name,
                                           std::string_view failure) {
  // `resource` is inserted unquoted; the callers here pass proc, mem or virtualio. The result is
  // the parsed system-level printout, with no further checks.
  auto output = runOrWrap(
      client, fmt::format("lshwres -r {} -m {} --level sys", resource, quoteArg(system_name)),
      failure);
  if (!output) return std::unexpected(output.error());
  return parseAttributes(*output);
}

// One system read with `lssyscfg -r sys -m <selector>`, by name or by MTMS.
Result<ManagedSystem> readManagedSystem(const Client& client, std::string_view selector,
                                        std::string_view failure, std::string_view not_found) {
  auto output = runOrWrap(client, fmt::format("lssyscfg -r sys -m {}", quoteArg(selector)),
                          failure);
  if (!output) return std::unexpected(output.error());
  const AttributeMap attributes = parseAttributes(*output);
  // A command that succeeds but prints no readable attributes is turned into the `not_found`
  // error, so callers get an error instead of an empty record.
  if (attributes.empty()) return std::unexpected(Error::New(std::string(not_found)));
  return managedSystemFromAttributes(attributes);
}

// Adds (`a`) or removes (`r`) a virtual switch, named as the command line names it.
Status changeVirtualSwitch(const Client& client, std::string_view system_name,
                           std::string_view switch_name, std::string_view operation,
                           std::string_view failure) {
  return managedSystemsRunChange(
      client,
      fmt::format("chhwres -r virtualio -m {} --rsubtype vswitch -o {} --vswitch {}",
                  quoteArg(system_name), operation, quoteArg(switch_name)),
      failure);
}

}  // namespace

Result<std::vector<ManagedSystem>> ListManagedSystems(const Client& client) {
  // The field list is a constant and needs no quoting; managedSystemsFromListing reads its columns
  // in exactly this order.
  auto output = runOrWrap(client, fmt::format("lssyscfg -r sys -F {}", kManagedSystemListFields),
                          "failed to list managed systems");
  if (!output) return std::unexpected(output.error());
  return managedSystemsFromListing(*output);
}

Result<ManagedSystem> GetManagedSystem(const Client& client, std::string_view system_name) {
  // The messages embed the name unquoted for reading; only the command line gets quoteArg.
  return readManagedSystem(client, system_name,
                           fmt::format("failed to get managed system {}", system_name),
                           fmt::format("managed system {} not found", system_name));
}

Result<ManagedSystem> GetManagedSystemByMTMS(const Client& client, std::string_view mtms) {
  // The MTMS serves as the -m selector in place of a name, and the record is read from the same
  // attribute printout.
  return readManagedSystem(client, mtms,
                           fmt::format("failed to get managed system by MTMS {}", mtms),
                           fmt::format("managed system with MTMS {} not found", mtms));
}

Result<std::string> GetManagedSystemState(const Client& client, std::string_view system_name) {
  auto output =
      runOrWrap(client, fmt::format("lssyscfg -r sys -m {} -F state", quoteArg(system_name)),
                fmt::format("failed to get system state for {}", system_name));
  if (!output) return std::unexpected(output.error());
  // Surrounding whitespace is trimmed; the state comes back as printed, such as "Operating" or
  // "Power Off".
  return std::string(trimSpace(*output));
}

Status PowerOnSystem(const Client& client, std::string_view system_name) {
  return changeSystemState(client, system_name, "on",
                           fmt::format("failed to power on system {}", system_name));
}

Status PowerOnSystemToStandby(const Client& client, std::string_view system_name) {
  return changeSystemState(client, system_name, "onstandby",
                           fmt::format("failed to power on system {} to standby", system_name));
}

Status PowerOffSystem(const Client& client, std::string_view system_name) {
  return changeSystemState(client, system_name, "off",
                           fmt::format("failed to power off system {}", system_name));
}

Status PowerOffSystemImmediate(const Client& client, std::string_view system_name) {
  // The --immed flag travels inside the operation text, so it reaches the console as a separate
  // flag after -o off.
  return changeSystemState(
      client, system_name, "off --immed",
      fmt::format("failed to immediately power off system {}", system_name));
}

Status RestartSystem(const Client& client, std::string_view system_name) {
  // A restart is sent as an immediate power off with --restart added, all in one operation text.
  return changeSystemState(client, system_name, "off --immed --restart",
                           fmt::format("failed to restart system {}", system_name));
}

Status RebuildManagedSystem(const Client& client, std::string_view system_name) {
  return changeSystemState(client, system_name, "rebuild",
                           fmt::format("failed to rebuild managed system {}", system_name));
}

Result<AttributeMap> GetSystemProcessorInfo(const Client& client,
                                            std::string_view system_name) {
  // The map holds whatever the console prints for -r proc --level sys; no attribute is checked
  // here.
  return systemLevelAttributes(client, "proc", system_name,
                               fmt::format("failed to get processor info for {}", system_name));
}

Result<AttributeMap> GetSystemMemoryInfo(const Client& client, std::string_view system_name) {
  return systemLevelAttributes(client, "mem", system_name,
                               fmt::format("failed to get memory info for {}", system_name));
}

Result<AttributeMap> GetSystemVirtualIOInfo(const Client& client,
                                            std::string_view system_name) {
  return systemLevelAttributes(
      client, "virtualio", system_name,
      fmt::format("failed to get virtual I/O info for {}", system_name));
}

Result<std::vector<IOSlot>> GetSystemIOSlots(const Client& client,
                                             std::string_view system_name) {
  // The same command as in ListIOAdapters, differing only in the -F field list, so each reader
  // gets the columns it expects.
  auto output = runOrWrap(client,
                          fmt::format("lshwres -r io -m {} --rsubtype slot -F {}",
                                      quoteArg(system_name), kIOSlotFields),
                          fmt::format("failed to get I/O slots for {}", system_name));
  if (!output) return std::unexpected(output.error());
  return ioSlotsFromListing(*output);
}

Result<std::vector<IOAdapterInfo>> ListIOAdapters(const Client& client,
                                                  std::string_view system_name) {
  // kIOAdapterFields adds partition, bus and location columns to the slot listing;
  // ioAdaptersFromListing turns "null" and "none" into an empty name and ID 0.
  auto output = runOrWrap(client,
                          fmt::format("lshwres -r io -m {} --rsubtype slot -F {}",
                                      quoteArg(system_name), kIOAdapterFields),
                          fmt::format("failed to list I/O adapters for {}", system_name));
  if (!output) return std::unexpected(output.error());
  return ioAdaptersFromListing(*output);
}

Result<std::vector<VirtualSwitch>> GetVirtualSwitches(const Client& client,
                                                      std::string_view system_name) {
  auto output = runOrWrap(client,
                          fmt::format("lshwres -r virtualio -m {} --rsubtype vswitch -F {}",
                                      quoteArg(system_name), kVirtualSwitchFields),
                          fmt::format("failed to get virtual switches for {}", system_name));
  if (!output) return std::unexpected(output.error());
  // system_name is passed on so that each switch record carries the name as the caller gave it.
  return virtualSwitchesFromListing(*output, system_name);
}

Status CreateVirtualSwitch(const Client& client, std::string_view system_name,
                           std::string_view switch_name) {
  // "a" adds and "r" removes; switch_name is quoted, so a name with spaces reaches the console as
  // one argument.
  return changeVirtualSwitch(
      client, system_name, switch_name, "a",
      fmt::format("failed to create virtual switch {} on {}", switch_name, system_name));
}

Status DeleteVirtualSwitch(const Client& client, std::string_view system_name,
                           std::string_view switch_name) {
  return changeVirtualSwitch(
      client, system_name, switch_name, "r",
      fmt::format("failed to delete virtual switch {} on {}", switch_name, system_name));
}

Result<ManagedSystemConnection> ValidateManagedSystemConnection(const Client& client,
                                                                std::string_view system_name) {
  // Only the state column is requested, so RMCActive in the result is false whatever the console
  // could report.
  auto output =
      runOrWrap(client,
                fmt::format("lssyscfg -r sys -m {} -F {}", quoteArg(system_name),
                            kConnectionFields),
                fmt::format("failed to validate connection to {}", system_name));
  if (!output) return std::unexpected(output.error());
  // Empty output gives a result that is not operating rather than an error.
  return connectionFromListing(*output);
}

}  // namespace vantrel::console

/*
 * Runs read-only console commands about a managed system's firmware and hardware, and turns the
 * printed output into FirmwareLevel values or attribute maps. Each query builds its command,
 * either through lslicCommand or its own format string, and passes it to runOrWrap with an error
 * prefix. A failed run returns the wrapped error unchanged; otherwise the text goes to a pure
 * reader that needs no client, so captured output can be read directly. GetSystemFirmwareLevel
 * alone makes a second query, for the system's identity, and only after the first has succeeded.
 */
#include "consoleclient/firmware/firmware_queries.h"

#include <fmt/format.h>

#include <string>

#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/readers/text_util.h"
#include "consoleclient/session/run_or_wrap.h"
#include "consoleclient/system/managed_systems.h"

namespace vantrel::console {
namespace {

// The names of a -F list, in order.
std::vector<std::string> firmwareQueriesFieldNames(std::string_view fields) {
  // Each piece splitAll yields becomes one column name, in -F order, so the CSV readers can name
  // values by position; kDetailedFirmwareFields gives thirteen names.
  std::vector<std::string> names;
  // The views are copied into owned strings, so the returned names do not depend on the lifetime
  // of `fields`.
  for (const std::string_view name : splitAll(fields, ',')) names.emplace_back(name);
  return names;
}

// "lslic -m <system>" followed by `rest` (" -t sys" ...).
std::string lslicCommand(std::string_view system_name, std::string_view rest) {
  // Only the system name goes through quoteArg, because it lands on a console command line. `rest`
  // is appended verbatim, so callers include its leading space, as in " -t sys".
  return fmt::format("lslic -m {}{}", quoteArg(system_name), rest);
}

// One `lslic` listing read as one map per line.
Result<std::vector<AttributeMap>> lslicRecords(const Client& client, std::string_view system_name,
                                               std::string_view rest, std::string_view failure) {
  // The error prefix joins `failure` with the unquoted name, e.g. "failed to get power firmware
  // for s", and the command's error follows it; the tests expect ": not connected to HMC" after
  // it.
  auto output = runOrWrap(client, lslicCommand(system_name, rest),
                          fmt::format("{} for {}", failure, system_name));
  // On a failed run nothing is parsed and the wrapped error is passed on as is.
  if (!output) return std::unexpected(output.error());
  return parseMultipleObjects(*output);
}

}  // namespace

// Looks up each field under its console attribute name. An attribute the output lacks reads as the
// empty string, so partial or empty output never fails here. The identity fields are not set even
// when the output carries mtms.
FirmwareLevel firmwareLevelFromOutput(std::string_view system_name, std::string_view output) {
  const AttributeMap attributes = parseAttributes(output);
  // Copies each value into an owned string; the lambda refers to `attributes` and is used only
  // while that map is alive.
  const auto text = [&](std::string_view name) { return std::string(attributes.Get(name)); };
  FirmwareLevel level;
  level.SystemName = std::string(system_name);
  level.CurrentLevel = text("curr_level");
  level.ActivatedLevel = text("activated_level");
  level.AcceptedLevel = text("accepted_level");
  level.InstalledLevel = text("installed_level");
  level.EcoMode = text("eco_mode");
  level.PowerOnSide = text("power_on_side");
  // temp_level and perm_level become TemporarySide and PermanentSide, the pair that
  // firmwareRecommendations compares as exact text.
  level.TemporarySide = text("temp_level");
  level.PermanentSide = text("perm_level");
  level.FlashState = text("flash_state");
  level.ServicePackName = text("sp_name");
  level.ActivatedSPName = text("activated_spname");
  level.ECNumber = text("ecnumber");
  return level;
}

AttributeMap detailedFirmwareFromOutput(std::string_view output) {
  // Names are given in -F order. The tests show a line with only two values yields a map of two
  // entries, so trailing columns are absent rather than empty.
  std::vector<AttributeMap> lines =
      parseCSVOutput(output, firmwareQueriesFieldNames(kDetailedFirmwareFields));
  // The tests show that empty text and the "No results were found." line both end up here, as an
  // empty map rather than an error.
  if (lines.empty()) return {};
  // Only the first line is kept; any later lines are dropped.
  return std::move(lines.front());
}

std::vector<AttributeMap> ioAdapterVPDFromOutput(std::string_view output) {
  // One map per slot line. The tests show that a double-quoted value, such as feature codes
  // "EN1E,EN1F", keeps its comma and stays one value.
  return parseCSVOutput(output, firmwareQueriesFieldNames(kIOAdapterVPDFields));
}

Result<FirmwareLevel> GetSystemFirmwareLevel(const Client& client, std::string_view system_name) {
  // The level query must succeed, while the identity lookup below is allowed to fail.
  auto output = runOrWrap(client, lslicCommand(system_name, " -t sys"),
                          fmt::format("failed to get firmware level for {}", system_name));
  if (!output) return std::unexpected(output.error());
  // The reader leaves MTMS, MachineType, Model and SerialNumber empty; they are filled only from
  // GetManagedSystem.
  FirmwareLevel level = firmwareLevelFromOutput(system_name, *output);
  // The identity only decorates the level, so a failed lookup leaves it out quietly.
  if (auto system = GetManagedSystem(client, system_name)) {
    level.MTMS = system->MTMS;
    level.MachineType = system->MachineType;
    level.Model = system->Model;
    level.SerialNumber = system->SerialNumber;
  }
  return level;
}

Result<AttributeMap> GetSystemFirmwareLevelDetailed(const Client& client,
                                                    std::string_view system_name) {
  // Asks for exactly the kDetailedFirmwareFields columns, so the printed values line up with the
  // names detailedFirmwareFromOutput assigns.
  auto output = runOrWrap(
      client, lslicCommand(system_name, fmt::format(" -t sys -F {}", kDetailedFirmwareFields)),
      fmt::format("failed to get detailed firmware info for {}", system_name));
  if (!output) return std::unexpected(output.error());
  return detailedFirmwareFromOutput(*output);
}

Result<AttributeMap> GetServiceProcessorFirmware(const Client& client,
                                                 std::string_view system_name) {
  // No -F list is given here: the output is read by parseAttributes as one record of name=value
  // pairs.
  auto output = runOrWrap(client, lslicCommand(system_name, " -t sp"),
                          fmt::format("failed to get SP firmware for {}", system_name));
  if (!output) return std::unexpected(output.error());
  return parseAttributes(*output);
}

Result<std::vector<AttributeMap>> GetPowerFirmware(const Client& client,
                                                   std::string_view system_name) {
  // The typed listings differ only in their -t argument and error prefix; lslicRecords adds " for
  // <name>" to the prefix.
  return lslicRecords(client, system_name, " -t power", "failed to get power firmware");
}

Result<std::vector<AttributeMap>> GetSASFirmware(const Client& client,
                                                 std::string_view system_name) {
  return lslicRecords(client, system_name, " -t sas", "failed to get SAS firmware");
}

Result<std::vector<AttributeMap>> GetIOAdapterMicrocode(const Client& client,
                                                        std::string_view system_name) {
  return lslicRecords(client, system_name, " -t ioc", "failed to get I/O adapter microcode");
}

Result<std::vector<AttributeMap>> GetFibreChannelAdapterMicrocode(const Client& client,
                                                                  std::string_view system_name) {
  return lslicRecords(client, system_name, " -t fc", "failed to get FC adapter microcode");
}

Result<std::vector<AttributeMap>> GetEthernetAdapterMicrocode(const Client& client,
                                                              std::string_view system_name) {
  return lslicRecords(client, system_name, " -t eth", "failed to get Ethernet adapter microcode");
}

Result<std::vector<AttributeMap>> GetAllMicrocodeLevels(const Client& client,
                                                        std::string_view system_name) {
  // An empty `rest` leaves out -t, which is the only difference from the typed listings above.
  return lslicRecords(client, system_name, "", "failed to get all microcode levels");
}

Result<std::string> GetFirmwareUpdateStatus(const Client& client, std::string_view system_name) {
  // Only the flash_state column is requested, so the whole output is that one value. This prefix
  // carries no system name.
  auto output = runOrWrap(client, lslicCommand(system_name, " -t sys -F flash_state"),
                          "failed to get firmware update status");
  if (!output) return std::unexpected(output.error());
  // Trimming removes surrounding whitespace, so "complete\n" becomes "complete", the exact text
  // firmwareRecommendations checks for.
  return std::string(trimSpace(*output));
}

Result<std::vector<AttributeMap>> GetFirmwareHistory(const Client& client,
                                                     std::string_view system_name) {
  // History comes from lsupgdata rather than lslic, but the name is quoted in the same way.
  auto output = runOrWrap(client, fmt::format("lsupgdata -m {}", quoteArg(system_name)),
                          "failed to get firmware history");
  if (!output) return std::unexpected(output.error());
  return parseMultipleObjects(*output);
}

Result<AttributeMap> GetSystemVPD(const Client& client, std::string_view system_name) {
  auto output = runOrWrap(client, fmt::format("lssyscfg -r sys -m {}", quoteArg(system_name)),
                          "failed to get system VPD");
  if (!output) return std::unexpected(output.error());
  return parseAttributes(*output);
}

Result<std::vector<AttributeMap>> GetIOAdapterVPD(const Client& client,
                                                  std::string_view system_name) {
  // The -F list lets ioAdapterVPDFromOutput name the columns by position, and --rsubtype slot
  // restricts the listing to slots.
  auto output = runOrWrap(client,
                          fmt::format("lshwres -r io -m {} --rsubtype slot -F {}",
                                      quoteArg(system_name), kIOAdapterVPDFields),
                          "failed to get I/O adapter VPD");
  if (!output) return std::unexpected(output.error());
  return ioAdapterVPDFromOutput(*output);
}

}  // namespace vantrel::console

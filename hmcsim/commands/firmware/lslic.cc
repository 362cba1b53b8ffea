// lslic: the licensed internal code of a managed system, by kind: the system firmware, the
// service processor, the power subsystem, and the microcode of its adapters.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "hmcsim/commands/firmware/firmware_commands.h"
#include "hmcsim/commands/firmware/firmware_records.h"
#include "hmcsim/commands/hmc_command.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

constexpr std::string_view kLslicUsage =
    "Usage: lslic -m managed-system [-t {sys | sp | power | sas | ioc | fc | eth}]\n"
    "             [-F [attribute-names] [--header]] [--help]\n";

const HmcOptionSpec kLslicSpec = {
    .usage = kLslicUsage, .valued = {"-m", "-t"}, .flags = {}, .field_list = true};

constexpr std::array<std::string_view, 7> kTypes = {"sys", "sp", "power", "sas",
                                                    "ioc", "fc", "eth"};

// What lslic lists of `system` for `type` (empty: every kind).
std::vector<Record> Records(const ManagedSystem& system, std::string_view type) {
  if (type.empty()) return AllMicrocodeRecords(system);
  if (type == "sys") return {SystemFirmwareRecord(system)};
  if (type == "sp") return {ServiceProcessorRecord(system)};
  if (type == "power") return PowerFirmwareRecords(system);
  return AdapterMicrocodeRecords(system, type);
}

// The names -F may ask for with `type`: those of a system that has one of everything, so
// that a listing with nothing to list still refuses a name it would never print.
std::vector<std::string> ValidNames(std::string_view type) {
  ManagedSystem sample;
  sample.firmware.power.emplace_back();
  sample.firmware.adapters.emplace_back();
  sample.firmware.adapters.back().type = std::string(type.empty() ? "ioc" : type);
  return AttributeNamesOf(Records(sample, type));
}

}  // namespace

Outcome Lslic(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kLslicSpec);
  if (!arguments) return arguments.error();
  if (arguments->help) return {.out = std::string(kLslicUsage), .err = "", .status = 0};
  const auto name = arguments->Value("-m");
  if (!name) return UsageError("A required option is missing: -m", kLslicUsage);
  const std::string type = arguments->Value("-t").value_or("");
  if (arguments->Value("-t") && std::ranges::find(kTypes, type) == kTypes.end()) {
    return UsageError(fmt::format("An invalid LIC type was entered: {}", type), kLslicUsage);
  }
  const auto system = context.world.FindManagedSystem(*name);
  if (!system) return UnknownSystem(*name);
  return PrintListing(Records(*system, type), arguments->fields, ValidNames(type));
}

}  // namespace vantrel::hmcsim::commands

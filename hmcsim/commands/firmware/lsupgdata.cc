// lsupgdata -m: the past firmware updates of a managed system. The console's other form,
// lsupgdata -r (the console's own saved upgrade data), is not simulated.

#include <string>
#include <string_view>

#include "hmcsim/commands/firmware/firmware_commands.h"
#include "hmcsim/commands/firmware/firmware_records.h"
#include "hmcsim/commands/hmc_command.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

constexpr std::string_view kLsupgdataUsage =
    "Usage: lsupgdata -m managed-system [-F [attribute-names] [--header]] [--help]\n"
    "       lsupgdata -r {disk | usb}\n";

const HmcOptionSpec kLsupgdataSpec = {
    .usage = kLsupgdataUsage, .valued = {"-m", "-r"}, .flags = {}, .field_list = true};

}  // namespace

Outcome Lsupgdata(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kLsupgdataSpec);
  if (!arguments) return arguments.error();
  if (arguments->help) return {.out = std::string(kLsupgdataUsage), .err = "", .status = 0};
  if (arguments->Value("-r")) return NotSimulated("lsupgdata -r");
  const auto name = arguments->Value("-m");
  if (!name) return UsageError("A required option is missing: -m", kLsupgdataUsage);
  const auto system = context.world.FindManagedSystem(*name);
  if (!system) return UnknownSystem(*name);
  ManagedSystem sample;
  sample.firmware.history.emplace_back();
  return PrintListing(FirmwareHistoryRecords(*system), arguments->fields,
                      AttributeNamesOf(FirmwareHistoryRecords(sample)));
}

}  // namespace vantrel::hmcsim::commands

/*
 * Builds the attribute records that lslic and lsupgdata print from a ManagedSystem's firmware
 * data, each one an ordered list of name and value pairs whose order is the printed order. The
 * per-kind builders each cover one LIC kind, and AllMicrocodeRecords joins them in a fixed order.
 * AttributeNamesOf turns any set of records into the list of names that -F may ask for, which the
 * command handlers compute from a sample system.
 */
#include "hmcsim/commands/firmware/firmware_records.h"

#include <algorithm>

namespace vantrel::hmcsim::commands {

Record SystemFirmwareRecord(const ManagedSystem& system) {
  const SystemFirmware& f = system.firmware;
  // management_status, disabled_reason and deferred_level are constants. The one ecnumber is
  // repeated under the curr_, temp_ and perm_ names.
  return {
      {"lic_type", "Managed System"},
      {"management_status", "Enabled"},
      {"disabled_reason", ""},
      {"activated_level", f.activated_level},
      {"activated_spname", f.activated_spname},
      {"installed_level", f.installed_level},
      {"accepted_level", f.accepted_level},
      {"ecnumber", f.ecnumber},
      {"mtms", system.Mtms()},
      {"deferred_level", "None"},
      {"curr_ecnumber", f.ecnumber},
      {"curr_level", f.curr_level},
      {"temp_ecnumber", f.ecnumber},
      {"temp_level", f.temp_level},
      {"perm_ecnumber", f.ecnumber},
      {"perm_level", f.perm_level},
      {"power_on_side", f.power_on_side},
      {"sp_name", f.sp_name},
      {"flash_state", f.flash_state},
      {"eco_mode", f.eco_mode},
  };
}

Record ServiceProcessorRecord(const ManagedSystem& system) {
  const SystemFirmware& f = system.firmware;
  // The addresses come from the system itself, not from its firmware.
  return {
      {"lic_type", "Service Processor"},
      {"ecnumber", f.ecnumber},
      {"activated_level", f.activated_level},
      {"activated_spname", f.activated_spname},
      {"accepted_level", f.accepted_level},
      {"ipaddr", system.ipaddr},
      {"ipaddr_secondary", system.ipaddr_secondary},
  };
}

std::vector<Record> PowerFirmwareRecords(const ManagedSystem& system) {
  std::vector<Record> records;
  // There is one record per stated power firmware level, and none when the system lists none.
  for (const PowerFirmware& power : system.firmware.power) {
    records.push_back({{"lic_type", "Power"},
                       {"ecnumber", power.ecnumber},
                       {"activated_level", power.activated_level},
                       {"accepted_level", power.accepted_level}});
  }
  return records;
}

std::vector<Record> AdapterMicrocodeRecords(const ManagedSystem& system, std::string_view type) {
  std::vector<Record> records;
  for (const AdapterMicrocode& adapter : system.firmware.adapters) {
    // "ioc" keeps every adapter, while any other kind must match exactly. An "fc" adapter is
    // listed for "fc" and "ioc" but skipped for "eth", and "sas" with no sas adapter gives an
    // empty list.
    if (type != "ioc" && adapter.type != type) continue;
    records.push_back({{"lic_type", "Adapter"},
                       {"adapter_type", adapter.type},
                       {"drc_name", adapter.drc_name},
                       {"description", adapter.description},
                       {"ccin", adapter.ccin},
                       {"part_num", adapter.part_num},
                       {"fru_num", adapter.fru_num},
                       {"curr_level", adapter.curr_level}});
  }
  return records;
}

std::vector<Record> AllMicrocodeRecords(const ManagedSystem& system) {
  // The order is system firmware, then service processor, then power, then every adapter, and the
  // lslic test checks this order.
  std::vector<Record> records = {SystemFirmwareRecord(system), ServiceProcessorRecord(system)};
  // The records are moved out of each temporary list rather than copied.
  for (Record& record : PowerFirmwareRecords(system)) records.push_back(std::move(record));
  for (Record& record : AdapterMicrocodeRecords(system, "ioc"))
    records.push_back(std::move(record));
  return records;
}

std::vector<Record> FirmwareHistoryRecords(const ManagedSystem& system) {
  std::vector<Record> records;
  // Updates are kept in the order the system holds them.
  for (const FirmwareUpdate& update : system.firmware.history) {
    records.push_back({{"time", update.time},
                       {"action", update.action},
                       {"ecnumber", update.ecnumber},
                       {"level", update.level},
                       {"sp_name", update.sp_name}});
  }
  return records;
}

std::vector<std::string> AttributeNamesOf(const std::vector<Record>& records) {
  std::vector<std::string> names;
  for (const Record& record : records) {
    for (const Attribute& attribute : record) {
      // A linear search drops repeats and keeps first appearance, so records named {a,b} and {a,c}
      // give a, b, c.
      if (std::ranges::find(names, attribute.name) == names.end()) names.push_back(attribute.name);
    }
  }
  return names;
}

}  // namespace vantrel::hmcsim::commands

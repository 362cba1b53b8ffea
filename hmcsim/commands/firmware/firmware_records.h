#ifndef VANTREL_HMCSIM_COMMANDS_FIRMWARE_FIRMWARE_RECORDS_H_
#define VANTREL_HMCSIM_COMMANDS_FIRMWARE_FIRMWARE_RECORDS_H_

// The records lslic and lsupgdata print for a managed system, in the console's order.

#include <string>
#include <string_view>
#include <vector>

#include "hmcsim/console/record_format.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// The system firmware (lslic -t sys): levels, service packs and the two sides.
[[nodiscard]] Record SystemFirmwareRecord(const ManagedSystem& system);

// The service processor's firmware (lslic -t sp), which is part of the system firmware.
[[nodiscard]] Record ServiceProcessorRecord(const ManagedSystem& system);

// The power subsystem's firmware (lslic -t power), one record per power controller level.
[[nodiscard]] std::vector<Record> PowerFirmwareRecords(const ManagedSystem& system);

// The adapters' microcode of one kind ("fc", "eth", "sas"), or of every adapter for "ioc".
[[nodiscard]] std::vector<Record> AdapterMicrocodeRecords(const ManagedSystem& system,
                                                          std::string_view type);

// Everything lslic knows of the system (no -t): the system firmware, the service processor,
// the power firmware and every adapter.
[[nodiscard]] std::vector<Record> AllMicrocodeRecords(const ManagedSystem& system);

// The past firmware updates (lsupgdata), oldest first.
[[nodiscard]] std::vector<Record> FirmwareHistoryRecords(const ManagedSystem& system);

// The attribute names of `records` in the order they first appear.
[[nodiscard]] std::vector<std::string> AttributeNamesOf(const std::vector<Record>& records);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_FIRMWARE_FIRMWARE_RECORDS_H_

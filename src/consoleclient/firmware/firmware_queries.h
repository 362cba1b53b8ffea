#ifndef VANTREL_CONSOLECLIENT_FIRMWARE_FIRMWARE_QUERIES_H_
#define VANTREL_CONSOLECLIENT_FIRMWARE_FIRMWARE_QUERIES_H_

// Read-only queries of a managed system's firmware, microcode and vital product data. Each
// runs one console command (two for GetSystemFirmwareLevel); the system name is quoted for
// the console's shell, while error texts carry it as the caller gave it. Every error wraps
// the command's error. The readers of the outputs below are pure.

#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "consoleclient/firmware/firmware_types.h"
#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// The -F lists two of the queries ask for; their readers take the values in this order.
inline constexpr std::string_view kDetailedFirmwareFields =
    "ecnumber,activated_level,accepted_level,installed_level,curr_ecnumber,curr_level,"
    "perm_ecnumber,perm_level,temp_ecnumber,temp_level,power_on_side,sp_name,flash_state";
inline constexpr std::string_view kIOAdapterVPDFields =
    "drc_name,drc_index,description,phys_loc,ccin,part_num,fru_num,serial_num,feature_codes";

// The system firmware levels (`lslic -t sys`), with the system's MTMS, machine type, model
// and serial number from GetManagedSystem; those four stay empty when that query fails.
// Errors: "failed to get firmware level for <name>: <cause>".
[[nodiscard]] Result<FirmwareLevel> GetSystemFirmwareLevel(const Client& client,
                                                           std::string_view system_name);

// The thirteen attributes of kDetailedFirmwareFields of the first line printed; empty when
// nothing was. Errors: "failed to get detailed firmware info for <name>: <cause>".
[[nodiscard]] Result<AttributeMap> GetSystemFirmwareLevelDetailed(const Client& client,
                                                                  std::string_view system_name);

// The service processor's firmware as one record.
// Errors: "failed to get SP firmware for <name>: <cause>".
[[nodiscard]] Result<AttributeMap> GetServiceProcessorFirmware(const Client& client,
                                                               std::string_view system_name);

// Power subsystem firmware, one map per printed line.
// Errors: "failed to get power firmware for <name>: <cause>".
[[nodiscard]] Result<std::vector<AttributeMap>> GetPowerFirmware(const Client& client,
                                                                 std::string_view system_name);

// SAS controller firmware, one map per printed line.
// Errors: "failed to get SAS firmware for <name>: <cause>".
[[nodiscard]] Result<std::vector<AttributeMap>> GetSASFirmware(const Client& client,
                                                               std::string_view system_name);

// I/O adapter microcode, one map per adapter.
// Errors: "failed to get I/O adapter microcode for <name>: <cause>".
[[nodiscard]] Result<std::vector<AttributeMap>> GetIOAdapterMicrocode(const Client& client,
                                                                      std::string_view system_name);

// Fibre Channel adapter microcode, one map per adapter.
// Errors: "failed to get FC adapter microcode for <name>: <cause>".
[[nodiscard]] Result<std::vector<AttributeMap>> GetFibreChannelAdapterMicrocode(
    const Client& client, std::string_view system_name);

// Ethernet adapter microcode, one map per adapter.
// Errors: "failed to get Ethernet adapter microcode for <name>: <cause>".
[[nodiscard]] Result<std::vector<AttributeMap>> GetEthernetAdapterMicrocode(
    const Client& client, std::string_view system_name);

// Every microcode level the console knows for the system, one map per printed line.
// Errors: "failed to get all microcode levels for <name>: <cause>".
[[nodiscard]] Result<std::vector<AttributeMap>> GetAllMicrocodeLevels(const Client& client,
                                                                      std::string_view system_name);

// The system firmware's flash state as printed ("complete", ...), trimmed.
// Errors: "failed to get firmware update status: <cause>".
[[nodiscard]] Result<std::string> GetFirmwareUpdateStatus(const Client& client,
                                                          std::string_view system_name);

// Past firmware updates, one map per printed line.
// Errors: "failed to get firmware history: <cause>".
[[nodiscard]] Result<std::vector<AttributeMap>> GetFirmwareHistory(const Client& client,
                                                                   std::string_view system_name);

// The system's own record (`lssyscfg -r sys -m`), which carries its vital product data.
// Errors: "failed to get system VPD: <cause>".
[[nodiscard]] Result<AttributeMap> GetSystemVPD(const Client& client, std::string_view system_name);

// The physical I/O slots with the attributes of kIOAdapterVPDFields, one map per slot.
// Errors: "failed to get I/O adapter VPD: <cause>".
[[nodiscard]] Result<std::vector<AttributeMap>> GetIOAdapterVPD(const Client& client,
                                                                std::string_view system_name);

// The firmware levels of `lslic -t sys` output for `system_name`; the managed-system
// fields stay empty.
[[nodiscard]] FirmwareLevel firmwareLevelFromOutput(std::string_view system_name,
                                                    std::string_view output);

// The first line of `lslic -t sys -F <kDetailedFirmwareFields>` output by name; empty when
// the output has no line.
[[nodiscard]] AttributeMap detailedFirmwareFromOutput(std::string_view output);

// The slots of `lshwres -r io --rsubtype slot -F <kIOAdapterVPDFields>` output by name.
[[nodiscard]] std::vector<AttributeMap> ioAdapterVPDFromOutput(std::string_view output);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_FIRMWARE_FIRMWARE_QUERIES_H_

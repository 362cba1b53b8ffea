#ifndef VANTREL_HMCSIM_WORLD_FIRMWARE_READER_H_
#define VANTREL_HMCSIM_WORLD_FIRMWARE_READER_H_

// Reads a managed system's firmware from the world file.

#include <nlohmann/json.hpp>

#include "hmcsim/world/system_firmware.h"

namespace vantrel::hmcsim {

// The "firmware" object of `system_json`, every field optional: `ecnumber`,
// `activated_level`, `activated_spname`, `sp_name` (the activated service pack),
// `installed_level`, `accepted_level`, `curr_level` and `temp_level` (the activated level),
// `perm_level` (the accepted level), `power_on_side`, `flash_state`, `eco_mode`, and the
// lists `power` (`ecnumber`, `activated_level`, `accepted_level`), `adapters` (`type`,
// `drc_name`, `description`, `ccin`, `part_num`, `fru_num`, `curr_level`) and `history`
// (`time`, `action`, `ecnumber`, `level`, `sp_name`). Without it, the defaults of
// SystemFirmware.
[[nodiscard]] SystemFirmware ReadSystemFirmware(const nlohmann::json& system_json);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_WORLD_FIRMWARE_READER_H_

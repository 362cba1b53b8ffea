/*
 * Reads a managed system's optional firmware object into SystemFirmware. Missing keys fall back to
 * the struct's defaults or to levels read just before. The order of reads matters: installed,
 * accepted, current and temporary levels default to activated_level, perm_level to accepted_level,
 * and sp_name to activated_spname, so each source is read before the fields that copy it.
 */
#include "hmcsim/world/firmware_reader.h"

#include <string>

namespace vantrel::hmcsim {
namespace {

using Json = nlohmann::json;

// value() returns the fallback only for a missing key; a present non-string value throws.
std::string Text(const Json& object, const char* key, const std::string& fallback = "") {
  return object.value(key, fallback);
}

AdapterMicrocode ReadAdapter(const Json& in) {
  // A default-constructed AdapterMicrocode supplies the default adapter type.
  const AdapterMicrocode defaults;
  return {.type = Text(in, "type", defaults.type),
          .drc_name = Text(in, "drc_name"),
          .description = Text(in, "description"),
          .ccin = Text(in, "ccin"),
          .part_num = Text(in, "part_num"),
          .fru_num = Text(in, "fru_num"),
          .curr_level = Text(in, "curr_level")};
}

}  // namespace

SystemFirmware ReadSystemFirmware(const Json& system_json) {
  SystemFirmware firmware;
  // Without a firmware key, every field keeps its struct default.
  if (!system_json.contains("firmware")) return firmware;
  const Json& in = system_json.at("firmware");
  firmware.ecnumber = Text(in, "ecnumber", firmware.ecnumber);
  firmware.activated_level = Text(in, "activated_level", firmware.activated_level);
  firmware.activated_spname = Text(in, "activated_spname", firmware.activated_spname);
  firmware.sp_name = Text(in, "sp_name", firmware.activated_spname);
  // If only activated_level "X" is given, installed, accepted, current, temporary and permanent
  // levels all become "X".
  firmware.installed_level = Text(in, "installed_level", firmware.activated_level);
  firmware.accepted_level = Text(in, "accepted_level", firmware.activated_level);
  // The temporary side runs the activated level; the permanent side keeps the accepted one.
  firmware.curr_level = Text(in, "curr_level", firmware.activated_level);
  firmware.temp_level = Text(in, "temp_level", firmware.activated_level);
  // Falls back to accepted_level, which has itself already fallen back to activated_level.
  firmware.perm_level = Text(in, "perm_level", firmware.accepted_level);
  firmware.power_on_side = Text(in, "power_on_side", firmware.power_on_side);
  firmware.flash_state = Text(in, "flash_state", firmware.flash_state);
  firmware.eco_mode = Text(in, "eco_mode", firmware.eco_mode);
  for (const Json& item : in.value("power", Json::array())) {
    firmware.power.push_back({.ecnumber = Text(item, "ecnumber"),
                              .activated_level = Text(item, "activated_level"),
                              .accepted_level = Text(item, "accepted_level")});
  }
  for (const Json& item : in.value("adapters", Json::array())) {
    firmware.adapters.push_back(ReadAdapter(item));
  }
  for (const Json& item : in.value("history", Json::array())) {
    // A history entry without ecnumber takes the system's firmware ecnumber.
    firmware.history.push_back({.time = Text(item, "time"),
                                .action = Text(item, "action"),
                                .ecnumber = Text(item, "ecnumber", firmware.ecnumber),
                                .level = Text(item, "level"),
                                .sp_name = Text(item, "sp_name")});
  }
  return firmware;
}

}  // namespace vantrel::hmcsim

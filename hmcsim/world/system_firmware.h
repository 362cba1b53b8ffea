#ifndef VANTREL_HMCSIM_WORLD_SYSTEM_FIRMWARE_H_
#define VANTREL_HMCSIM_WORLD_SYSTEM_FIRMWARE_H_

// The licensed internal code of a managed system as the console's lslic and lsupgdata
// commands report it: the system firmware levels, power firmware, adapter microcode and past
// updates. A world file gives only what differs from a current POWER9 server's levels.

#include <string>
#include <vector>

namespace vantrel::hmcsim {

// Firmware of the power subsystem (frames with their own power controllers have it).
struct PowerFirmware {
  std::string ecnumber;
  std::string activated_level;
  std::string accepted_level;
};

// The microcode of one physical adapter.
struct AdapterMicrocode {
  std::string type = "ioc";  // "fc", "eth", "sas", or "ioc" for any other kind
  std::string drc_name;      // the slot's location code
  std::string description;
  std::string ccin;
  std::string part_num;
  std::string fru_num;
  std::string curr_level;
};

// One step of a past firmware update.
struct FirmwareUpdate {
  std::string time;    // as the console prints it: "03/15/2024 14:05:09"
  std::string action;  // "install", "activate", "accept", ...
  std::string ecnumber;
  std::string level;
  std::string sp_name;
};

// A system's firmware. The levels are those of the service pack's EC stream (ecnumber);
// the temporary side holds what runs, the permanent side the accepted level.
struct SystemFirmware {
  std::string ecnumber = "01VL950";
  std::string activated_level = "161";
  std::string activated_spname = "FW950.A0";
  std::string installed_level = "161";
  std::string accepted_level = "161";
  std::string curr_level = "161";
  std::string temp_level = "161";
  std::string perm_level = "161";
  std::string sp_name = "FW950.A0";
  std::string power_on_side = "temp";
  std::string flash_state = "complete";
  std::string eco_mode = "disabled";
  std::vector<PowerFirmware> power;  // none: the system has no power firmware of its own
  std::vector<AdapterMicrocode> adapters;
  std::vector<FirmwareUpdate> history;  // oldest first
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_WORLD_SYSTEM_FIRMWARE_H_

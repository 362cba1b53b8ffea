#ifndef VANTREL_CONSOLECLIENT_SYSTEM_MANAGED_SYSTEM_H_
#define VANTREL_CONSOLECLIENT_SYSTEM_MANAGED_SYSTEM_H_

// Records describing a managed system (one Power server attached to the console) and its
// physical and virtual I/O, as the managed-system queries (managed_systems.h) return them.

#include <cstdint>
#include <string>

namespace vantrel::console {

// A managed system as `lssyscfg -r sys` prints it.
struct ManagedSystem {
  std::string Name;
  std::string MTMS;          // "<type_model>*<serial_num>"
  std::string MachineType;   // type_model before the first hyphen
  std::string Model;         // type_model between the first and second hyphen
  std::string SerialNumber;
  std::string State;         // "Operating", "Power Off", "No Connection", ...
  std::string IPAddress;
  std::string PrimaryIPAddress;
  std::string SecondaryIPAddress;
  std::string SystemType;
  std::string ServicePartition;
  std::string RMCState;
  std::string RMCIPAddress;

  bool operator==(const ManagedSystem&) const = default;
};

// A virtual Ethernet switch of a managed system.
struct VirtualSwitch {
  std::string Name;
  std::int64_t SwitchID = 0;
  std::string SwitchMode;
  std::string SystemName;  // the system the query was made for, as the caller named it

  bool operator==(const VirtualSwitch&) const = default;
};

// A physical I/O slot as the slot listing prints it.
struct IOSlot {
  std::string SlotID;  // not printed by the slot listing
  std::string DRCIndex;
  std::string DRCName;
  std::string Description;
  bool Required = false;  // not printed by the slot listing

  bool operator==(const IOSlot&) const = default;
};

// One physical I/O slot with its adapter and the partition it is assigned to, if any.
struct IOAdapterInfo {
  std::string Name;
  std::string Description;
  std::string PhysicalLocation;
  std::string DRCName;
  std::string DRCIndex;
  std::string CCIN;
  std::string PartNumber;
  std::string FRUNumber;
  std::string MicrocodeLevel;
  std::string SerialNumber;
  std::string FeatureCode;  // as printed, several codes stay one text
  std::string State;
  std::string LPARName;     // empty when the slot is not assigned
  std::int64_t LPARId = 0;  // 0 when the slot is not assigned

  bool operator==(const IOAdapterInfo&) const = default;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_SYSTEM_MANAGED_SYSTEM_H_

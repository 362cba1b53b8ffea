#ifndef VANTREL_CONSOLECLIENT_LPAR_CHANGES_LPAR_CREATE_H_
#define VANTREL_CONSOLECLIENT_LPAR_CHANGES_LPAR_CREATE_H_

// Creation of a logical partition with its first profile by one `mksyscfg -r lpar` command.
// The operation checks only what the command line itself cannot carry; whether the settings
// suit each other is for the caller to check and for the console to accept or refuse.
// Reading the new partition back is the caller's business.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Every setting of a new partition. An empty string or a number of 0 (or below) means "not
// given"; where 0 or false must be sendable, a companion `...Set` flag says whether the value
// was given. Memory in MB; processor counts are whole numbers carried as doubles.
struct CreateLPARConfig {
  std::string Name;                 // required
  std::int64_t LPARId = 0;          // 0 or less: the console picks the ID
  std::string ProfileName;          // empty: "default_profile"
  std::string LPAREnv;              // empty: "aixlinux"
  std::int64_t MinMemory = 0;
  std::int64_t DesiredMemory = 0;
  std::int64_t MaxMemory = 0;
  double MinProcessors = 0;
  double DesiredProcessors = 0;
  double MaxProcessors = 0;
  double MinProcUnits = 0;
  double DesiredProcUnits = 0;
  double MaxProcUnits = 0;
  std::string ProcMode;             // "shared" or "ded"
  std::string SharingMode;
  std::int64_t UncappedWeight = 0;
  std::int64_t SharedProcPoolID = 0;
  bool SharedProcPoolIDSet = false;  // pool 0 is a real pool
  std::int64_t MaxVirtualSlots = 0;
  bool AutoStart = false;
  std::string BootMode;
  bool ConnMonitorEnabled = false;
  bool AllowPerfCollection = false;
  std::int64_t LparAvailPriority = 0;  // negative: not sent; 0 is sent
  bool MSP = false;  // mover service partition
  bool MSPSet = false;
  bool TimeRef = false;  // time reference partition
  bool TimeRefSet = false;
  bool SuspendCapable = false;
  bool SuspendCapableSet = false;
  bool SimplifiedRemoteRestartCapable = false;
  bool SimplifiedRemoteRestartCapableSet = false;
  bool VtpmEnabled = false;
  bool VtpmEnabledSet = false;
  std::string VtpmVersion;
  std::string VtpmEncryption;
  bool OS400RestrictedIOMode = false;
  bool OS400RestrictedIOModeSet = false;
  bool HardwareMemEncryption = false;
  bool HardwareMemEncryptionSet = false;
  bool MigrationDisabled = false;
  bool MigrationDisabledSet = false;
  std::int64_t SecureBoot = 0;
  bool SecureBootSet = false;  // level 0 is a real level
  std::string Description;
  bool KVMCapable = false;
  bool KVMCapableSet = false;
  bool AllResources = false;  // the partition owns every resource of the system
  std::int64_t MinNumHugePages = 0;
  bool MinNumHugePagesSet = false;
  std::int64_t DesiredNumHugePages = 0;
  bool DesiredNumHugePagesSet = false;
  std::int64_t MaxNumHugePages = 0;
  bool MaxNumHugePagesSet = false;
  std::string DesiredIOEntitledMem;
  std::string AffinityGroupID;
  // Physical slots, "drc-index/pool/required" entries separated by ",".
  std::string IOSlots;
  // The adapter and port lists below come ready for the attribute list, separators and
  // escaping included, and are sent as they are.
  std::string VirtualEthAdapters;
  std::string VirtualFCAdapters;
  std::string VirtualSCSIAdapters;
  std::string VirtualSerialAdapters;
  bool RedundantErrPathReporting = false;
  bool RedundantErrPathReportingSet = false;
  bool ElectronicErrReporting = false;
  bool ElectronicErrReportingSet = false;
  std::string LPARProcCompatMode;
  std::string SriovEthLogicalPorts;
  std::string SriovRoceLogicalPorts;
  std::string VnicAdapters;
  // IBM i tagged slots.
  std::string LoadSourceSlot;
  std::string AltRestartDeviceSlot;
  std::string ConsoleSlot;
  std::string AltConsoleSlot;
  std::string OpConsoleSlot;
};

// Creates the partition and its first profile on `system_name` with
// `mksyscfg -r lpar -m <system> -i "<attributes>"`; the console's output is ignored.
// Errors: "LPAR name is required" when Name is empty, and otherwise "failed to create LPAR
// <name> on <system>: <cause>", the cause being a value the attribute list cannot carry
// (nothing is sent then) or the command's error with the console's message.
[[nodiscard]] Status CreateLPAR(const Client& client, std::string_view system_name,
                                const CreateLPARConfig& config);

// The `-i` attribute list of CreateLPAR, as it stands between the argument's double quotes:
// the attributes that are given, in a fixed order, joined by ",", with text values escaped
// for the shell. Errors: "LPAR name is required", or "<attribute> holds a comma, which the
// console reads as a separator between attributes" (or "holds a double quote, which the
// console reads as quoting in the attribute list") for a text value that would change how
// the console splits the list.
[[nodiscard]] Result<std::string> buildCreateLPARAttributes(const CreateLPARConfig& config);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_LPAR_CHANGES_LPAR_CREATE_H_

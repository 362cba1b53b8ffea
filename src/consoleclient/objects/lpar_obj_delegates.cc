// The partition object's plain forwards to the client: the names first, the rest unchanged.

#include "consoleclient/dlpar/dlpar_adapters.h"
#include "consoleclient/dlpar/dlpar_io_slots.h"
#include "consoleclient/dlpar/dlpar_queries.h"
#include "consoleclient/dlpar/dlpar_resources.h"
#include "consoleclient/lpar/lpar_profiles.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/lpar_changes/lpar_dlpar.h"
#include "consoleclient/lpar_changes/lpar_power.h"
#include "consoleclient/lpar_changes/lpar_settings.h"
#include "consoleclient/mobility/lpm_migrate.h"
#include "consoleclient/mobility/lpm_queries.h"
#include "consoleclient/mobility/lpm_status.h"
#include "consoleclient/mobility/remote_restart.h"
#include "consoleclient/objects/lpar_obj.h"
#include "consoleclient/profile_changes/profile_lifecycle.h"

namespace vantrel::console {

// Takes the names once from Names() and passes the system name, then the partition name, to the
// client's activation; every forward in this file follows that pattern and returns the client's
// Status or Result unchanged, with no check or caching here.
Status LPARObj::Activate() const {
  const CommandNames n = Names();
  return ActivateLPAR(client_, n.system, n.lpar);
}

// The profile name goes through as given; nothing here checks that the partition has a profile of
// that name.
Status LPARObj::ActivateWithProfile(std::string_view profile) const {
  const CommandNames n = Names();
  return ActivateLPARWithProfile(client_, n.system, n.lpar, profile);
}

Status LPARObj::ActivateToOpenFirmware() const {
  const CommandNames n = Names();
  return ActivateLPARToOpenFirmware(client_, n.system, n.lpar);
}

Status LPARObj::ActivateToSMS() const {
  const CommandNames n = Names();
  return ActivateLPARToSMS(client_, n.system, n.lpar);
}

// Shutdown, ShutdownImmediate, ShutdownAndRestart, PowerOff, Restart and DumpRestart each map one
// to one onto a client function of the same shape, so choosing between them only changes which
// client function is called.
Status LPARObj::Shutdown() const {
  const CommandNames n = Names();
  return ShutdownLPAR(client_, n.system, n.lpar);
}

Status LPARObj::ShutdownImmediate() const {
  const CommandNames n = Names();
  return ShutdownLPARImmediate(client_, n.system, n.lpar);
}

Status LPARObj::ShutdownAndRestart() const {
  const CommandNames n = Names();
  return ShutdownLPARAndRestart(client_, n.system, n.lpar);
}

Status LPARObj::PowerOff() const {
  const CommandNames n = Names();
  return PowerOffLPAR(client_, n.system, n.lpar);
}

Status LPARObj::Restart() const {
  const CommandNames n = Names();
  return RestartLPAR(client_, n.system, n.lpar);
}

Status LPARObj::DumpRestart() const {
  const CommandNames n = Names();
  return DumpRestartLPAR(client_, n.system, n.lpar);
}

// Deletes through the client only; nothing here removes the object from its system's partition
// map, so references to it stay valid after a successful delete.
Status LPARObj::Delete() const {
  const CommandNames n = Names();
  return DeleteLPAR(client_, n.system, n.lpar);
}

Status LPARObj::SetAutoStart(bool enabled) const {
  const CommandNames n = Names();
  return SetLPARAutoStart(client_, n.system, n.lpar, enabled);
}

Status LPARObj::SetKeylock(std::string_view position) const {
  const CommandNames n = Names();
  return SetLPARKeylock(client_, n.system, n.lpar, position);
}

Status LPARObj::SetDefaultProfile(std::string_view profile) const {
  const CommandNames n = Names();
  return SetLPARDefaultProfile(client_, n.system, n.lpar, profile);
}

// SetMemory and SetProcUnits take parameters named as targets (target_mb, target_units), unlike
// the Add and Remove forwards below; no value is range-checked at this level.
Status LPARObj::SetMemory(std::int64_t target_mb) const {
  const CommandNames n = Names();
  return SetLPARMemory(client_, n.system, n.lpar, target_mb);
}

Status LPARObj::SetProcUnits(double target_units) const {
  const CommandNames n = Names();
  return SetLPARProcUnits(client_, n.system, n.lpar, target_units);
}

// Both allocation reads return the client's attribute map as it is and leave the object's cached
// fields untouched.
Result<AttributeMap> LPARObj::ProcessorAllocation() const {
  const CommandNames n = Names();
  return GetLPARProcessorAllocation(client_, n.system, n.lpar);
}

Result<AttributeMap> LPARObj::MemoryAllocation() const {
  const CommandNames n = Names();
  return GetLPARMemoryAllocation(client_, n.system, n.lpar);
}

// The list comes straight from the client on each call; this forward stores nothing on the object.
Result<std::vector<LPARProfile>> LPARObj::Profiles() const {
  const CommandNames n = Names();
  return ListLPARProfiles(client_, n.system, n.lpar);
}

Result<LPARProfile> LPARObj::Profile(std::string_view name) const {
  const CommandNames n = Names();
  return GetLPARProfile(client_, n.system, n.lpar, name);
}

Status LPARObj::DeleteProfile(std::string_view name) const {
  const CommandNames n = Names();
  return DeleteLPARProfile(client_, n.system, n.lpar, name);
}

// source and new_name keep their order after the two names.
Status LPARObj::CopyProfile(std::string_view source, std::string_view new_name) const {
  const CommandNames n = Names();
  return CopyLPARProfile(client_, n.system, n.lpar, source, new_name);
}

// The return types are qualified with console:: because inside LPARObj the member functions
// RunningResources and DLPARCapability hide the type names; unlike the others, RunningResources
// returns a plain value, so no error is reported at this level.
console::RunningResources LPARObj::RunningResources() const {
  const CommandNames n = Names();
  return GetRunningLPARResources(client_, n.system, n.lpar);
}

Result<console::DLPARCapability> LPARObj::DLPARCapability() const {
  const CommandNames n = Names();
  return GetLPARDLPARCapability(client_, n.system, n.lpar);
}

// Each DLPAR add or remove passes its size as given; a zero or negative value reaches the client
// unchecked.
Status LPARObj::AddMemory(std::int64_t mb) const {
  const CommandNames n = Names();
  return DLPARAddMemory(client_, n.system, n.lpar, mb);
}

Status LPARObj::RemoveMemory(std::int64_t mb) const {
  const CommandNames n = Names();
  return DLPARRemoveMemory(client_, n.system, n.lpar, mb);
}

Status LPARObj::AddProcessor(std::int64_t count) const {
  const CommandNames n = Names();
  return DLPARAddProcessor(client_, n.system, n.lpar, count);
}

Status LPARObj::RemoveProcessor(std::int64_t count) const {
  const CommandNames n = Names();
  return DLPARRemoveProcessor(client_, n.system, n.lpar, count);
}

Status LPARObj::AddProcUnits(double units) const {
  const CommandNames n = Names();
  return DLPARAddProcUnits(client_, n.system, n.lpar, units);
}

Status LPARObj::RemoveProcUnits(double units) const {
  const CommandNames n = Names();
  return DLPARRemoveProcUnits(client_, n.system, n.lpar, units);
}

// The weight and the mode string go through unchanged; SetSharingMode compares the mode against no
// list of allowed words.
Status LPARObj::SetUncappedWeight(std::int64_t weight) const {
  const CommandNames n = Names();
  return DLPARSetUncappedWeight(client_, n.system, n.lpar, weight);
}

Status LPARObj::SetSharingMode(std::string_view mode) const {
  const CommandNames n = Names();
  return DLPARSetSharingMode(client_, n.system, n.lpar, mode);
}

// The slot, the port VLAN ID and the IEEE flag reach the client in the order they are declared
// here.
Status LPARObj::AddVirtualEthAdapter(std::int64_t slot, std::int64_t port_vlan_id,
                                     bool is_ieee) const {
  const CommandNames n = Names();
  return DLPARAddVirtualEthAdapter(client_, n.system, n.lpar, slot, port_vlan_id, is_ieee);
}

// Removal needs only the slot, for Ethernet, SCSI and FC adapters alike.
Status LPARObj::RemoveVirtualEthAdapter(std::int64_t slot) const {
  const CommandNames n = Names();
  return DLPARRemoveVirtualEthAdapter(client_, n.system, n.lpar, slot);
}

// remote_lpar_id and remote_slot are passed after the local slot, in that order, with no check
// that the remote partition exists.
Status LPARObj::AddVirtualSCSIClientAdapter(std::int64_t slot, std::int64_t remote_lpar_id,
                                            std::int64_t remote_slot) const {
  const CommandNames n = Names();
  return DLPARAddVirtualSCSIClientAdapter(client_, n.system, n.lpar, slot, remote_lpar_id,
                                          remote_slot);
}

Status LPARObj::RemoveVirtualSCSIAdapter(std::int64_t slot) const {
  const CommandNames n = Names();
  return DLPARRemoveVirtualSCSIAdapter(client_, n.system, n.lpar, slot);
}

Status LPARObj::AddVirtualFCClientAdapter(std::int64_t slot, std::int64_t remote_lpar_id,
                                          std::int64_t remote_slot) const {
  const CommandNames n = Names();
  return DLPARAddVirtualFCClientAdapter(client_, n.system, n.lpar, slot, remote_lpar_id,
                                        remote_slot);
}

Status LPARObj::RemoveVirtualFCAdapter(std::int64_t slot) const {
  const CommandNames n = Names();
  return DLPARRemoveVirtualFCAdapter(client_, n.system, n.lpar, slot);
}

// The DRC index stays a string and is not parsed here.
Status LPARObj::AddIOSlot(std::string_view drc_index) const {
  const CommandNames n = Names();
  return DLPARAddIOSlot(client_, n.system, n.lpar, drc_index);
}

Status LPARObj::RemoveIOSlot(std::string_view drc_index) const {
  const CommandNames n = Names();
  return DLPARRemoveIOSlot(client_, n.system, n.lpar, drc_index);
}

Result<bool> LPARObj::IsMobileCapable() const {
  const CommandNames n = Names();
  return IsLPARMobileCapable(client_, n.system, n.lpar);
}

// The argument order differs from the rest: the source system, then target_system, then the
// partition name.
Result<LPMStatus> LPARObj::MigrationStatus(std::string_view target_system) const {
  const CommandNames n = Names();
  return GetLPMStatus(client_, n.system, target_system, n.lpar);
}

Status LPARObj::CancelMigration() const {
  const CommandNames n = Names();
  return CancelLPM(client_, n.system, n.lpar);
}

Status LPARObj::RecoverMigration() const {
  const CommandNames n = Names();
  return RecoverLPM(client_, n.system, n.lpar);
}

Result<std::vector<AttributeMap>> LPARObj::MigrationHistory() const {
  const CommandNames n = Names();
  return GetLPMMigrationHistory(client_, n.system, n.lpar);
}

// EnableSRR, DisableSRR and SRRStatus forward to the simplified remote restart functions;
// SRRStatus returns the client's name-to-flag map unchanged.
Status LPARObj::EnableSRR() const {
  const CommandNames n = Names();
  return EnableSimplifiedRemoteRestart(client_, n.system, n.lpar);
}

Status LPARObj::DisableSRR() const {
  const CommandNames n = Names();
  return DisableSimplifiedRemoteRestart(client_, n.system, n.lpar);
}

Result<std::map<std::string, bool>> LPARObj::SRRStatus() const {
  const CommandNames n = Names();
  return GetSRRStatus(client_, n.system, n.lpar);
}

// Run does not take Names(): the command runs exactly as written, so it must carry any system or
// partition name it needs.
Result<std::string> LPARObj::Run(std::string_view command) const { return client_.Run(command); }

}  // namespace vantrel::console

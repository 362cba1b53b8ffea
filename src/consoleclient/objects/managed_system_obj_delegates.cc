// The system object's plain forwards to the client: the system's name first, the rest
// unchanged.

#include "consoleclient/console/hmc.h"
#include "consoleclient/firmware/firmware_queries.h"
#include "consoleclient/firmware/firmware_report.h"
#include "consoleclient/mobility/lpm_queries.h"
#include "consoleclient/objects/managed_system_obj.h"
#include "consoleclient/system/managed_systems.h"

namespace vantrel::console {

// Each method here passes the shared client and this object's Name() to a free function and
// returns that function's result unchanged. None of them reads or updates the cached record beyond
// the name, so the stored state does not change after a power operation until the object is
// refreshed.
Status ManagedSystemObj::PowerOn() const { return PowerOnSystem(client_, Name()); }

Status ManagedSystemObj::PowerOnToStandby() const {
  return PowerOnSystemToStandby(client_, Name());
}

Status ManagedSystemObj::PowerOff() const { return PowerOffSystem(client_, Name()); }

Status ManagedSystemObj::PowerOffImmediate() const {
  return PowerOffSystemImmediate(client_, Name());
}

Status ManagedSystemObj::Restart() const { return RestartSystem(client_, Name()); }

// Rebuild follows the same pattern as the power methods: only the system name goes to the console,
// and any failure comes back as the returned Status.
Status ManagedSystemObj::Rebuild() const { return RebuildManagedSystem(client_, Name()); }

Result<AttributeMap> ManagedSystemObj::ProcessorInfo() const {
  return GetSystemProcessorInfo(client_, Name());
}

Result<AttributeMap> ManagedSystemObj::MemoryInfo() const {
  return GetSystemMemoryInfo(client_, Name());
}

Result<std::vector<IOSlot>> ManagedSystemObj::IOSlots() const {
  return GetSystemIOSlots(client_, Name());
}

Result<std::vector<IOAdapterInfo>> ManagedSystemObj::IOAdapters() const {
  return ListIOAdapters(client_, Name());
}

Result<AttributeMap> ManagedSystemObj::VirtualIOInfo() const {
  return GetSystemVirtualIOInfo(client_, Name());
}

Result<std::vector<VirtualSwitch>> ManagedSystemObj::VirtualSwitches() const {
  return GetVirtualSwitches(client_, Name());
}

Status ManagedSystemObj::CreateVirtualSwitch(std::string_view switch_name) const {
  // The console:: qualification is required: unqualified, the name would find this one-argument
  // member instead of the three-argument free function.
  return console::CreateVirtualSwitch(client_, Name(), switch_name);
}

Status ManagedSystemObj::DeleteVirtualSwitch(std::string_view switch_name) const {
  // Qualified for the same reason as CreateVirtualSwitch: the member of the same name would
  // otherwise hide the free function.
  return console::DeleteVirtualSwitch(client_, Name(), switch_name);
}

Result<ManagedSystemConnection> ManagedSystemObj::ValidateConnection() const {
  return ValidateManagedSystemConnection(client_, Name());
}

Result<console::FirmwareLevel> ManagedSystemObj::FirmwareLevel() const {
  return GetSystemFirmwareLevel(client_, Name());
}

Result<console::FirmwareReport> ManagedSystemObj::FirmwareReport() const {
  // The report also takes the handle's Env, reached through hmc_, in addition to the client and
  // name that the other forwards pass.
  return GenerateFirmwareReport(client_, Name(), hmc_.GetEnv());
}

Result<std::vector<AttributeMap>> ManagedSystemObj::MicrocodeLevels() const {
  return GetAllMicrocodeLevels(client_, Name());
}

Result<AttributeMap> ManagedSystemObj::VPD() const { return GetSystemVPD(client_, Name()); }

Result<std::vector<AttributeMap>> ManagedSystemObj::IOAdapterVPD() const {
  return GetIOAdapterVPD(client_, Name());
}

Result<AttributeMap> ManagedSystemObj::MobilityInfo() const {
  return GetSystemMobilityInfo(client_, Name());
}

Result<std::vector<std::string>> ManagedSystemObj::MobileCapableLPARs() const {
  return ListMobileCapableLPARs(client_, Name());
}

Result<std::string> ManagedSystemObj::Run(std::string_view command) const {
  // Run adds no system name: the command reaches the client exactly as given, so it is tied to
  // this system only if the command names it.
  return client_.Run(command);
}

}  // namespace vantrel::console

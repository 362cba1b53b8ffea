#ifndef VANTREL_CONSOLECLIENT_SYSTEM_MANAGED_SYSTEMS_H_
#define VANTREL_CONSOLECLIENT_SYSTEM_MANAGED_SYSTEMS_H_

// Queries and power control of managed systems. Each operation runs one console command
// through the client; the system name is quoted for the console's shell, while error texts
// carry it as the caller gave it. Every error wraps the command's error.

#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/session/client.h"
#include "consoleclient/system/managed_system.h"

namespace vantrel::console {

// Whether a managed system is operating and whether its RMC connection is active.
struct ManagedSystemConnection {
  bool Operating = false;
  bool RMCActive = false;
};

// All managed systems, in the console's order (name, MTMS, type, model, serial, state and
// IP address are filled). Errors: "failed to list managed systems: <cause>".
[[nodiscard]] Result<std::vector<ManagedSystem>> ListManagedSystems(const Client& client);

// One managed system by name. Errors: "failed to get managed system <name>: <cause>", or
// "managed system <name> not found" when the console prints no attribute.
[[nodiscard]] Result<ManagedSystem> GetManagedSystem(const Client& client,
                                                     std::string_view system_name);

// One managed system by "<type>-<model>*<serial>". Errors: "failed to get managed system by
// MTMS <mtms>: <cause>", or "managed system with MTMS <mtms> not found".
[[nodiscard]] Result<ManagedSystem> GetManagedSystemByMTMS(const Client& client,
                                                           std::string_view mtms);

// The system's state as printed ("Operating", ...), trimmed.
// Errors: "failed to get system state for <name>: <cause>".
[[nodiscard]] Result<std::string> GetManagedSystemState(const Client& client,
                                                        std::string_view system_name);

// Power control. Each only sends its command; none waits for the system to change state.
[[nodiscard]] Status PowerOnSystem(const Client& client, std::string_view system_name);
[[nodiscard]] Status PowerOnSystemToStandby(const Client& client, std::string_view system_name);
[[nodiscard]] Status PowerOffSystem(const Client& client, std::string_view system_name);
[[nodiscard]] Status PowerOffSystemImmediate(const Client& client,
                                             std::string_view system_name);
[[nodiscard]] Status RestartSystem(const Client& client, std::string_view system_name);
[[nodiscard]] Status RebuildManagedSystem(const Client& client, std::string_view system_name);

// The system-level processor, memory and virtual I/O attributes, as printed.
[[nodiscard]] Result<AttributeMap> GetSystemProcessorInfo(const Client& client,
                                                          std::string_view system_name);
[[nodiscard]] Result<AttributeMap> GetSystemMemoryInfo(const Client& client,
                                                       std::string_view system_name);
[[nodiscard]] Result<AttributeMap> GetSystemVirtualIOInfo(const Client& client,
                                                          std::string_view system_name);

// The physical I/O slots (DRC index, DRC name and description).
[[nodiscard]] Result<std::vector<IOSlot>> GetSystemIOSlots(const Client& client,
                                                           std::string_view system_name);

// The physical I/O slots with their adapters and owning partitions.
[[nodiscard]] Result<std::vector<IOAdapterInfo>> ListIOAdapters(const Client& client,
                                                                std::string_view system_name);

// Virtual Ethernet switches.
[[nodiscard]] Result<std::vector<VirtualSwitch>> GetVirtualSwitches(
    const Client& client, std::string_view system_name);
[[nodiscard]] Status CreateVirtualSwitch(const Client& client, std::string_view system_name,
                                         std::string_view switch_name);
[[nodiscard]] Status DeleteVirtualSwitch(const Client& client, std::string_view system_name,
                                         std::string_view switch_name);

// Reads the state (a system has no RMC state of its own, so RMCActive is always false).
// Errors: "failed to validate connection to <name>: <cause>".
[[nodiscard]] Result<ManagedSystemConnection> ValidateManagedSystemConnection(
    const Client& client, std::string_view system_name);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_SYSTEM_MANAGED_SYSTEMS_H_

#ifndef VANTREL_RESOURCE_LPAR_ADAPTERS_VIOS_PROVISIONING_H_
#define VANTREL_RESOURCE_LPAR_ADAPTERS_VIOS_PROVISIONING_H_

// The server side of a client partition's virtual SCSI and Fibre Channel adapters: the
// matching server adapters on the Virtual I/O Servers, their saved profiles, and the mapping
// of Fibre Channel server adapters to physical ports.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "common/keyed_mutex.h"
#include "consoleclient/session/client.h"
#include "resource/lpar_adapters/adapter_specs.h"
#include "resource/lpar/lpar_model.h"

namespace vantrel::resource {

// Adds the server adapters for a new client partition `client_lpar_id`, saves each touched
// VIOS's current profile once, then rescans each VIOS with a port to map once, waits for its
// devices to settle, and maps every Fibre Channel server adapter that names a physical port.
// Stops at the first failure, undoing nothing. Every VIOS it changes is held in `vios_locks`
// for the whole call (taken together, in a fixed order, before the first change), so that
// creations running side by side never interleave their changes to one VIOS.
[[nodiscard]] Status addVIOSServerAdapters(const console::Client& client, KeyedMutex& vios_locks,
                                           std::string_view system_name,
                                           std::int64_t client_lpar_id,
                                           const std::vector<fcAdapterVIOSInfo>& fc_adapters,
                                           const std::vector<scsiAdapterVIOSInfo>& scsi_adapters);

// Removes the server adapters of a destroyed partition's client adapters and saves the
// touched profiles; best effort, so it never fails: an adapter whose VIOS cannot be found is
// skipped and failed removals and saves are passed over.
void removeVIOSServerAdapters(const console::Client& client, KeyedMutex& vios_locks,
                              std::string_view system_name,
                              const std::vector<virtualFCAdapterModel>& fc_adapters,
                              const std::vector<virtualSCSIAdapterModel>& scsi_adapters);

// A VIOS server adapter that served a client adapter the partition no longer has.
struct ServerAdapterRef {
  std::string vios;  // the VIOS's name, or its ID in decimal
  std::string kind;  // "scsi" or "fc"
  std::int64_t server_slot = 0;
  std::int64_t client_slot = 0;

  friend bool operator==(const ServerAdapterRef&, const ServerAdapterRef&) = default;
};

// "VIOS/KIND/SERVER_SLOT/CLIENT_SLOT", as the state records a pending removal, and back;
// nullopt for a text of another form.
[[nodiscard]] std::string formatPendingRemoval(const ServerAdapterRef& ref);
[[nodiscard]] std::optional<ServerAdapterRef> parsePendingRemoval(std::string_view text);

// Removes each server adapter of `adapters` on which its VIOS lists no virtual target device
// (SCSI; a Fibre Channel adapter serves no device of its own), under the VIOS locks, and
// saves each touched VIOS's current profile. Returns the adapters kept: in use, or whose
// VIOS or listing could not be read, or whose removal failed.
[[nodiscard]] std::vector<ServerAdapterRef> removeIdleServerAdapters(
    const console::Client& client, KeyedMutex& vios_locks, std::string_view system_name,
    const std::vector<ServerAdapterRef>& adapters);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_ADAPTERS_VIOS_PROVISIONING_H_

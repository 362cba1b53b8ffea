/*
 * Formats a Virtual I/O Server's listings as text: the slot table of lsdev -slots, one NPIV stanza
 * per vfchost and one SCSI stanza per vhost. Each public function reads a ManagedSystem and the
 * VIOS Partition and returns a string, and no state is kept between calls. Server adapters are
 * paired with their configured devices by slot and put in instance-number order. ClientOf then
 * looks for an active client partition whose client adapter points back, and that decides the
 * client columns and the login status.
 */
#include "hmcsim/commands/vios/vios_listings.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include <fmt/format.h>

namespace vantrel::hmcsim::commands {
namespace {

// Drops the padding that fixed-width formatting leaves after empty trailing columns, so a vfchost
// row with no client ends right after its location.
std::string TrimEnd(std::string line) {
  while (line.ends_with(' ')) line.pop_back();
  return line;
}

// The first configured device in the given slot, or null when the slot has none yet, as for a
// server adapter added after boot and not yet picked up by cfgdev.
const ViosDevice* DeviceIn(const Partition& vios, int slot) {
  const auto found = std::ranges::find(vios.vios_devices, slot, &ViosDevice::slot);
  return found == vios.vios_devices.end() ? nullptr : &*found;
}

// The instance number of a device name (vfchost12 -> 12), for listing in device order.
int InstanceNumber(std::string_view name) {
  // Parsing starts at the first digit and stops at the next non-digit; a name with no digits, or
  // digits too large for int, leaves 0.
  const auto digits = name.find_first_of("0123456789");
  int number = 0;
  if (digits != std::string_view::npos) {
    std::from_chars(name.data() + digits, name.data() + name.size(), number);
  }
  return number;
}

// The devices of the server adapters among `adapters`, in device order.
std::vector<std::pair<const ViosDevice*, const VirtualStorageAdapter*>> ServerDevices(
    const Partition& vios, const std::vector<VirtualStorageAdapter>& adapters) {
  // Only adapters typed server that have a configured device are kept; the pointers refer into
  // `adapters` and vios.vios_devices and must not outlive them.
  std::vector<std::pair<const ViosDevice*, const VirtualStorageAdapter*>> devices;
  for (const VirtualStorageAdapter& adapter : adapters) {
    if (adapter.adapter_type != "server") continue;
    if (const ViosDevice* device = DeviceIn(vios, adapter.slot)) {
      devices.emplace_back(device, &adapter);
    }
  }
  // Sorting on the parsed number rather than the name puts vfchost2 before vfchost10.
  std::ranges::sort(devices, {},
                    [](const auto& entry) { return InstanceNumber(entry.first->name); });
  return devices;
}

// The client end of a server adapter, when the client is up and its adapter points back.
struct ConnectedClient {
  const Partition* partition = nullptr;
  int slot = 0;
  int device_index = 0;  // among the client's adapters of the kind, in slot order
};

// Finds the client partition by ID, then takes the first of its client adapters, in slot order,
// that names this VIOS and agrees on slots both ways; an unset remote slot on either side matches
// any slot.
std::optional<ConnectedClient> ClientOf(const ManagedSystem& system, const Partition& vios,
                                        const VirtualStorageAdapter& server, bool fibre_channel) {
  if (!server.remote_lpar_id) return std::nullopt;
  const auto client = std::ranges::find(system.partitions, *server.remote_lpar_id, &Partition::id);
  // A client that is missing or not active counts as not connected, even when its adapter would
  // match.
  if (client == system.partitions.end() || !client->IsActive()) return std::nullopt;
  std::vector<VirtualStorageAdapter> ends =
      fibre_channel ? client->adapters.fc : client->adapters.scsi;
  std::erase_if(ends, [](const auto& adapter) { return adapter.adapter_type != "client"; });
  // Slot order makes i the client's device number, so the lowest-slot matching kind of client
  // adapter is index 0 and NpivStanza names it fcs0.
  std::ranges::sort(ends, {}, &VirtualStorageAdapter::slot);
  for (std::size_t i = 0; i < ends.size(); ++i) {
    const VirtualStorageAdapter& end = ends[i];
    const bool points_back =
        end.remote_lpar_id == vios.id && (!end.remote_slot || *end.remote_slot == server.slot);
    const bool expected_slot = !server.remote_slot || *server.remote_slot == end.slot;
    if (points_back && expected_slot) {
      return ConnectedClient{
          .partition = &*client, .slot = end.slot, .device_index = static_cast<int>(i)};
    }
  }
  return std::nullopt;
}

std::string ClientOs(const Partition& client) {
  if (client.lpar_env == "os400") return "IBM i";
  if (client.lpar_env == "vioserver") return "VIOS";
  return client.os_version.starts_with("Linux") ? "Linux" : "AIX";
}

std::string NpivStanza(const ManagedSystem& system, const Partition& vios, const ViosDevice& device,
                       const VirtualStorageAdapter& server) {
  const std::string row_format = "{:<13} {:<34} {:>6} {:<14} {}";
  std::string stanza = fmt::format(fmt::runtime(row_format + "\n"), "Name", "Physloc", "ClntID",
                                   "ClntName", "ClntOS");
  stanza += "------------- ---------------------------------- ------ -------------- -------\n";
  // Without a mapped port the client is never looked up, so an unmapped vfchost shows
  // NOT_LOGGED_IN even when a running client points at it.
  const std::optional<ConnectedClient> client =
      device.mapped_port.empty() ? std::nullopt : ClientOf(system, vios, server, true);
  const std::string location = VirtualSlotLocation(system, vios.id, server.slot);
  stanza += TrimEnd(fmt::format(fmt::runtime(row_format), device.name, location,
                                client ? std::to_string(client->partition->id) : "",
                                client ? client->partition->name : "",
                                client ? ClientOs(*client->partition) : "")) +
            "\n\n";
  const auto port = std::ranges::find(vios.fc_ports, device.mapped_port, &FcPort::name);
  const std::string port_location = port == vios.fc_ports.end() ? "" : port->loc_code;
  stanza += fmt::format("Status:{}\n", client ? "LOGGED_IN" : "NOT_LOGGED_IN");
  // The label is padded to 32 columns so the second field lines up: FC name:fcs1 is 12 characters
  // and gets 20 spaces.
  stanza += fmt::format("{:<32}FC loc code:{}\n", "FC name:" + device.mapped_port, port_location);
  stanza += fmt::format("Ports logged in:{}\n", client ? 1 : 0);
  stanza += fmt::format("Flags:{}\n", client ? "a<LOGGED_IN,STRIP_MERGE>" : "4<NOT_LOGGED>");
  const std::string client_name =
      client ? fmt::format("fcs{}", client->device_index) : std::string();
  const std::string client_drc =
      client ? VirtualSlotLocation(system, client->partition->id, client->slot) : std::string();
  stanza += fmt::format("{:<32}VFC client DRC:{}\n", "VFC client name:" + client_name, client_drc);
  return stanza;
}

}  // namespace

// Dashes in the machine type-model become dots: 9009-22A with serial 78C3200, partition 1 and slot
// 11 gives U9009.22A.78C3200-V1-C11.
std::string VirtualSlotLocation(const ManagedSystem& system, int lpar_id, int slot) {
  std::string machine = system.type_model;
  std::ranges::replace(machine, '-', '.');
  return fmt::format("U{}.{}-V{}-C{}", machine, system.serial_num, lpar_id, slot);
}

std::string ListSlots(const ManagedSystem& system, const Partition& vios) {
  std::vector<std::pair<int, std::string>> slots;  // slot, device
  const VirtualAdapters& adapters = vios.adapters;
  // Takes the list by value, so sorting leaves the partition's adapters in their own order; names
  // count up per kind in slot order, so serial adapters in slots 0 and 1 become vsa0 and vsa1.
  const auto numbered = [&](auto list, std::string_view prefix) {
    std::ranges::sort(list, {}, [](const auto& adapter) { return adapter.slot; });
    for (std::size_t i = 0; i < list.size(); ++i) {
      slots.emplace_back(list[i].slot, fmt::format("{}{}", prefix, i));
    }
  };
  numbered(adapters.serial, "vsa");
  numbered(adapters.eth, "ent");
  for (const auto* list : {&adapters.scsi, &adapters.fc}) {
    for (const VirtualStorageAdapter& adapter : *list) {
      const ViosDevice* device = DeviceIn(vios, adapter.slot);
      slots.emplace_back(adapter.slot, device == nullptr ? "" : device->name);
    }
  }
  for (const VirtualNic& adapter : adapters.vnic) slots.emplace_back(adapter.slot, "");
  std::ranges::sort(slots);

  const std::string row_format = "{:<24}  {:<16}  {}";
  std::string out =
      fmt::format(fmt::runtime(row_format + "\n"), "# Slot", "Description", "Device(s)");
  for (const auto& [slot, device] : slots) {
    out += TrimEnd(fmt::format(fmt::runtime(row_format), VirtualSlotLocation(system, vios.id, slot),
                               "Virtual I/O Slot", device)) +
           "\n";
  }
  return out;
}

std::string ListNpivMappings(const ManagedSystem& system, const Partition& vios) {
  std::vector<std::string> stanzas;
  for (const auto& [device, adapter] : ServerDevices(vios, vios.adapters.fc)) {
    stanzas.push_back(NpivStanza(system, vios, *device, *adapter));
  }
  // Each stanza ends in a newline, so joining with another puts one blank line between stanzas;
  // with no vfchost devices the result is empty.
  return fmt::format("{}", fmt::join(stanzas, "\n"));
}

std::string ListScsiMappings(const ManagedSystem& system, const Partition& vios) {
  const std::string row_format = "{:<15} {:<44} {}\n";
  std::vector<std::string> stanzas;
  for (const auto& [device, adapter] : ServerDevices(vios, vios.adapters.scsi)) {
    const std::optional<ConnectedClient> client = ClientOf(system, vios, *adapter, false);
    std::string stanza =
        fmt::format(fmt::runtime(row_format), "SVSA", "Physloc", "Client Partition ID");
    stanza += "--------------- -------------------------------------------- ------------------\n";
    // The client ID prints as eight hex digits, 0x00000002 for partition 2, and 0x00000000 when no
    // client is connected.
    stanza += fmt::format(fmt::runtime(row_format), device->name,
                          VirtualSlotLocation(system, vios.id, adapter->slot),
                          fmt::format("0x{:08x}", client ? client->partition->id : 0));
    stanza += "\nVTD                   NO VIRTUAL TARGET DEVICE FOUND\n";
    stanzas.push_back(std::move(stanza));
  }
  return fmt::format("{}", fmt::join(stanzas, "\n"));
}

}  // namespace vantrel::hmcsim::commands

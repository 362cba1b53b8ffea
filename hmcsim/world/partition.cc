/*
 * Implements the helpers the partition model relies on: the default serial pair, slot bookkeeping,
 * the activity test, profile lookup, naming of Virtual I/O Server devices, and the serials, MACs
 * and WWPNs the hypervisor derives. UsedSlots returns a sorted list, which
 * NextAvailableVirtualSlot binary-searches and the reader's slot-uniqueness check scans for
 * neighbours. ConfigureViosDevices rebuilds vios_devices from the current server adapters, so it
 * can run again after adapters change; it keeps existing devices by slot before naming new ones,
 * so names already given stay put.
 */
#include "hmcsim/world/partition.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

namespace vantrel::hmcsim {

std::vector<VirtualSerial> DefaultSerialAdapters() {
  // Slot 0 comes from the member default; slot 1 is set here, and both keep the server and
  // supports_hmc defaults.
  std::vector<VirtualSerial> adapters(2);
  adapters[1].slot = 1;
  return adapters;
}

std::vector<int> VirtualAdapters::UsedSlots() const {
  std::vector<int> slots;
  for (const VirtualEthernet& adapter : eth) slots.push_back(adapter.slot);
  for (const VirtualStorageAdapter& adapter : scsi) slots.push_back(adapter.slot);
  for (const VirtualStorageAdapter& adapter : fc) slots.push_back(adapter.slot);
  for (const VirtualSerial& adapter : serial) slots.push_back(adapter.slot);
  for (const VirtualNic& adapter : vnic) slots.push_back(adapter.slot);
  // Sorting lets callers binary-search the list and puts duplicate slots next to each other.
  std::ranges::sort(slots);
  return slots;
}

bool Partition::IsActive() const {
  // A partition moving while it is not activated holds nothing either.
  return state != "Not Activated" && state != "Not Available" &&
         state != "Migrating - Not Activated";
}

std::optional<int> Partition::NextAvailableVirtualSlot() const {
  const std::vector<int> used = adapters.UsedSlots();
  // Slots 0 and 1 belong to the serial adapters the console's terminals use.
  for (int slot = 2; slot < max_virtual_slots; ++slot) {
    if (!std::ranges::binary_search(used, slot)) return slot;
  }
  return std::nullopt;
}

const PartitionProfile* Partition::FindProfile(std::string_view profile_name) const {
  const auto found = std::ranges::find(profiles, profile_name, &PartitionProfile::name);
  return found == profiles.end() ? nullptr : &*found;
}

namespace {

// The lowest instance number of `prefix` (vhost, vfchost) that no device uses.
std::string FreeDeviceName(const std::vector<ViosDevice>& devices, std::string_view prefix) {
  // The loop ends because `devices` is finite. Example: with vhost0 and vhost2 taken, the result
  // is vhost1.
  for (int number = 0;; ++number) {
    const std::string name = fmt::format("{}{}", prefix, number);
    if (std::ranges::find(devices, name, &ViosDevice::name) == devices.end()) return name;
  }
}

}  // namespace

void ConfigureViosDevices(Partition& partition) {
  std::vector<std::pair<int, std::string_view>> servers;  // slot, device prefix
  for (const VirtualStorageAdapter& adapter : partition.adapters.scsi) {
    if (adapter.adapter_type == "server") servers.emplace_back(adapter.slot, "vhost");
  }
  for (const VirtualStorageAdapter& adapter : partition.adapters.fc) {
    if (adapter.adapter_type == "server") servers.emplace_back(adapter.slot, "vfchost");
  }
  std::ranges::sort(servers);
  std::vector<ViosDevice> devices;
  // The first pass keeps the existing device of each slot that still holds a server adapter, so
  // its name is reserved before any new name is chosen. Devices whose slot no longer holds a
  // server adapter are not copied.
  for (const auto& [slot, prefix] : servers) {
    const auto kept = std::ranges::find(partition.vios_devices, slot, &ViosDevice::slot);
    if (kept != partition.vios_devices.end()) devices.push_back(*kept);
  }
  // The second pass names the remaining adapters in slot order, and each free name is checked
  // against the devices kept or named so far.
  for (const auto& [slot, prefix] : servers) {
    if (std::ranges::find(devices, slot, &ViosDevice::slot) != devices.end()) continue;
    devices.push_back({.slot = slot, .name = FreeDeviceName(devices, prefix), .mapped_port = ""});
  }
  std::ranges::sort(devices, {}, &ViosDevice::slot);
  partition.vios_devices = std::move(devices);
}

std::string LogicalSerial(const std::string& system_serial, int lpar_id) {
  constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string suffix;
  // Base-36 digits, most significant first. Example: ID 37 gives 37 % 36 = 1, then 1, so the
  // suffix is "11". An ID of 0 or below leaves the suffix empty, so the suffix becomes "0".
  for (int rest = lpar_id; rest > 0; rest /= 36) suffix.insert(suffix.begin(), kDigits[rest % 36]);
  return system_serial + (suffix.empty() ? "0" : suffix);
}

std::string HypervisorMac(const std::string& mac_prefix, int lpar_id, int slot) {
  // Drops a leading "0x", pads with '0' or cuts to six digits, and upper-cases. Example:
  // "0x8a5e12", ID 5, slot 3 give "8A5E12005003".
  std::string prefix = mac_prefix.starts_with("0x") ? mac_prefix.substr(2) : mac_prefix;
  prefix.resize(6, '0');
  std::ranges::transform(prefix, prefix.begin(),
                         [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return fmt::format("{}{:03X}{:03X}", prefix, lpar_id & 0xFFF, slot & 0xFFF);
}

std::vector<std::string> HypervisorWwpns(int lpar_id, int slot) {
  std::vector<std::string> wwpns;
  // The two WWPNs differ only in their last byte. Example: ID 5, slot 21 give c050760005001500 and
  // c050760005001501.
  for (int i = 0; i < 2; ++i) {
    wwpns.push_back(fmt::format("c05076{:04x}{:04x}{:02x}", lpar_id & 0xFFFF, slot & 0xFFFF, i));
  }
  return wwpns;
}

}  // namespace vantrel::hmcsim

/*
 * Implements the partition model's small queries. UsedSlots gathers the slot numbers of all five
 * adapter kinds into one sorted list, which NextAvailableVirtualSlot binary-searches to find the
 * first free slot. Activity is judged from the state string alone, and profiles are found by
 * linear search on name.
 */
#include "hmcsim/partition.h"

#include <algorithm>

namespace vantrel::hmcsim {

std::vector<int> VirtualAdapters::UsedSlots() const {
  std::vector<int> slots;
  for (const VirtualEthernet& adapter : eth) slots.push_back(adapter.slot);
  for (const VirtualStorageAdapter& adapter : scsi) slots.push_back(adapter.slot);
  for (const VirtualStorageAdapter& adapter : fc) slots.push_back(adapter.slot);
  for (const VirtualSerial& adapter : serial) slots.push_back(adapter.slot);
  for (const VirtualNic& adapter : vnic) slots.push_back(adapter.slot);
  // Sorting is required by the binary_search in NextAvailableVirtualSlot; duplicate slot numbers
  // are kept.
  std::ranges::sort(slots);
  return slots;
}

// Any other state string, including unrecognised ones, counts as active.
bool Partition::IsActive() const { return state != "Not Activated" && state != "Not Available"; }

std::optional<int> Partition::NextAvailableVirtualSlot() const {
  const std::vector<int> used = adapters.UsedSlots();
  // Slots 0 and 1 belong to the serial adapters the console's terminals use.
  for (int slot = 2; slot < max_virtual_slots; ++slot) {
    // For example, used {0, 1, 2, 4} with max_virtual_slots 10 gives 3; if slots 2 to 9 are all
    // used, the result is nullopt, as it always is when max_virtual_slots is 2 or less.
    if (!std::ranges::binary_search(used, slot)) return slot;
  }
  return std::nullopt;
}

const PartitionProfile* Partition::FindProfile(std::string_view profile_name) const {
  const auto found = std::ranges::find(profiles, profile_name, &PartitionProfile::name);
  // The pointer refers into `profiles` and becomes invalid if that vector is resized or the
  // partition is destroyed.
  return found == profiles.end() ? nullptr : &*found;
}

}  // namespace vantrel::hmcsim

/*
 * Applies the list attributes of profile configuration data, each set whole, added to or taken
 * from by its trailing sign. ApplyProfileLists goes through the attributes in order and sends each
 * list attribute to EditList with the reader and key for its list. The key reads the slot an
 * element names (SlotOf or DrcOf) and the slot an existing item holds, so taking compares like
 * with like. After all edits, io_slots is checked so no DRC index appears twice.
 */
#include "hmcsim/commands/mksyscfg/profile_lists.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include <fmt/format.h>

#include "hmcsim/commands/adapter_elements.h"
#include "hmcsim/commands/config_values.h"

namespace vantrel::hmcsim::commands {
namespace {

using Refusal = std::unexpected<std::string>;

// Base names only; a trailing "+" or "-" is stripped before any lookup.
constexpr std::array<std::string_view, 6> kLists = {"io_slots",
                                                    "virtual_eth_adapters",
                                                    "virtual_scsi_adapters",
                                                    "virtual_fc_adapters",
                                                    "virtual_serial_adapters",
                                                    "vnic_adapters"};

// How an attribute changes its list.
enum class Edit { kSet, kAdd, kTake };

std::string_view ProfileListsBaseName(std::string_view name) {
  if (name.ends_with('+') || name.ends_with('-')) name.remove_suffix(1);
  return name;
}

Edit EditOf(std::string_view name) {
  if (name.ends_with('+')) return Edit::kAdd;
  if (name.ends_with('-')) return Edit::kTake;
  return Edit::kSet;
}

// The slot an element to take names: its first field ("5" or "5/0/1//0/0"), or for a vNIC
// its slot_num.
std::optional<int> SlotOf(std::string_view element) {
  // "slot_num=" is 9 characters; "slot_num=7" gives "7".
  if (element.starts_with("slot_num=")) element.remove_prefix(9);
  // Cuts at the first '/' or ':', so "5/0/1//0/0" gives "5"; with neither, the whole element is
  // kept.
  element = element.substr(0, element.find_first_of("/:"));
  // A slot outside 0 to 65535, or text that is not a number, makes the element invalid.
  const auto slot = ReadInteger(element, 0, 65535);
  if (!slot) return std::nullopt;
  return static_cast<int>(*slot);
}

// The DRC index an io_slots element to take names, upper-case.
std::string DrcOf(std::string_view element) {
  // Everything before the first '/', so "21010201/none/1" gives "21010201".
  std::string drc_index(element.substr(0, element.find('/')));
  // Upper-cased so "2101020a" and "2101020A" name the same slot; the stored drc_index is compared
  // exactly as held.
  std::ranges::transform(drc_index, drc_index.begin(),
                         [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return drc_index;
}

// One list of `profile`: where it lives, how an element reads and how it names its slot.
template <typename Item, typename Reader, typename Key>
std::expected<void, std::string> EditList(std::vector<Item>& list, const ConfigAttribute& attribute,
                                          Reader read, Key key, std::string_view what,
                                          const std::string& owner) {
  // `list_name` is the base name used in refusal messages.
  const std::string_view list_name = ProfileListsBaseName(attribute.name);
  auto elements = SplitConfigList(attribute.value);
  if (!elements) return Refusal(elements.error());
  // Taking removes one item per element, in the order given.
  if (EditOf(attribute.name) == Edit::kTake) {
    for (const std::string& element : *elements) {
      const auto wanted = key(element);
      // Only SlotOf can fail here; DrcOf always yields a value.
      if (!wanted) return Refusal(InvalidValueMessage(list_name, element));
      const auto found =
          std::ranges::find_if(list, [&](const Item& item) { return key(item) == wanted; });
      // Example message: "HSCL058D The profile p1 of partition lp1 has no virtual Ethernet adapter
      // in virtual slot 5."
      if (found == list.end()) {
        return Refusal(fmt::format("HSCL058D {} has no {} {}.", owner, what, *wanted));
      }
      // Removes the first match; items removed for earlier elements of the same attribute stay
      // removed when a later element fails.
      list.erase(found);
    }
    return {};
  }
  // All elements are read before the list is touched, so one bad element leaves the list as it
  // was.
  std::vector<Item> items;
  for (const std::string& element : *elements) {
    auto item = read(element);
    if (!item) return Refusal(item.error());
    items.push_back(std::move(*item));
  }
  // "attr=" replaces the list, "attr+=" appends after existing items; duplicates are not checked
  // here except for io_slots later.
  if (EditOf(attribute.name) == Edit::kSet) list.clear();
  list.insert(list.end(), items.begin(), items.end());
  return {};
}

// Keys: a virtual slot number (from an element or an adapter), a DRC index.
template <typename Adapter>
struct SlotKey {
  std::optional<int> operator()(const std::string& element) const { return SlotOf(element); }
  // Compared against the optional<int> from SlotOf.
  std::optional<int> operator()(const Adapter& adapter) const { return adapter.slot; }
};

struct DrcKey {
  std::optional<std::string> operator()(const std::string& element) const { return DrcOf(element); }
  std::optional<std::string> operator()(const ProfileIoSlot& slot) const { return slot.drc_index; }
};

}  // namespace

bool IsProfileList(std::string_view name) {
  return std::ranges::find(kLists, ProfileListsBaseName(name)) != kLists.end();
}

std::expected<void, std::string> ApplyProfileLists(const std::vector<ConfigAttribute>& attributes,
                                                   std::string_view partition_name,
                                                   PartitionProfile& profile) {
  const std::string owner =
      fmt::format("The profile {} of partition {}", profile.name, partition_name);
  VirtualAdapters& adapters = profile.adapters;
  using Storage = VirtualStorageAdapter;
  // Attributes are applied in the given order, so "attr=a" then "attr-=a" leaves the list empty.
  for (const ConfigAttribute& attribute : attributes) {
    const std::string_view list = ProfileListsBaseName(attribute.name);
    // A default-constructed expected<void> holds a value, so a non-list attribute falls through to
    // the check below as a success.
    std::expected<void, std::string> edited;
    if (list == "io_slots") {
      edited =
          EditList(profile.io_slots, attribute, ReadIoSlotElement, DrcKey{}, "I/O slot", owner);
    } else if (list == "virtual_eth_adapters") {
      edited = EditList(adapters.eth, attribute, ReadEthernetElement, SlotKey<VirtualEthernet>{},
                        "virtual Ethernet adapter in virtual slot", owner);
    } else if (list == "virtual_scsi_adapters") {
      edited = EditList(adapters.scsi, attribute, ReadScsiElement, SlotKey<Storage>{},
                        "virtual SCSI adapter in virtual slot", owner);
    } else if (list == "virtual_fc_adapters") {
      edited = EditList(adapters.fc, attribute, ReadFibreChannelElement, SlotKey<Storage>{},
                        "virtual Fibre Channel adapter in virtual slot", owner);
    } else if (list == "virtual_serial_adapters") {
      edited = EditList(adapters.serial, attribute, ReadSerialElement, SlotKey<VirtualSerial>{},
                        "virtual serial adapter in virtual slot", owner);
    } else if (list == "vnic_adapters") {
      edited = EditList(adapters.vnic, attribute, ReadNicElement, SlotKey<VirtualNic>{},
                        "virtual NIC in virtual slot", owner);
    }
    // Stops at the first failing attribute; lists already edited stay edited in `profile`.
    if (!edited) return edited;
  }
  // A physical slot is listed once.
  for (auto slot = profile.io_slots.begin(); slot != profile.io_slots.end(); ++slot) {
    // Compares each slot with every later one; for two entries with the same DRC index, the first
    // is reported.
    if (std::ranges::find(slot + 1, profile.io_slots.end(), slot->drc_index,
                          &ProfileIoSlot::drc_index) != profile.io_slots.end()) {
      return Refusal(InvalidValueMessage("io_slots", slot->drc_index));
    }
  }
  return {};
}

}  // namespace vantrel::hmcsim::commands

/*
 * Turns the console's CSV listings and attribute printouts into ManagedSystem, IOSlot,
 * IOAdapterInfo and VirtualSwitch records and a connection flag. Each listing reader splits its -F
 * field list into column names and hands them with the output to parseCSVOutput. It then copies
 * the named values of every returned line into a new record, so the column order of each
 * field-list constant decides which value lands in which field. Type and model splitting is shared
 * by the listing reader and the single-system reader. Nothing here runs commands or reports
 * errors.
 */
#include "consoleclient/system/managed_system_readers.h"

#include <string>

#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::console {
namespace {

// The names of a -F field list, for parseCSVOutput.
std::vector<std::string> managedSystemReadersFieldNames(std::string_view field_list) {
  // Each comma-separated name becomes one column name, in order: "drc_index,drc_name,description"
  // gives three names, matched to the values of each line by position.
  std::vector<std::string> names;
  for (const std::string_view name : splitAll(field_list, ',')) names.emplace_back(name);
  return names;
}

struct TypeAndModel {
  std::string machine_type;
  std::string model;
};

// "9009-22A" is machine type 9009, model 22A; text after a second hyphen belongs to
// neither, and a bare machine type has no model.
TypeAndModel splitTypeModel(std::string_view type_model) {
  // Only the first two pieces are used. For "9009-22A-EXT" the pieces are 9009, 22A and EXT, so
  // EXT is dropped here while MTMS keeps the full text. The tests show that an empty type_model
  // yields an empty type and model.
  const std::vector<std::string_view> pieces = splitAll(type_model, '-');
  return {std::string(pieces[0]), pieces.size() >= 2 ? std::string(pieces[1]) : std::string()};
}

}  // namespace

std::vector<ManagedSystem> managedSystemsFromListing(std::string_view output) {
  std::vector<ManagedSystem> systems;
  for (const AttributeMap& line :
       parseCSVOutput(output, managedSystemReadersFieldNames(kManagedSystemListFields))) {
    // MTMS is built from the raw type_model, not from the split pieces. It is built even when
    // type_model or the serial number is empty: a line holding only "s" gives "*".
    const std::string_view type_model = line.Get("type_model");
    TypeAndModel split = splitTypeModel(type_model);
    ManagedSystem& system = systems.emplace_back();
    system.Name = line.Get("name");
    system.SerialNumber = line.Get("serial_num");
    system.State = line.Get("state");
    system.IPAddress = line.Get("ipaddr");
    system.MachineType = std::move(split.machine_type);
    system.Model = std::move(split.model);
    system.MTMS = std::string(type_model) + "*" + system.SerialNumber;
  }
  return systems;
}

ManagedSystem managedSystemFromAttributes(const AttributeMap& attributes) {
  ManagedSystem system;
  system.Name = attributes.Get("name");
  system.State = attributes.Get("state");
  system.IPAddress = attributes.Get("ipaddr");
  // The single-system printout has only "ipaddr" for the primary address, so IPAddress and
  // PrimaryIPAddress carry the same value.
  system.PrimaryIPAddress = attributes.Get("ipaddr");
  system.SecondaryIPAddress = attributes.Get("ipaddr_secondary");
  system.SerialNumber = attributes.Get("serial_num");
  system.ServicePartition = attributes.Get("service_lpar_name");
  // Unlike managedSystemsFromListing, MTMS, machine type and model stay empty when no type_model
  // is printed, even if the serial number is known.
  if (const std::string_view type_model = attributes.Get("type_model"); !type_model.empty()) {
    TypeAndModel split = splitTypeModel(type_model);
    system.MachineType = std::move(split.machine_type);
    system.Model = std::move(split.model);
    system.MTMS = std::string(type_model) + "*" + system.SerialNumber;
  }
  return system;
}

std::vector<IOSlot> ioSlotsFromListing(std::string_view output) {
  std::vector<IOSlot> slots;
  for (const AttributeMap& line :
       parseCSVOutput(output, managedSystemReadersFieldNames(kIOSlotFields))) {
    IOSlot& slot = slots.emplace_back();
    slot.DRCIndex = line.Get("drc_index");
    slot.DRCName = line.Get("drc_name");
    slot.Description = line.Get("description");
  }
  return slots;
}

std::vector<IOAdapterInfo> ioAdaptersFromListing(std::string_view output) {
  std::vector<IOAdapterInfo> adapters;
  for (const AttributeMap& line :
       parseCSVOutput(output, managedSystemReadersFieldNames(kIOAdapterFields))) {
    IOAdapterInfo& adapter = adapters.emplace_back();
    adapter.DRCName = line.Get("drc_name");
    adapter.DRCIndex = line.Get("drc_index");
    adapter.Description = line.Get("description");
    adapter.PhysicalLocation = line.Get("phys_loc");
    // FeatureCode keeps the value whole, so a quoted "5899,5260" stays one text. bus_id is in the
    // field list, but no field stores it.
    adapter.FeatureCode = line.Get("feature_codes");
    // A slot that no partition owns prints "null" as the name and "none" as the ID.
    if (const std::string_view name = line.Get("lpar_name"); name != "null") {
      adapter.LPARName = name;
    }
    if (const std::string_view id = line.Get("lpar_id"); id != "none") {
      // Any other ID text goes to parseInt; the tests expect "null" and an empty ID both to come
      // out as 0.
      adapter.LPARId = parseInt(id);
    }
  }
  return adapters;
}

std::vector<VirtualSwitch> virtualSwitchesFromListing(std::string_view output,
                                                      std::string_view system_name) {
  std::vector<VirtualSwitch> switches;
  for (const AttributeMap& line :
       parseCSVOutput(output, managedSystemReadersFieldNames(kVirtualSwitchFields))) {
    VirtualSwitch& vswitch = switches.emplace_back();
    // The console marks the default switch in the name column ("ETHERNET0(Default)");
    // adapters and commands name it without the mark.
    constexpr std::string_view kDefaultMark = "(Default)";
    std::string_view name = line.Get("vswitch");
    // Only a trailing mark is removed: "ETHERNET0(Default)" becomes "ETHERNET0", and other names
    // are kept as printed, spaces included. vlan_ids is requested but not stored, and SwitchID and
    // SwitchMode keep their defaults.
    if (name.ends_with(kDefaultMark)) name.remove_suffix(kDefaultMark.size());
    vswitch.Name = name;
    vswitch.SystemName = system_name;
  }
  return switches;
}

ManagedSystemConnection connectionFromListing(std::string_view output) {
  const std::vector<AttributeMap> lines =
      parseCSVOutput(output, managedSystemReadersFieldNames(kConnectionFields));
  // With no line at all, as with empty output, the result is default-constructed, which the tests
  // show counts as not operating.
  if (lines.empty()) return {};
  // Only the first line counts, so "Power Off\nOperating" is not operating.
  return {.Operating = equalsIgnoringCase(lines.front().Get("state"), "operating"),
          .RMCActive = false};
}

}  // namespace vantrel::console

/*
 * Turns a partition profile, as the console prints it in name/value pairs, into the resource model
 * when a partition is imported, and fills in FC adapter WWPNs the console generated. `Printed`
 * treats empty, "null", "none" and "unavailable" as not set, and the Set helpers then leave the
 * model's existing value in place. Adapter lists are split from one profile attribute per kind and
 * parsed spec by spec; an empty list becomes Null. `applyProfileToImportedModel` reads proc_mode
 * before the processor fields and reads lpar_env from the model, so the caller must set lpar_env
 * beforehand.
 */
#include "resource/lpar/lpar_import.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "consoleclient/readers/adapter_list.h"
#include "consoleclient/readers/adapter_parse.h"
#include "consoleclient/readers/scalar_parse.h"

namespace vantrel::resource {
namespace {

// The printed value of `name`, or nullopt when the profile lacks it or prints a
// placeholder for "not set".
std::optional<std::string_view> Printed(const console::AttributeMap& profile,
                                        std::string_view name) {
  // A missing attribute and a placeholder are handled the same, so neither overwrites what the
  // model already holds.
  const std::string* value = profile.Find(name);
  if (value == nullptr || value->empty() || *value == "null" || *value == "none" ||
      *value == "unavailable") {
    return std::nullopt;
  }
  return *value;
}

// Only a printed value replaces the field; otherwise the caller's value, often a schema default,
// is kept.
void SetInt(const console::AttributeMap& profile, std::string_view name, tf::Int64& field) {
  if (const auto value = Printed(profile, name))
    field = tf::Int64::Known(console::parseInt64(*value));
}

void SetFloat(const console::AttributeMap& profile, std::string_view name, tf::Float64& field) {
  if (const auto value = Printed(profile, name))
    field = tf::Float64::Known(console::parseFloat(*value));
}

void SetBool(const console::AttributeMap& profile, std::string_view name, tf::Bool& field) {
  if (const auto value = Printed(profile, name))
    field = tf::Bool::Known(console::parseBool(*value));
}

// An empty parsed part, such as an absent MAC address, becomes Null rather than an empty string.
tf::String KnownOrNull(std::string_view value) {
  return value.empty() ? tf::String::Null() : tf::String::Known(std::string(value));
}

// `given` is decided by the caller, for example remote slot numbers count only when above 0.
tf::Int64 KnownOrNull(std::int64_t value, bool given) {
  return given ? tf::Int64::Known(value) : tf::Int64::Null();
}

// An empty list is Null so an import with no adapters matches a configuration that omits the
// block.
template <typename Model>
tf::NestedList<Model> ListOrNull(std::vector<Model> elements) {
  if (elements.empty()) return tf::NestedList<Model>::Null();
  return tf::NestedList<Model>::Known(std::move(elements));
}

std::vector<std::string> Specs(const console::AttributeMap& profile, std::string_view name) {
  return console::splitAdapterList(profile.Get(name));
}

tf::NestedList<ioSlotModel> IOSlots(const console::AttributeMap& profile) {
  std::vector<ioSlotModel> slots;
  for (const std::string& spec : Specs(profile, "io_slots")) {
    const console::ProfileIOSlot slot = console::parseProfileIOSlotString(spec);
    // DRC index and required flag are always known; the pool ID is Null when the spec has none.
    slots.push_back(ioSlotModel{tf::String::Known(slot.DRCIndex), KnownOrNull(slot.IOPoolID),
                                tf::Bool::Known(slot.IsRequired)});
  }
  return ListOrNull(std::move(slots));
}

// Each spec is parsed twice: once for the slot, VLAN and flag fields and once for the optional
// trailing switch, MAC and QoS fields.
tf::NestedList<virtualEthAdapterModel> EthAdapters(const console::AttributeMap& profile) {
  std::vector<virtualEthAdapterModel> adapters;
  for (const std::string& spec : Specs(profile, "virtual_eth_adapters")) {
    const console::VirtualEthAdapter eth = console::parseVirtualEthAdapterString(spec);
    const console::VirtualEthAdapterTail tail = console::parseVirtualEthAdapterTail(spec);
    std::vector<tf::Int64> vlans;
    // No additional VLANs yields a Null list, not an empty one.
    for (const std::int64_t vlan : eth.AdditionalVLANs) vlans.push_back(tf::Int64::Known(vlan));
    adapters.push_back(virtualEthAdapterModel{
        .VirtualSlotNumber = tf::Int64::Known(eth.SlotNum),
        .IsIEEE = tf::Bool::Known(eth.IsIEEE),
        .PortVlanID = tf::Int64::Known(eth.PortVLANID),
        .AdditionalVlanIDs = vlans.empty() ? tf::List<tf::Int64>::Null()
                                           : tf::List<tf::Int64>::Known(std::move(vlans)),
        .TrunkPriority = tf::Int64::Known(eth.TrunkPriority),
        .IsRequired = tf::Bool::Known(eth.IsRequired),
        .VirtualSwitch = KnownOrNull(tail.VirtualSwitch),
        .MACAddress = KnownOrNull(tail.MACAddress),
        .AllowedOSMACAddresses = KnownOrNull(tail.AllowedOSMACAddresses),
        .QoSPriority = KnownOrNull(tail.QoSPriority),
    });
  }
  return ListOrNull(std::move(adapters));
}

// A partner partition is stated by one of its ID and name, never both: by name when the
// console prints one, as names are what configurations usually give.
template <typename Model>
void SetPartner(std::int64_t id, const std::string& name, Model& model) {
  // An ID of 0 or below with no name leaves both partner fields untouched.
  if (!name.empty()) {
    model.RemoteLparName = tf::String::Known(name);
  } else if (id > 0) {
    model.RemoteLparID = tf::Int64::Known(id);
  }
}

tf::NestedList<virtualFCAdapterModel> FCAdapters(const console::AttributeMap& profile) {
  std::vector<virtualFCAdapterModel> adapters;
  for (const std::string& spec : Specs(profile, "virtual_fc_adapters")) {
    const console::VirtualFCAdapter fc = console::parseVirtualFCAdapterString(spec);
    virtualFCAdapterModel model{};
    model.VirtualSlotNumber = tf::Int64::Known(fc.SlotNum);
    model.ClientOrServer = tf::String::Known(fc.ClientOrServer);
    SetPartner(fc.RemoteLPARID, fc.RemoteLPARName, model);
    model.RemoteSlotNumber = tf::Int64::Known(fc.RemoteSlotNum);
    // WWPNs stay unset when the console prints none, which is what `needsGeneratedValues` looks
    // for later.
    if (!fc.WWPNs.empty()) {
      std::vector<tf::String> wwpns;
      for (const std::string& wwpn : fc.WWPNs) wwpns.push_back(tf::String::Known(wwpn));
      model.WWPNs = tf::List<tf::String>::Known(std::move(wwpns));
    }
    model.IsRequired = tf::Bool::Known(fc.IsRequired);
    adapters.push_back(std::move(model));
  }
  return ListOrNull(std::move(adapters));
}

tf::NestedList<virtualSCSIAdapterModel> SCSIAdapters(const console::AttributeMap& profile) {
  std::vector<virtualSCSIAdapterModel> adapters;
  for (const std::string& spec : Specs(profile, "virtual_scsi_adapters")) {
    const console::VirtualSCSIAdapter scsi = console::parseVirtualSCSIAdapterString(spec);
    virtualSCSIAdapterModel model{};
    model.VirtualSlotNumber = tf::Int64::Known(scsi.SlotNum);
    model.ClientOrServer = tf::String::Known(scsi.ClientOrServer);
    SetPartner(scsi.RemoteLPARID, scsi.RemoteLPARName, model);
    // A remote slot of 0 or less is stored as Null.
    model.RemoteSlotNumber = KnownOrNull(scsi.RemoteSlotNum, scsi.RemoteSlotNum > 0);
    model.IsRequired = tf::Bool::Known(scsi.IsRequired);
    adapters.push_back(std::move(model));
  }
  return ListOrNull(std::move(adapters));
}

tf::NestedList<virtualSerialAdapterModel> SerialAdapters(const console::AttributeMap& profile) {
  std::vector<virtualSerialAdapterModel> adapters;
  for (const std::string& spec : Specs(profile, "virtual_serial_adapters")) {
    const console::VirtualSerialAdapter serial = console::parseVirtualSerialAdapterString(spec);
    // Server adapters in slot 0 or 1 with no partner ID or name are left out, so the imported list
    // holds only the other serial adapters.
    const bool console_default = (serial.SlotNum == 0 || serial.SlotNum == 1) &&
                                 serial.ClientOrServer == "server" && serial.RemoteLPARID == 0 &&
                                 serial.RemoteLPARName.empty();
    if (console_default) continue;
    virtualSerialAdapterModel model{};
    model.VirtualSlotNumber = tf::Int64::Known(serial.SlotNum);
    model.ClientOrServer = tf::String::Known(serial.ClientOrServer);
    model.SupportsHMC = tf::Bool::Known(serial.SupportsHMC);
    SetPartner(serial.RemoteLPARID, serial.RemoteLPARName, model);
    model.RemoteSlotNumber = KnownOrNull(serial.RemoteSlotNum, serial.RemoteSlotNum > 0);
    model.IsRequired = tf::Bool::Known(serial.IsRequired);
    adapters.push_back(std::move(model));
  }
  return ListOrNull(std::move(adapters));
}

}  // namespace

// Memory is read before processors, and proc_mode before anything that depends on it.
void applyProfileToImportedModel(const console::AttributeMap& profile, lparResourceModel& model) {
  SetInt(profile, "min_mem", model.MinMem);
  SetInt(profile, "desired_mem", model.DesiredMem);
  SetInt(profile, "max_mem", model.MaxMem);

  if (const auto mode = Printed(profile, "proc_mode")) {
    model.ProcMode = tf::String::Known(std::string(*mode));
  }
  SetFloat(profile, "min_procs", model.MinProcs);
  SetFloat(profile, "desired_procs", model.DesiredProcs);
  SetFloat(profile, "max_procs", model.MaxProcs);
  // When the profile prints no proc_mode, this tests the mode the model already held.
  const bool dedicated = model.ProcMode.ValueString() == "ded";
  if (dedicated) {
    // Dedicated processors have no processing units and belong to no pool; the pool's
    // default of 0 is what a configuration leaves there.
    model.SharedProcPoolID = tf::Int64::Known(0);
  } else {
    SetFloat(profile, "min_proc_units", model.MinProcUnits);
    SetFloat(profile, "desired_proc_units", model.DesiredProcUnits);
    SetFloat(profile, "max_proc_units", model.MaxProcUnits);
    // Reset to 0 first so a shared partition whose profile prints no pool still ends with a known
    // 0.
    model.SharedProcPoolID = tf::Int64::Known(0);
    SetInt(profile, "shared_proc_pool_id", model.SharedProcPoolID);
  }
  if (const auto sharing = Printed(profile, "sharing_mode")) {
    model.SharingMode = tf::String::Known(std::string(*sharing));
    // Only an uncapped partition may state a weight.
    if (*sharing == "uncap") SetInt(profile, "uncap_weight", model.UncappedWeight);
  }

  SetInt(profile, "max_virtual_slots", model.MaxVirtualSlots);
  SetBool(profile, "auto_start", model.AutoStart);
  SetBool(profile, "conn_monitoring", model.ConnMonitoring);
  SetBool(profile, "allow_perf_collection", model.AllowPerfCollection);
  // Taken from the model, not the profile, so lpar_env must be set before this call.
  const std::string& env = model.LPAREnv.ValueString();
  if (env == "aixlinux" || env == "vioserver") {
    if (const auto boot = Printed(profile, "boot_mode")) {
      model.BootMode = tf::String::Known(std::string(*boot));
    }
  }

  // All five lists are replaced outright, even with Null when the profile lists no adapters of a
  // kind.
  model.IOSlots = IOSlots(profile);
  model.VirtualEthAdapters = EthAdapters(profile);
  model.VirtualFCAdapters = FCAdapters(profile);
  model.VirtualSCSIAdapters = SCSIAdapters(profile);
  model.VirtualSerialAdapters = SerialAdapters(profile);
}

// True when any FC adapter not marked server lacks known WWPNs, meaning the console's generated
// values still need reading.
bool needsGeneratedValues(const lparResourceModel& model) {
  return std::ranges::any_of(model.VirtualFCAdapters.Elements(), [](const auto& adapter) {
    return adapter.ClientOrServer.ValueString() != "server" && !adapter.WWPNs.IsKnown();
  });
}

void applyGeneratedAdapterValues(const console::AttributeMap& profile, lparResourceModel& model) {
  // A Null or unknown list has nothing to fill.
  if (!model.VirtualFCAdapters.IsKnown()) return;
  const tf::NestedList<virtualFCAdapterModel> listed = FCAdapters(profile);
  std::vector<virtualFCAdapterModel> adapters = model.VirtualFCAdapters.Elements();
  for (virtualFCAdapterModel& adapter : adapters) {
    // Known WWPNs are never overwritten, and an adapter with no known slot cannot be matched.
    if (adapter.WWPNs.IsKnown() || !adapter.VirtualSlotNumber.IsKnown()) continue;
    for (const virtualFCAdapterModel& found : listed.Elements()) {
      // Matching is by slot number; the first listed adapter with that slot wins, and no match
      // leaves the WWPNs unset.
      if (found.VirtualSlotNumber.ValueInt64() == adapter.VirtualSlotNumber.ValueInt64()) {
        adapter.WWPNs = found.WWPNs;
        break;
      }
    }
  }
  // The list is rebuilt as known with the same order and count as before.
  model.VirtualFCAdapters = tf::NestedList<virtualFCAdapterModel>::Known(std::move(adapters));
}

}  // namespace vantrel::resource

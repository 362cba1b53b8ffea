#include "resource/lpar_adapters/adapter_specs.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "consoleclient/readers/quote.h"

namespace vantrel::resource {
namespace {

constexpr const char* kAdapterSpecsInvalidValue = kInvalidAttributeValue;
constexpr const char* kAdapterSpecsMissing = kMissingAttribute;
constexpr const char* kAdapterSpecsConflicting = kConflictingAttributes;
constexpr const char* kAdapterSpecsInvalidCombination = kInvalidAttributeCombination;

// Between two entries of a virtual adapter list. The command wraps the whole list in two
// backslash-quote pairs on each side, so every entry stands in doubled quotes of its own and
// the console keeps the commas inside an entry (VLAN IDs, WWPNs) with that entry.
constexpr std::string_view kEntrySeparator = R"(\"\",\"\")";

// The rule broken at `path`, also decided by `inputs`.
PlanError broken(const char* summary, std::string detail, tf::AttributePath path,
                 std::vector<tf::AttributePath> inputs = {}) {
  return PlanError{.summary = summary,
                   .detail = std::move(detail),
                   .path = std::move(path),
                   .inputs = std::move(inputs)};
}

std::unexpected<PlanError> fail(const char* summary, std::string detail, tf::AttributePath path,
                                std::vector<tf::AttributePath> inputs = {}) {
  return std::unexpected(broken(summary, std::move(detail), std::move(path), std::move(inputs)));
}

std::string flag(const tf::Bool& value) { return value.ValueBool() ? "1" : "0"; }

std::string decimal(const tf::Int64& value) { return std::to_string(value.ValueInt64()); }

// An optional number's position: empty unless known.
std::string decimalOrEmpty(const tf::Int64& value) {
  return value.IsKnown() ? decimal(value) : std::string();
}

// What each character of the console's list syntax separates where a user value stands; an
// empty text means the character is an ordinary one there. A double quote is refused in
// every place, since the console takes it for its own quoting.
struct Separators {
  std::string_view slash = {};
  std::string_view comma = {};
  std::string_view colon = {};
  // The attribute's description offers a comma-separated list of values. How the console
  // reads such a list inside a colon-separated entry is not established, so a comma there is
  // refused with words that say the list form is not supported.
  bool listForm = false;
};

constexpr Separators kSlotField{.slash = "slot fields", .comma = "slots"};
constexpr Separators kAdapterField{.slash = "adapter fields", .comma = "adapters"};
// A backing device is a slash-separated value inside the colon-separated vNIC entry.
constexpr Separators kBackingDeviceField{
    .slash = "backing device fields", .comma = "backing devices", .colon = "vNIC properties"};
constexpr Separators kVnicProperty{.comma = "vNICs", .colon = "vNIC properties"};
// Slashes stay allowed: backup_vnic_backing_device has slash-separated fields of its own.
constexpr Separators kPortProperty{.comma = "logical ports", .colon = "logical port properties"};

// The user's problem with `value` of `owner`'s `attribute` at `place` (found at `path`): its
// first character that the console would read as syntax instead of as part of the value.
std::optional<PlanError> refusal(std::string_view owner, std::string_view attribute,
                                 std::string_view value, const Separators& place,
                                 const tf::AttributePath& path) {
  for (const char c : value) {
    if (c == '"') {
      return broken(kAdapterSpecsInvalidValue,
                    fmt::format("{} {} holds a double quote, which the console reads as its "
                                "own quoting.",
                                owner, attribute),
                    path);
    }
    if (c == ',' && place.listForm) {
      return broken(kAdapterSpecsInvalidValue,
                    fmt::format("{} {} holds \",\": a list of several values is not "
                                "supported in this attribute yet; give all, none or one "
                                "value.",
                                owner, attribute),
                    path);
    }
    const std::string_view separates = c == '/'   ? place.slash
                                       : c == ',' ? place.comma
                                       : c == ':' ? place.colon
                                                  : std::string_view();
    if (!separates.empty()) {
      return broken(kAdapterSpecsInvalidValue,
                    fmt::format("{} {} holds \"{}\", which the console reads as a separator "
                                "between {}.",
                                owner, attribute, c, separates),
                    path);
    }
  }
  return std::nullopt;
}

// One entry being written: its parts joined by one separator, the user's strings checked for
// the separators of their place and escaped for the command's double quotes as they are
// added. The first refused value becomes the entry's result, so a value written later cannot
// report over it.
class Entry {
 public:
  // `owner` names the list in messages and `element` is the list element being written;
  // `escape` is false only where the command escapes the whole list itself.
  Entry(std::string_view owner, const Separators& place, tf::AttributePath element,
        bool escape = true)
      : owner_(owner), place_(place), element_(std::move(element)), escape_(escape) {}

  // A part written as given: a number, a flag, a fixed word, or a position left empty.
  void Raw(std::string part) { parts_.push_back(std::move(part)); }

  // The user's `value` of `attribute`.
  void Text(std::string_view attribute, std::string_view value) {
    parts_.push_back(Checked(attribute, value, place_));
  }

  // The user's values of one list attribute joined by `joiner` into one part.
  void Texts(std::string_view attribute, const std::vector<tf::String>& values,
             std::string_view joiner) {
    std::vector<std::string> texts;
    for (const tf::String& value : values) {
      texts.push_back(Checked(attribute, value.ValueString(), place_));
    }
    Raw(fmt::format("{}", fmt::join(texts, joiner)));
  }

  // "name=value" with the user's `value` of the attribute `name`.
  void Property(std::string_view name, std::string_view value) {
    Raw(fmt::format("{}={}", name, Checked(name, value, place_)));
  }

  // The same for an attribute whose description offers a list of values.
  void ListProperty(std::string_view name, std::string_view value) {
    Separators place = place_;
    place.listForm = true;
    Raw(fmt::format("{}={}", name, Checked(name, value, place)));
  }

  // "name=<decimal>"; 0 when not known.
  void Setting(std::string_view name, const tf::Int64& value) {
    Raw(fmt::format("{}={}", name, value.ValueInt64()));
  }

  // "name=1" or "name=0"; false when not known.
  void Setting(std::string_view name, const tf::Bool& value) {
    Raw(fmt::format("{}={}", name, flag(value)));
  }

  // "name=<part>" for a part encoded elsewhere, or that part's refusal when nothing earlier
  // in this entry was refused.
  void Encoded(std::string_view name, const std::expected<std::string, PlanError>& part) {
    if (!part) {
      if (!refusal_) refusal_ = part.error();
      return;
    }
    Raw(fmt::format("{}={}", name, *part));
  }

  // The parts joined by `separator`, or the first refusal.
  [[nodiscard]] std::expected<std::string, PlanError> Joined(std::string_view separator) const {
    if (refusal_) return std::unexpected(*refusal_);
    return fmt::format("{}", fmt::join(parts_, separator));
  }

 private:
  std::string Checked(std::string_view attribute, std::string_view value, const Separators& place) {
    if (!refusal_) {
      refusal_ =
          refusal(owner_, attribute, value, place, element_.Attribute(std::string(attribute)));
    }
    return escape_ ? console::escapeForDoubleQuotes(value) : std::string(value);
  }

  std::string_view owner_;
  Separators place_;
  tf::AttributePath element_;
  bool escape_;
  std::vector<std::string> parts_;
  std::optional<PlanError> refusal_;
};

// Each element of `list` (found at `path`) encoded by `encodeOne`, which is given the element
// and its path, joined by `separator`; the first failure ends the list. A list that is not
// known has no elements and gives the empty string.
template <typename Model, typename EncodeOne>
std::expected<std::string, PlanError> encodeEach(const tf::NestedList<Model>& list,
                                                 const tf::AttributePath& path,
                                                 std::string_view separator,
                                                 EncodeOne&& encodeOne) {
  std::vector<std::string> entries;
  std::int64_t index = 0;
  for (const Model& element : list.Elements()) {
    auto entry = encodeOne(element, path.Index(index++));
    if (!entry) return std::unexpected(std::move(entry.error()));
    entries.push_back(std::move(*entry));
  }
  return fmt::format("{}", fmt::join(entries, separator));
}

std::expected<std::string, PlanError> ioSlotEntry(const ioSlotModel& slot,
                                                  const tf::AttributePath& path) {
  Entry entry("io_slots", kSlotField, path, /*escape=*/false);
  entry.Text("slot_drc_index", slot.SlotDRCIndex.ValueString());
  entry.Text("slot_io_pool_id", slot.SlotIOPoolID.ValueString());
  entry.Raw(flag(slot.Required));
  return entry.Joined("/");
}

// The virtual slot numbers of one partition: those the plan gives, and the counter from which
// open ones are numbered, shared by all five virtual lists.
class SlotNumbers {
 public:
  // Reserves a number the plan gives, before any open one is numbered.
  void Claim(const tf::Int64& number) {
    if (number.IsKnown()) used_.insert(number.ValueInt64());
  }

  // The given number, or else the lowest free one from the counter on, which is then taken.
  // Two adapters given the same number are left for the console to refuse.
  [[nodiscard]] std::int64_t Assign(const tf::Int64& number) {
    if (number.IsKnown()) return number.ValueInt64();
    while (used_.contains(next_)) ++next_;
    const std::int64_t slot = next_;
    used_.insert(slot);
    next_ = slot + 1;
    return slot;
  }

 private:
  std::set<std::int64_t> used_;
  std::int64_t next_ = 2;  // slots 0 and 1 hold the partition's own serial adapters
};

template <typename Model>
void claimGiven(const tf::NestedList<Model>& list, SlotNumbers& slots) {
  for (const Model& adapter : list.Elements()) slots.Claim(adapter.VirtualSlotNumber);
}

// The five virtual lists of one plan, encoded in order with one slot counter.
class VirtualAdapters {
 public:
  VirtualAdapters(const lparResourceModel& plan, std::string_view env)
      : env_(env), maxSlots_(plan.MaxVirtualSlots) {
    claimGiven(plan.VirtualEthAdapters, slots_);
    claimGiven(plan.VirtualFCAdapters, slots_);
    claimGiven(plan.VirtualSCSIAdapters, slots_);
    claimGiven(plan.VirtualSerialAdapters, slots_);
    claimGiven(plan.VnicAdapters, slots_);
  }

  // "slot/ieee/pvid/vlans/trunk/required", with the four-field tail only when one is set.
  std::expected<std::string, PlanError> Eth(const virtualEthAdapterModel& adapter,
                                            const tf::AttributePath& path) {
    const std::int64_t slot = slots_.Assign(adapter.VirtualSlotNumber);
    ethSlots.push_back(slot);
    std::vector<std::string> vlans;
    for (const tf::Int64& vlan : adapter.AdditionalVlanIDs.Elements()) {
      vlans.push_back(decimal(vlan));
    }
    Entry entry("virtual_eth_adapters", kAdapterField, path);
    entry.Raw(std::to_string(slot));
    entry.Raw(flag(adapter.IsIEEE));
    entry.Raw(decimal(adapter.PortVlanID));
    // The console's own list syntax; the entry's doubled quotes keep these commas inside it.
    entry.Raw(fmt::format("{}", fmt::join(vlans, ",")));
    entry.Raw(decimal(adapter.TrunkPriority));
    entry.Raw(flag(adapter.IsRequired));
    if (!adapter.VirtualSwitch.ValueString().empty() || !adapter.MACAddress.ValueString().empty() ||
        !adapter.AllowedOSMACAddresses.ValueString().empty() ||
        !adapter.QoSPriority.ValueString().empty()) {
      entry.Text("virtual_switch", adapter.VirtualSwitch.ValueString());
      entry.Text("mac_address", adapter.MACAddress.ValueString());
      entry.Text("allowed_os_mac_addresses", adapter.AllowedOSMACAddresses.ValueString());
      entry.Text("qos_priority", adapter.QoSPriority.ValueString());
    }
    return entry.Joined("/");
  }

  // "slot/role/id/name/remote slot/wwpns/required"; a client adapter is also recorded for
  // provisioning.
  std::expected<std::string, PlanError> FC(const virtualFCAdapterModel& adapter,
                                           const tf::AttributePath& path) {
    constexpr std::string_view kList = "virtual_fc_adapters";
    if (auto error = CheckLimit(kList, adapter.VirtualSlotNumber, path))
      return std::unexpected(*error);
    const std::int64_t slot = slots_.Assign(adapter.VirtualSlotNumber);
    fcSlots.push_back(slot);
    const std::string& role = adapter.ClientOrServer.ValueString();
    if (auto error = CheckRole(kList, role, path)) return std::unexpected(*error);
    const bool byID = adapter.RemoteLparID.IsKnown();
    const bool byName = adapter.RemoteLparName.IsKnown();
    if (!byID && !byName) {
      return fail(kAdapterSpecsMissing,
                  "virtual_fc_adapters: one of remote_lpar_id or remote_lpar_name must be set.",
                  path);
    }
    if (byID && byName) {
      return fail(kAdapterSpecsConflicting,
                  "virtual_fc_adapters: only one of remote_lpar_id or remote_lpar_name may be "
                  "specified.",
                  path.Attribute("remote_lpar_name"), {path});
    }
    const std::vector<tf::String>& wwpns = adapter.WWPNs.Elements();
    if (adapter.WWPNs.IsKnown() && wwpns.size() != 2) {
      return fail(kAdapterSpecsInvalidValue,
                  "virtual_fc_adapters wwpns must contain exactly 2 entries.",
                  path.Attribute("wwpns"));
    }
    Entry entry(kList, kAdapterField, path);
    entry.Raw(std::to_string(slot));
    entry.Text("client_or_server", role);
    entry.Raw(decimalOrEmpty(adapter.RemoteLparID));
    entry.Text("remote_lpar_name", adapter.RemoteLparName.ValueString());
    entry.Raw(decimal(adapter.RemoteSlotNumber));
    entry.Texts("wwpns", wwpns, ",");
    entry.Raw(flag(adapter.IsRequired));
    auto text = entry.Joined("/");
    if (text && role != "server") {
      std::string wwpnText;
      if (wwpns.size() == 2) {
        wwpnText = wwpns[0].ValueString() + "," + wwpns[1].ValueString();
      }
      fcVIOS.push_back(fcAdapterVIOSInfo{
          .clientSlot = slot,
          .viosID = adapter.RemoteLparID.ValueInt64(),
          .viosName = adapter.RemoteLparName.ValueString(),
          .viosSlot = adapter.RemoteSlotNumber.ValueInt64(),
          .wwpns = std::move(wwpnText),
          .physicalFCs = adapter.PhysicalFCs.ValueString(),
      });
    }
    return text;
  }

  // "slot/role/id/name/remote slot/required"; a client adapter with a partner is also
  // recorded for provisioning.
  std::expected<std::string, PlanError> SCSI(const virtualSCSIAdapterModel& adapter,
                                             const tf::AttributePath& path) {
    constexpr std::string_view kList = "virtual_scsi_adapters";
    if (auto error = CheckLimit(kList, adapter.VirtualSlotNumber, path))
      return std::unexpected(*error);
    const std::int64_t slot = slots_.Assign(adapter.VirtualSlotNumber);
    scsiSlots.push_back(slot);
    const std::string& role = adapter.ClientOrServer.ValueString();
    if (auto error = CheckRole(kList, role, path)) return std::unexpected(*error);
    const bool client = role == "client";
    const bool byID = adapter.RemoteLparID.IsKnown();
    const bool byName = adapter.RemoteLparName.IsKnown();
    if (byID && byName) {
      return fail(kAdapterSpecsConflicting,
                  "virtual_scsi_adapters: only one of remote_lpar_id or remote_lpar_name may be "
                  "specified.",
                  path.Attribute("remote_lpar_name"), {path});
    }
    if (client && !byID && !byName) {
      return fail(kAdapterSpecsMissing,
                  "virtual_scsi_adapters: one of remote_lpar_id or remote_lpar_name must be set "
                  "for client adapters.",
                  path);
    }
    if (client && !adapter.RemoteSlotNumber.IsKnown()) {
      return fail(kAdapterSpecsMissing,
                  "virtual_scsi_adapters: remote_slot_number is required for client adapters.",
                  path.Attribute("remote_slot_number"), {path});
    }
    Entry entry(kList, kAdapterField, path);
    entry.Raw(std::to_string(slot));
    entry.Text("client_or_server", role);
    entry.Raw(decimalOrEmpty(adapter.RemoteLparID));
    entry.Text("remote_lpar_name", adapter.RemoteLparName.ValueString());
    entry.Raw(decimalOrEmpty(adapter.RemoteSlotNumber));
    entry.Raw(flag(adapter.IsRequired));
    auto text = entry.Joined("/");
    if (text && role != "server" && (byID || byName)) {
      scsiVIOS.push_back(scsiAdapterVIOSInfo{
          .clientSlot = slot,
          .viosID = adapter.RemoteLparID.ValueInt64(),
          .viosName = adapter.RemoteLparName.ValueString(),
          .viosSlot = adapter.RemoteSlotNumber.ValueInt64(),
      });
    }
    return text;
  }

  // "slot/role/supports hmc/id/name/remote slot/required".
  std::expected<std::string, PlanError> Serial(const virtualSerialAdapterModel& adapter,
                                               const tf::AttributePath& path) {
    constexpr std::string_view kList = "virtual_serial_adapters";
    if (auto error = CheckLimit(kList, adapter.VirtualSlotNumber, path))
      return std::unexpected(*error);
    const std::int64_t slot = slots_.Assign(adapter.VirtualSlotNumber);
    serialSlots.push_back(slot);
    const std::string& role = adapter.ClientOrServer.ValueString();
    const bool client = role == "client";
    if (client && adapter.SupportsHMC.ValueBool()) {
      return fail(kAdapterSpecsInvalidCombination,
                  "virtual_serial_adapters: supports_hmc is not allowed for client adapters.",
                  path.Attribute("supports_hmc"), {path});
    }
    const bool byID = adapter.RemoteLparID.IsKnown();
    const bool byName = adapter.RemoteLparName.IsKnown();
    if (client && !byID && !byName) {
      return fail(kAdapterSpecsMissing,
                  "virtual_serial_adapters: one of remote_lpar_id or remote_lpar_name must be "
                  "set for client adapters.",
                  path);
    }
    if (byID && byName) {
      return fail(kAdapterSpecsConflicting,
                  "virtual_serial_adapters: only one of remote_lpar_id or remote_lpar_name may "
                  "be specified.",
                  path.Attribute("remote_lpar_name"), {path});
    }
    Entry entry(kList, kAdapterField, path);
    entry.Raw(std::to_string(slot));
    entry.Text("client_or_server", role);
    entry.Raw(client ? std::string() : flag(adapter.SupportsHMC));
    entry.Raw(decimalOrEmpty(adapter.RemoteLparID));
    entry.Text("remote_lpar_name", adapter.RemoteLparName.ValueString());
    entry.Raw(decimalOrEmpty(adapter.RemoteSlotNumber));
    entry.Raw(flag(adapter.IsRequired));
    return entry.Joined("/");
  }

  // Colon-separated "name=value" properties ending with the backing devices.
  std::expected<std::string, PlanError> Vnic(const vnicAdapterModel& vnic,
                                             const tf::AttributePath& path) {
    const std::int64_t slot = slots_.Assign(vnic.VirtualSlotNumber);
    vnicSlots.push_back(slot);
    Entry entry("vnic_adapters", kVnicProperty, path);
    entry.Raw(fmt::format("slot_num={}", slot));
    entry.Setting("port_vlan_id", vnic.PortVlanID);
    entry.Setting("pvid_priority", vnic.PvidPriority);
    entry.ListProperty("allowed_vlan_ids", vnic.AllowedVlanIDs.ValueString());
    if (vnic.MACAddr.IsKnown()) entry.Property("mac_addr", vnic.MACAddr.ValueString());
    entry.ListProperty("allowed_os_mac_addrs", vnic.AllowedOSMACAddrs.ValueString());
    entry.Setting("is_required", vnic.IsRequired);
    entry.Setting("auto_priority_failover", vnic.AutoPriorityFailover);
    entry.Encoded(
        "backing_devices",
        encodeEach(vnic.BackingDevices, path.Attribute("backing_devices"), ",", BackingDevice));
    return entry.Joined(":");
  }

  // Provisioning records of the client adapters, in list order.
  std::vector<fcAdapterVIOSInfo> fcVIOS;
  std::vector<scsiAdapterVIOSInfo> scsiVIOS;
  // The slot of each element, in list order.
  std::vector<std::int64_t> ethSlots;
  std::vector<std::int64_t> fcSlots;
  std::vector<std::int64_t> scsiSlots;
  std::vector<std::int64_t> serialSlots;
  std::vector<std::int64_t> vnicSlots;

 private:
  // Only numbers the plan gives are held against max_virtual_slots; open ones are left to
  // the console.
  [[nodiscard]] std::optional<PlanError> CheckLimit(std::string_view list, const tf::Int64& number,
                                                    const tf::AttributePath& element) const {
    if (number.IsKnown() && maxSlots_.IsKnown() && maxSlots_.ValueInt64() > 0 &&
        number.ValueInt64() > maxSlots_.ValueInt64()) {
      return broken(kAdapterSpecsInvalidValue,
                    fmt::format("{} virtual_slot_number {} exceeds max_virtual_slots {}.", list,
                                number.ValueInt64(), maxSlots_.ValueInt64()),
                    element.Attribute("virtual_slot_number"), {attributePath("max_virtual_slots")});
    }
    return std::nullopt;
  }

  // Server adapters belong on a VIOS, client adapters on the partitions it serves; any other
  // role is passed to the console as written.
  [[nodiscard]] std::optional<PlanError> CheckRole(std::string_view list, std::string_view role,
                                                   const tf::AttributePath& element) const {
    if (role == "server" && env_ != "vioserver") {
      return broken(kAdapterSpecsInvalidValue,
                    fmt::format("{} client_or_server=server is only valid when lpar_env is "
                                "vioserver.",
                                list),
                    element.Attribute("client_or_server"), {attributePath("lpar_env")});
    }
    if (role == "client" && env_ != "aixlinux" && env_ != "os400") {
      return broken(kAdapterSpecsInvalidValue,
                    fmt::format("{} client_or_server=client is only valid when lpar_env is "
                                "aixlinux or os400.",
                                list),
                    element.Attribute("client_or_server"), {attributePath("lpar_env")});
    }
    return std::nullopt;
  }

  // "sriov/<name>/<id>/<adapter>/<port>/<capacity>", then the failover priority and maximum
  // capacity positions as far as they are given.
  static std::expected<std::string, PlanError> BackingDevice(const vnicBackingDeviceModel& device,
                                                             const tf::AttributePath& path) {
    Entry entry("vnic_adapters backing_devices", kBackingDeviceField, path);
    entry.Raw("sriov");
    entry.Text("vios_lpar_name", device.ViosLparName.ValueString());
    entry.Raw(decimalOrEmpty(device.ViosLparID));
    entry.Raw(decimal(device.SriovAdapterID));
    entry.Raw(decimal(device.SriovPhysPortID));
    entry.Text("capacity", device.Capacity.ValueString());
    if (device.FailoverPriority.IsKnown() || device.MaxCapacity.IsKnown()) {
      entry.Raw(decimalOrEmpty(device.FailoverPriority));
      if (device.MaxCapacity.IsKnown()) {
        entry.Text("max_capacity", device.MaxCapacity.ValueString());
      }
    }
    return entry.Joined("/");
  }

  std::string_view env_;
  const tf::Int64& maxSlots_;
  SlotNumbers slots_;
};

// The properties an SR-IOV Ethernet and a RoCE logical port share, in the console's order.
template <typename Port>
void writePortProperties(Entry& entry, const Port& port) {
  entry.Setting("adapter_id", port.AdapterID);
  entry.Setting("phys_port_id", port.PhysPortID);
  entry.ListProperty("allowed_os_mac_addrs", port.AllowedOSMACAddrs.ValueString());
  entry.ListProperty("allowed_priorities", port.AllowedPriorities.ValueString());
  entry.ListProperty("allowed_vlan_ids", port.AllowedVlanIDs.ValueString());
  if (port.Capacity.IsKnown()) entry.Property("capacity", port.Capacity.ValueString());
  if (port.MaxCapacity.IsKnown()) entry.Property("max_capacity", port.MaxCapacity.ValueString());
  if (port.ConfigID.IsKnown()) entry.Setting("config_id", port.ConfigID);
  entry.Setting("diag_mode", port.DiagMode);
  entry.Setting("huge_dma_window_mode", port.HugeDMAWindowMode);
  if (port.LogicalPortID.IsKnown()) {
    entry.Property("logical_port_id", port.LogicalPortID.ValueString());
  }
  if (port.MACAddr.IsKnown()) entry.Property("mac_addr", port.MACAddr.ValueString());
  entry.Setting("port_vlan_id", port.PortVlanID);
  entry.Setting("promisc_mode", port.PromiscMode);
  entry.Setting("pvid_priority", port.PvidPriority);
}

std::expected<std::string, PlanError> ethPort(const sriovEthLogicalPortModel& port,
                                              const tf::AttributePath& path) {
  Entry entry("sriov_eth_logical_ports", kPortProperty, path);
  writePortProperties(entry, port);
  entry.Setting("migratable", port.Migratable);
  if (port.Migratable.ValueBool()) {
    entry.Property("backup_device_type", port.BackupDeviceType.IsKnown()
                                             ? port.BackupDeviceType.ValueString()
                                             : std::string("vnic"));
    if (port.BackupDeviceSlotNum.IsKnown()) {
      entry.Setting("backup_device_slot_num", port.BackupDeviceSlotNum);
    }
    if (port.BackupVnicBackingDevice.IsKnown()) {
      entry.Property("backup_vnic_backing_device", port.BackupVnicBackingDevice.ValueString());
    }
    if (port.BackupVethVnetwork.IsKnown()) {
      entry.Property("backup_veth_vnetwork", port.BackupVethVnetwork.ValueString());
    }
  }
  return entry.Joined(":");
}

std::expected<std::string, PlanError> rocePort(const sriovRoceLogicalPortModel& port,
                                               const tf::AttributePath& path) {
  Entry entry("sriov_roce_logical_ports", kPortProperty, path);
  writePortProperties(entry, port);
  return entry.Joined(":");
}

}  // namespace

std::expected<EncodedAdapterLists, PlanError> encodeAdapterLists(const lparResourceModel& plan,
                                                                 std::string_view lparEnv) {
  EncodedAdapterLists lists;
  auto ioSlots = encodeEach(plan.IOSlots, attributePath("io_slots"), ",", ioSlotEntry);
  if (!ioSlots) return std::unexpected(std::move(ioSlots.error()));
  lists.IOSlots = std::move(*ioSlots);

  VirtualAdapters adapters(plan, lparEnv);
  using Path = tf::AttributePath;
  auto eth = encodeEach(
      plan.VirtualEthAdapters, attributePath("virtual_eth_adapters"), kEntrySeparator,
      [&](const virtualEthAdapterModel& a, const Path& p) { return adapters.Eth(a, p); });
  if (!eth) return std::unexpected(std::move(eth.error()));
  lists.VirtualEthAdapters = std::move(*eth);

  auto fc =
      encodeEach(plan.VirtualFCAdapters, attributePath("virtual_fc_adapters"), kEntrySeparator,
                 [&](const virtualFCAdapterModel& a, const Path& p) { return adapters.FC(a, p); });
  if (!fc) return std::unexpected(std::move(fc.error()));
  lists.VirtualFCAdapters = std::move(*fc);

  auto scsi = encodeEach(
      plan.VirtualSCSIAdapters, attributePath("virtual_scsi_adapters"), kEntrySeparator,
      [&](const virtualSCSIAdapterModel& a, const Path& p) { return adapters.SCSI(a, p); });
  if (!scsi) return std::unexpected(std::move(scsi.error()));
  lists.VirtualSCSIAdapters = std::move(*scsi);

  auto serial = encodeEach(
      plan.VirtualSerialAdapters, attributePath("virtual_serial_adapters"), kEntrySeparator,
      [&](const virtualSerialAdapterModel& a, const Path& p) { return adapters.Serial(a, p); });
  if (!serial) return std::unexpected(std::move(serial.error()));
  lists.VirtualSerialAdapters = std::move(*serial);

  // The environment decides before any vNIC is looked at; even an empty list is refused.
  if (plan.VnicAdapters.IsKnown() && lparEnv != "aixlinux" && lparEnv != "os400") {
    return fail(kAdapterSpecsInvalidCombination,
                "vnic_adapters can only be set when lpar_env is aixlinux or os400.",
                attributePath("vnic_adapters"), {attributePath("lpar_env")});
  }
  auto vnics =
      encodeEach(plan.VnicAdapters, attributePath("vnic_adapters"), ",",
                 [&](const vnicAdapterModel& v, const Path& p) { return adapters.Vnic(v, p); });
  if (!vnics) return std::unexpected(std::move(vnics.error()));
  lists.VnicAdapters = std::move(*vnics);

  lists.fcVIOS = std::move(adapters.fcVIOS);
  lists.scsiVIOS = std::move(adapters.scsiVIOS);
  lists.ethSlots = std::move(adapters.ethSlots);
  lists.fcSlots = std::move(adapters.fcSlots);
  lists.scsiSlots = std::move(adapters.scsiSlots);
  lists.serialSlots = std::move(adapters.serialSlots);
  lists.vnicSlots = std::move(adapters.vnicSlots);
  return lists;
}

namespace {

// `list` holding only its element `index`, or known and empty when `keep` is false.
template <typename Model>
void keepOnlyElement(tf::NestedList<Model>& list, bool keep, std::size_t index) {
  std::vector<Model> kept;
  if (keep && list.IsKnown() && index < list.Elements().size())
    kept.push_back(list.Elements()[index]);
  list = tf::NestedList<Model>::Known(std::move(kept));
}

}  // namespace

std::expected<EncodedAdapterLists, PlanError> encodeListElement(const lparResourceModel& plan,
                                                                std::string_view lparEnv,
                                                                std::string_view list,
                                                                std::size_t index) {
  lparResourceModel single = plan;
  keepOnlyElement(single.IOSlots, list == "io_slots", index);
  keepOnlyElement(single.VirtualEthAdapters, list == "virtual_eth_adapters", index);
  keepOnlyElement(single.VirtualFCAdapters, list == "virtual_fc_adapters", index);
  keepOnlyElement(single.VirtualSCSIAdapters, list == "virtual_scsi_adapters", index);
  keepOnlyElement(single.VirtualSerialAdapters, list == "virtual_serial_adapters", index);
  if (list == "vnic_adapters") {
    keepOnlyElement(single.VnicAdapters, true, index);
  } else {
    single.VnicAdapters = tf::NestedList<vnicAdapterModel>::Null();
  }
  return encodeAdapterLists(single, lparEnv);
}

std::expected<std::string, PlanError> encodeSriovEthLogicalPorts(const lparResourceModel& plan) {
  return encodeEach(plan.SriovEthLogicalPorts, attributePath("sriov_eth_logical_ports"), ",",
                    ethPort);
}

std::expected<std::string, PlanError> encodeSriovRoceLogicalPorts(const lparResourceModel& plan) {
  return encodeEach(plan.SriovRoceLogicalPorts, attributePath("sriov_roce_logical_ports"), ",",
                    rocePort);
}

}  // namespace vantrel::resource

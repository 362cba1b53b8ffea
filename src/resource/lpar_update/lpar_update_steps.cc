/*
 * Carries out the console steps of an LPAR update: removing and adding list elements in the
 * profile and, when context.dynamic is set, in the running partition; changing running memory and
 * processors; choosing virtual slots; and removing VIOS server adapters recorded as pending. Each
 * console change whose outcome is reported as unknown is checked by a fresh read in
 * confirmedByRead. SlotAllocator::Read must run before any add: it loads the profile once and
 * gathers the slots used by the profile, the running partition and the plan. Take and
 * HalfAddedClient then hand out slots from that snapshot across the addListElement calls. For each
 * add, the running change goes first, then the profile entry, then the VIOS server adapter.
 */
#include "resource/lpar_update/lpar_update_steps.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "consoleclient/dlpar/dlpar_adapters.h"
#include "consoleclient/dlpar/dlpar_io_slots.h"
#include "consoleclient/dlpar/dlpar_queries.h"
#include "consoleclient/dlpar/dlpar_resources.h"
#include "consoleclient/lpar/lpar_profiles.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/lpar_changes/attribute_value.h"
#include "consoleclient/lpar_changes/lpar_dlpar.h"
#include "consoleclient/profile_changes/profile_adapters.h"
#include "consoleclient/readers/adapter_list.h"
#include "consoleclient/readers/adapter_parse.h"
#include "consoleclient/readers/scalar_parse.h"
#include "consoleclient/readers/text_util.h"
#include "consoleclient/session/errors.h"
#include "consoleclient/system/managed_systems.h"
#include "consoleclient/vios/vios_adapters.h"
#include "resource/lpar/lpar_schema.h"
#include "resource/lpar_adapters/adapter_specs.h"
#include "resource/lpar_adapters/vios_provisioning.h"
#include "resource/lpar_update/lpar_update_plan.h"

namespace vantrel::resource {
namespace {

// vnic_adapters is left out because its entries give their slot as a slot_num= field instead of a
// leading number.
constexpr std::string_view kVirtualLists[] = {"virtual_eth_adapters", "virtual_fc_adapters",
                                              "virtual_scsi_adapters", "virtual_serial_adapters"};

// Unknown, null or non-integer values give 0.
std::int64_t stepInt(const tf::Value& value) {
  if (!value.IsKnown() || value.IsNull()) return 0;
  return value.AsNumber().ToInt64().value_or(0);
}

std::string stepString(const tf::Value& value) {
  return value.IsKnown() && !value.IsNull() ? value.AsString() : std::string();
}

// The running figure `name`, when the allocation query printed it.
std::optional<double> runningFigure(const console::RunningResources& running,
                                    const std::string& name) {
  // A figure held as neither an integer nor a double counts as not printed.
  const auto found = running.find(name);
  if (found == running.end()) return std::nullopt;
  if (const auto* count = std::get_if<std::int64_t>(&found->second))
    return static_cast<double>(*count);
  if (const auto* units = std::get_if<double>(&found->second)) return *units;
  return std::nullopt;
}

bool withinRunningLimits(const console::RunningResources& running, const std::string& min_name,
                         const std::string& max_name, double target) {
  const auto low = runningFigure(running, min_name);
  const auto high = runningFigure(running, max_name);
  // A bound that was not printed counts as no limit. With min 1 and max 4, target 6 is outside;
  // with no max printed, target 6 is within.
  return (!low || target >= *low) && (!high || target <= *high);
}

// The slot of every adapter string of the profile's list `list`.
std::vector<std::int64_t> profileSlots(const console::AttributeMap& profile,
                                       std::string_view list) {
  std::vector<std::int64_t> slots;
  // For most lists, the slot is the text before the first '/', e.g. "5/..." gives 5. Vnic entries
  // are parsed from the text after "slot_num=", and vnic entries without that field are skipped.
  for (const std::string& entry : console::splitAdapterList(profile.Get(list))) {
    if (list == "vnic_adapters") {
      const std::size_t at = entry.find("slot_num=");
      if (at != std::string::npos) slots.push_back(console::parseInt64(entry.substr(at + 9)));
      continue;
    }
    slots.push_back(console::parseInt64(entry.substr(0, entry.find('/'))));
  }
  return slots;
}

// The dynamic attributes of a new Ethernet adapter.
Result<console::AdapterAttributes> ethDynamicAttributes(const virtualEthAdapterModel& adapter) {
  console::AdapterAttributes attributes;
  attributes["ieee_virtual_eth"] = adapter.IsIEEE.ValueBool() ? "1" : "0";
  attributes["port_vlan_id"] = std::to_string(adapter.PortVlanID.ValueInt64());
  const auto& vlans = adapter.AdditionalVlanIDs.Elements();
  // Returns the error before any console call is made.
  if (vlans.size() > 1) {
    return std::unexpected(Error::New(
        "a virtual Ethernet adapter with more than one additional VLAN cannot be added to a "
        "running partition by this provider yet; add it while the partition is not activated"));
  }
  if (vlans.size() == 1) attributes["addl_vlan_ids"] = std::to_string(vlans[0].ValueInt64());
  // The adapter is made a trunk only for a positive priority.
  if (adapter.TrunkPriority.ValueInt64() > 0) {
    attributes["is_trunk"] = "1";
    attributes["trunk_priority"] = std::to_string(adapter.TrunkPriority.ValueInt64());
  }
  // An empty switch or MAC address is left out of the attributes.
  if (!adapter.VirtualSwitch.ValueString().empty())
    attributes["vswitch"] = adapter.VirtualSwitch.ValueString();
  if (!adapter.MACAddress.ValueString().empty())
    attributes["mac_addr"] = adapter.MACAddress.ValueString();
  return attributes;
}

// The partner partition's ID of a client adapter that names it by ID or by name.
Result<std::int64_t> partnerID(const UpdateContext& context, const tf::Int64& id,
                               const tf::String& name) {
  // A known positive ID is used as is, with no console call; otherwise the partner is looked up by
  // name.
  if (id.IsKnown() && id.ValueInt64() > 0) return id.ValueInt64();
  auto partner = console::GetLPAR(context.client, context.system, name.ValueString());
  if (!partner) return std::unexpected(partner.error());
  return partner->ID;
}

// `index` points into the plan's list. Any list other than Ethernet or SCSI is handled as Fibre
// Channel.
Status addRunningAdapter(const UpdateContext& context, std::string_view list, std::size_t index,
                         std::int64_t slot) {
  const console::Client& client = context.client;
  if (list == "virtual_eth_adapters") {
    auto attributes = ethDynamicAttributes(context.plan.VirtualEthAdapters.Elements()[index]);
    if (!attributes) return std::unexpected(attributes.error());
    return console::DLPARAddVirtualEthAdapterAdvanced(client, context.system, context.lpar_name,
                                                      slot, *attributes);
  }
  if (list == "virtual_scsi_adapters") {
    const virtualSCSIAdapterModel& adapter = context.plan.VirtualSCSIAdapters.Elements()[index];
    auto partner = partnerID(context, adapter.RemoteLparID, adapter.RemoteLparName);
    if (!partner) return std::unexpected(partner.error());
    const std::int64_t remote_slot = adapter.RemoteSlotNumber.ValueInt64();
    if (adapter.ClientOrServer.ValueString() == "server") {
      return console::DLPARAddVirtualSCSIServerAdapter(client, context.system, context.lpar_name,
                                                       slot, *partner, remote_slot);
    }
    return console::DLPARAddVirtualSCSIClientAdapter(client, context.system, context.lpar_name,
                                                     slot, *partner, remote_slot);
  }
  const virtualFCAdapterModel& adapter = context.plan.VirtualFCAdapters.Elements()[index];
  auto partner = partnerID(context, adapter.RemoteLparID, adapter.RemoteLparName);
  if (!partner) return std::unexpected(partner.error());
  const std::int64_t remote_slot = adapter.RemoteSlotNumber.ValueInt64();
  if (adapter.ClientOrServer.ValueString() == "server") {
    return console::DLPARAddVirtualFCServerAdapter(client, context.system, context.lpar_name, slot,
                                                   *partner, remote_slot);
  }
  const auto& wwpns = adapter.WWPNs.Elements();
  // WWPNs are passed only when exactly two are planned; otherwise the call without WWPNs is used.
  if (wwpns.size() == 2) {
    return console::DLPARAddVirtualFCClientAdapterWithWWPN(
        client, context.system, context.lpar_name, slot, *partner, remote_slot,
        wwpns[0].ValueString(), wwpns[1].ValueString());
  }
  return console::DLPARAddVirtualFCClientAdapter(client, context.system, context.lpar_name, slot,
                                                 *partner, remote_slot);
}

// The planned model with the slot of element `index` of `list` set.
lparResourceModel withSlot(lparResourceModel plan, std::string_view list, std::size_t index,
                           std::int64_t slot) {
  // Copies the nested list, sets the slot of one element and stores the list again as known.
  // `plan` is a copy, so the caller's model is not touched. For io_slots, which match no branch,
  // the copy comes back unchanged.
  const auto set = [&](auto& nested) {
    auto elements = nested.Elements();
    elements[index].VirtualSlotNumber = tf::Int64::Known(slot);
    nested = std::remove_reference_t<decltype(nested)>::Known(std::move(elements));
  };
  if (list == "virtual_eth_adapters") set(plan.VirtualEthAdapters);
  if (list == "virtual_fc_adapters") set(plan.VirtualFCAdapters);
  if (list == "virtual_scsi_adapters") set(plan.VirtualSCSIAdapters);
  if (list == "virtual_serial_adapters") set(plan.VirtualSerialAdapters);
  if (list == "vnic_adapters") set(plan.VnicAdapters);
  return plan;
}

std::string listEntry(const EncodedAdapterLists& encoded, std::string_view list) {
  if (list == "io_slots") return encoded.IOSlots;
  if (list == "virtual_eth_adapters") return encoded.VirtualEthAdapters;
  if (list == "virtual_fc_adapters") return encoded.VirtualFCAdapters;
  if (list == "virtual_scsi_adapters") return encoded.VirtualSCSIAdapters;
  if (list == "virtual_serial_adapters") return encoded.VirtualSerialAdapters;
  // Any list not named above falls back to the vnic entry.
  return encoded.VnicAdapters;
}

// Whether the running partition holds virtual slot `slot`.
Result<bool> runningHoldsSlot(const UpdateContext& context, std::int64_t slot) {
  auto used = console::GetLPARUsedVirtualSlots(context.client, context.system, context.lpar_name);
  if (!used) return std::unexpected(used.error());
  return std::ranges::find(*used, slot) != used->end();
}

// Whether the profile's list `list` holds the element whose key (slot, or DRC index for
// io_slots) is `key`.
Result<bool> profileHoldsKey(const UpdateContext& context, std::string_view list,
                             std::string_view key) {
  auto profile = console::GetLPARProfileAttributes(context.client, context.system,
                                                   context.lpar_name, context.profile);
  if (!profile) return std::unexpected(profile.error());
  // io_slots entries are matched case-insensitively on the DRC index before the first '/'.
  if (list == "io_slots") {
    for (const std::string& entry : console::splitAdapterList(profile->Get(list))) {
      if (console::equalsIgnoringCase(entry.substr(0, entry.find('/')), key)) return true;
    }
    return false;
  }
  // Other lists are matched on slot number, with the key parsed back from its decimal text.
  const std::int64_t slot = console::parseInt64(key);
  const std::vector<std::int64_t> slots = profileSlots(*profile, list);
  return std::ranges::find(slots, slot) != slots.end();
}

// An error passes through; only a successful answer is inverted.
Result<bool> negated(Result<bool> held) {
  if (!held) return held;
  return !*held;
}

// Whether the running partition owns the physical slot `drc_index`.
Result<bool> runningOwnsIOSlot(const UpdateContext& context, std::string_view drc_index) {
  auto slots = console::ListIOAdapters(context.client, context.system);
  if (!slots) return std::unexpected(slots.error());
  // The slot counts as owned when its DRC index matches case-insensitively and the console reports
  // this partition as its owner.
  return std::ranges::any_of(*slots, [&](const console::IOAdapterInfo& slot) {
    return console::equalsIgnoringCase(slot.DRCIndex, drc_index) &&
           slot.LPARName == context.lpar_name;
  });
}

// `status`, or success when its outcome is unknown and a fresh read (`done`) shows that the
// change was made. A read that fails leaves the original error.
Status confirmedByRead(Status status, const std::function<Result<bool>()>& done) {
  // Success, and every error other than an unknown outcome, is returned untouched. For example, a
  // removal whose outcome is unknown, followed by a read showing the slot gone, becomes Ok.
  if (status || !Is(status.error(), console::ErrCommandOutcomeUnknown())) return status;
  const Result<bool> made = done();
  // A failed read, or one showing the change was not made, keeps the original error.
  if (made && *made) return Ok();
  return status;
}

}  // namespace

Status removeListElement(const UpdateContext& context, std::string_view list,
                         const tf::Value& element) {
  // The key is the DRC index for io_slots and the slot number as text otherwise. A missing slot
  // number gives "0".
  const std::string key = list == "io_slots"
                              ? stepString(element.Attribute("slot_drc_index"))
                              : std::to_string(stepInt(element.Attribute("virtual_slot_number")));
  const bool dynamic_list = list == "virtual_eth_adapters" || list == "virtual_scsi_adapters" ||
                            list == "virtual_fc_adapters";
  // The running partition is changed before the profile, so a failed running removal returns
  // before the profile is touched.
  if (context.dynamic && list == "io_slots") {
    if (auto removed = confirmedByRead(
            console::DLPARRemoveIOSlot(context.client, context.system, context.lpar_name, key),
            [&] { return negated(runningOwnsIOSlot(context, key)); });
        !removed) {
      return removed;
    }
  }
  // Only Ethernet, SCSI and Fibre Channel adapters are removed from a running partition; serial
  // and vnic adapters are removed from the profile only.
  if (context.dynamic && dynamic_list) {
    const std::int64_t slot = stepInt(element.Attribute("virtual_slot_number"));
    if (auto removed = confirmedByRead(removeRunningAdapter(context, list, slot),
                                       [&] { return negated(runningHoldsSlot(context, slot)); });
        !removed) {
      return removed;
    }
  }
  return confirmedByRead(
      console::RemoveProfileListEntry(context.client, context.system, context.lpar_name,
                                      context.profile, list, key),
      [&] { return negated(profileHoldsKey(context, list, key)); });
}

Status removeRunningAdapter(const UpdateContext& context, std::string_view list,
                            std::int64_t slot) {
  // Any list other than Ethernet or SCSI is removed as a Fibre Channel adapter.
  if (list == "virtual_eth_adapters") {
    return console::DLPARRemoveVirtualEthAdapter(context.client, context.system, context.lpar_name,
                                                 slot);
  }
  if (list == "virtual_scsi_adapters") {
    return console::DLPARRemoveVirtualSCSIAdapter(context.client, context.system, context.lpar_name,
                                                  slot);
  }
  return console::DLPARRemoveVirtualFCAdapter(context.client, context.system, context.lpar_name,
                                              slot);
}

Status changeRunningResources(const UpdateContext& context, const tf::Value& prior,
                              std::vector<std::string>& deferred) {
  const tf::Value& plan = context.plan_value;
  const bool procs = attributeChanged(plan, prior, "desired_procs");
  const bool units = attributeChanged(plan, prior, "desired_proc_units");
  const bool sharing = attributeChanged(plan, prior, "sharing_mode");
  const bool weight = attributeChanged(plan, prior, "uncapped_weight");
  const bool memory = attributeChanged(plan, prior, "desired_mem");
  // A new processor mode waits for the next activation, and everything about processors
  // with it.
  const bool mode_changes = attributeChanged(plan, prior, "proc_mode");
  // If only proc_mode changed, this returns Ok without reading anything.
  if (!procs && !units && !sharing && !weight && !memory) return Ok();
  // No error is checked here: a figure the read did not yield counts as not printed.
  const console::RunningResources running =
      console::GetRunningLPARResources(context.client, context.system, context.lpar_name);
  const console::Client& client = context.client;
  const lparResourceModel& p = context.plan;

  const std::string& system = context.system;
  const std::string& lpar = context.lpar_name;
  if (memory && p.DesiredMem.IsKnown()) {
    const std::int64_t target = p.DesiredMem.ValueInt64();
    // A target outside the running minimum and maximum is deferred, recorded as text such as
    // "desired_mem 8192".
    if (withinRunningLimits(running, "min_mem_mb", "max_mem_mb", static_cast<double>(target))) {
      // The allocation read above gives the current size; the Set... operation reads it
      // itself only when that read failed.
      const auto current = runningFigure(running, "curr_mem_mb");
      // The memory change is a difference, e.g. target 8192 with 6144 current adds 2048, and
      // target 4096 removes 2048. Without a current figure, the memory is set directly.
      const auto difference = current ? target - static_cast<std::int64_t>(*current) : 0;
      const Status set =
          !current         ? console::SetLPARMemory(client, system, lpar, target)
          : difference > 0 ? console::DLPARAddMemory(client, system, lpar, difference)
          : difference < 0 ? console::DLPARRemoveMemory(client, system, lpar, -difference)
                           : Ok();
      if (!set) return set;
    } else {
      deferred.push_back(fmt::format("desired_mem {}", p.DesiredMem.ValueInt64()));
    }
  }
  // Memory is handled before this check, so it still changes while the processor mode waits.
  if (mode_changes) {
    if (procs || units || sharing || weight) deferred.push_back("the processor settings");
    return Ok();
  }
  if (procs && p.DesiredProcs.IsKnown()) {
    // Processors are rounded, e.g. 2.6 becomes 3. With 2 current, one processor is added.
    const double target = std::round(p.DesiredProcs.ValueFloat64());
    if (withinRunningLimits(running, "min_procs", "max_procs", target)) {
      const auto current = runningFigure(running, "curr_procs");
      // Unlike memory and units, there is no set-directly fallback, so a missing current count is
      // an error.
      if (!current) {
        return std::unexpected(Error::New(
            fmt::format("the running processors of {} on {} could not be read", lpar, system)));
      }
      const auto difference = static_cast<std::int64_t>(target - *current);
      const Status set =
          difference > 0   ? console::DLPARAddVirtualProcs(client, system, lpar, difference)
          : difference < 0 ? console::DLPARRemoveVirtualProcs(client, system, lpar, -difference)
                           : Ok();
      if (!set) return set;
    } else {
      deferred.push_back(fmt::format("desired_procs {}", target));
    }
  }
  if (units && p.DesiredProcUnits.IsKnown()) {
    const double target = p.DesiredProcUnits.ValueFloat64();
    if (withinRunningLimits(running, "min_proc_units", "max_proc_units", target)) {
      const auto current = runningFigure(running, "curr_proc_units");
      // Two decimals, as the console counts units: a rounding remainder is no change.
      const double difference = current ? std::round((target - *current) * 100) / 100 : 0;
      const Status set =
          !current         ? console::SetLPARProcUnits(client, system, lpar, target)
          : difference > 0 ? console::DLPARAddProcUnits(client, system, lpar, difference)
          : difference < 0 ? console::DLPARRemoveProcUnits(client, system, lpar, -difference)
                           : Ok();
      if (!set) return set;
    } else {
      deferred.push_back(fmt::format("desired_proc_units {}", target));
    }
  }
  if (sharing && p.SharingMode.IsKnown()) {
    // The sharing mode is set without checking any running limit.
    if (auto set = console::DLPARSetSharingMode(client, context.system, context.lpar_name,
                                                p.SharingMode.ValueString());
        !set) {
      return set;
    }
  }
  // The weight is skipped when the planned sharing mode is "cap".
  if (weight && p.UncappedWeight.IsKnown() && p.SharingMode.ValueString() != "cap") {
    if (auto set = console::DLPARSetUncappedWeight(client, context.system, context.lpar_name,
                                                   p.UncappedWeight.ValueInt64());
        !set) {
      return set;
    }
  }
  return Ok();
}

Result<SlotAllocator> SlotAllocator::Read(const UpdateContext& context, const tf::Value& plan) {
  SlotAllocator slots;
  auto profile = console::GetLPARProfileAttributes(context.client, context.system,
                                                   context.lpar_name, context.profile);
  if (!profile) return std::unexpected(profile.error());
  slots.profile_ = std::move(*profile);
  // Every slot named by the profile's virtual and vnic lists counts as used.
  for (const std::string_view list : kVirtualLists) {
    for (const std::int64_t slot : profileSlots(slots.profile_, list)) slots.used_.insert(slot);
  }
  for (const std::int64_t slot : profileSlots(slots.profile_, "vnic_adapters"))
    slots.used_.insert(slot);
  // For an activated partition, running slots are added too; a failed read aborts.
  if (context.activated) {
    auto running =
        console::GetLPARUsedVirtualSlots(context.client, context.system, context.lpar_name);
    if (!running) return std::unexpected(running.error());
    slots.used_.insert(running->begin(), running->end());
  }
  // Planned slots are reserved, and also recorded in planned_ so that HalfAddedClient never claims
  // them.
  for (const std::string_view list :
       {"virtual_eth_adapters", "virtual_fc_adapters", "virtual_scsi_adapters",
        "virtual_serial_adapters", "vnic_adapters"}) {
    const tf::Value& planned = plan.Attribute(list);
    if (!planned.IsKnown() || planned.IsNull()) continue;
    for (const tf::Value& element : planned.Elements()) {
      const tf::Value& slot = element.Attribute("virtual_slot_number");
      if (slot.IsKnown() && !slot.IsNull()) {
        slots.used_.insert(stepInt(slot));
        slots.planned_.insert(stepInt(slot));
      }
    }
  }
  // The limit comes from the plan, or else from the profile. If neither gives it, limit_ keeps its
  // initial value.
  const tf::Value& limit = plan.Attribute("max_virtual_slots");
  if (limit.IsKnown() && !limit.IsNull()) {
    slots.limit_ = stepInt(limit);
  } else if (const std::string* printed = slots.profile_.Find("max_virtual_slots")) {
    slots.limit_ = console::parseInt64(*printed);
  }
  return slots;
}

Result<std::int64_t> SlotAllocator::Take(const tf::Value& given) {
  // A given slot is returned as is, without being checked against or added to used_.
  if (given.IsKnown() && !given.IsNull()) return stepInt(given);
  // Searches from slot 2 up to limit_ - 1 and records the first free slot it finds. For example,
  // with used {2,3,5} and limit 10, the first call gives 4 and the next gives 6. Slots 0 and 1 are
  // never handed out.
  for (std::int64_t slot = 2; slot < limit_; ++slot) {
    if (used_.insert(slot).second) return slot;
  }
  return std::unexpected(
      Error::New(fmt::format("no free virtual slot below max_virtual_slots {}", limit_)));
}

// Checks the profile snapshot taken by Read, not a fresh read.
bool SlotAllocator::ProfileHolds(std::string_view list, std::int64_t slot) const {
  const std::vector<std::int64_t> slots = profileSlots(profile_, list);
  return std::ranges::find(slots, slot) != slots.end();
}

// Finds a client entry already in the profile snapshot that has the same partner and remote slot,
// and is neither planned nor already claimed. Claiming it keeps two planned elements from mapping
// to the same entry.
std::optional<std::int64_t> SlotAllocator::HalfAddedClient(std::string_view list,
                                                           const tf::Value& element) {
  if (list != "virtual_scsi_adapters" && list != "virtual_fc_adapters") return std::nullopt;
  if (stepString(element.Attribute("client_or_server")) == "server") return std::nullopt;
  const std::string partner_name = stepString(element.Attribute("remote_lpar_name"));
  const std::int64_t partner_id = stepInt(element.Attribute("remote_lpar_id"));
  const std::int64_t partner_slot = stepInt(element.Attribute("remote_slot_number"));
  for (const std::string& entry : console::splitAdapterList(profile_.Get(list))) {
    std::int64_t slot = 0;
    std::string role;
    std::string name;
    std::int64_t id = 0;
    std::int64_t remote_slot = 0;
    if (list == "virtual_scsi_adapters") {
      const console::VirtualSCSIAdapter adapter = console::parseVirtualSCSIAdapterString(entry);
      slot = adapter.SlotNum;
      role = adapter.ClientOrServer;
      name = adapter.RemoteLPARName;
      id = adapter.RemoteLPARID;
      remote_slot = adapter.RemoteSlotNum;
    } else {
      const console::VirtualFCAdapter adapter = console::parseVirtualFCAdapterString(entry);
      slot = adapter.SlotNum;
      role = adapter.ClientOrServer;
      name = adapter.RemoteLPARName;
      id = adapter.RemoteLPARID;
      remote_slot = adapter.RemoteSlotNum;
    }
    if (role != "client" || planned_.contains(slot) || claimed_.contains(slot)) continue;
    if (remote_slot != partner_slot) continue;
    // The partner is matched by name when the plan names one, otherwise by ID. For example,
    // planned name "vios1" with remote slot 20 matches a client entry at slot 7 naming vios1 and
    // slot 20, and returns 7.
    if (!partner_name.empty() ? name != partner_name : id != partner_id) continue;
    claimed_.insert(slot);
    return slot;
  }
  return std::nullopt;
}

Result<tf::Value> addListElement(const UpdateContext& context, std::string_view list,
                                 std::size_t index, SlotAllocator& slots) {
  // `index` must lie within the plan's list.
  const tf::Value& element = context.plan_value.Attribute(list).Elements()[index];
  const std::string env = context.plan.LPAREnv.ValueString();
  // io_slots have no virtual slot, so the DRC index is their key.
  if (list == "io_slots") {
    auto encoded = encodeListElement(context.plan, env, list, index);
    if (!encoded) return std::unexpected(Error::New(encoded.error().detail));
    auto entry = console::attributeListValue("io_slots", encoded->IOSlots);
    if (!entry) return std::unexpected(entry.error());
    const std::string drc = stepString(element.Attribute("slot_drc_index"));
    // The running partition is changed before the profile entry is written.
    if (context.dynamic) {
      if (auto added = confirmedByRead(
              console::DLPARAddIOSlot(context.client, context.system, context.lpar_name, drc),
              [&] { return runningOwnsIOSlot(context, drc); });
          !added) {
        return std::unexpected(added.error());
      }
    }
    if (auto added = confirmedByRead(
            console::AddProfileListEntry(context.client, context.system, context.lpar_name,
                                         context.profile, list, *entry),
            [&] { return profileHoldsKey(context, list, drc); });
        !added) {
      return std::unexpected(added.error());
    }
    return element;
  }

  const tf::Value& given_slot = element.Attribute("virtual_slot_number");
  const bool slot_given = given_slot.IsKnown() && !given_slot.IsNull();
  // HalfAddedClient is consulted only when the plan gives no slot.
  const std::optional<std::int64_t> earlier =
      slot_given ? std::nullopt : slots.HalfAddedClient(list, element);
  auto slot = earlier ? Result<std::int64_t>(*earlier) : slots.Take(given_slot);
  if (!slot) return std::unexpected(slot.error());
  const lparResourceModel planned = withSlot(context.plan, list, index, *slot);
  auto encoded = encodeListElement(planned, env, list, index);
  if (!encoded) return std::unexpected(Error::New(encoded.error().detail));

  // A client adapter whose profile entry an earlier update wrote before its VIOS step
  // failed: only that step is left.
  const bool half_added = earlier.has_value() || (slot_given && slots.ProfileHolds(list, *slot));
  // A half-added adapter skips the running and profile adds, and goes straight to the VIOS step.
  if (!half_added) {
    const bool dynamic_list = list == "virtual_eth_adapters" || list == "virtual_scsi_adapters" ||
                              list == "virtual_fc_adapters";
    if (context.dynamic && dynamic_list) {
      if (auto added = confirmedByRead(addRunningAdapter(context, list, index, *slot),
                                       [&] { return runningHoldsSlot(context, *slot); });
          !added) {
        return std::unexpected(added.error());
      }
    }
    if (auto added = confirmedByRead(
            console::AddProfileListEntry(context.client, context.system, context.lpar_name,
                                         context.profile, list, listEntry(*encoded, list)),
            [&] { return profileHoldsKey(context, list, std::to_string(*slot)); });
        !added) {
      return std::unexpected(added.error());
    }
  }
  // A failure here is wrapped with the list and slot, because the client adapter is already in
  // place.
  if (!encoded->fcVIOS.empty() || !encoded->scsiVIOS.empty()) {
    if (auto provisioned =
            addVIOSServerAdapters(context.client, context.vios_locks, context.system,
                                  context.lpar_id, encoded->fcVIOS, encoded->scsiVIOS);
        !provisioned) {
      return std::unexpected(Error::Wrap(
          fmt::format("{} slot {} was added, but its VIOS server adapter was not; the next "
                      "apply adds the server adapter",
                      list, *slot),
          provisioned.error()));
    }
  }
  // The element is returned with its slot filled in, for the caller to record.
  tf::Value::NamedValues values = element.Entries();
  values.insert_or_assign("virtual_slot_number", tf::Value::Int64(*slot));
  return tf::Value::Object(std::move(values));
}

// Only client SCSI and Fibre Channel adapters have a server adapter. The VIOS is named by remote
// name, or else by a positive remote ID as text. Without either, or with a remote slot of 0 or
// less, there is no reference.
std::optional<ServerAdapterRef> serverAdapterOf(std::string_view list, const tf::Value& element) {
  if (list != "virtual_scsi_adapters" && list != "virtual_fc_adapters") return std::nullopt;
  if (stepString(element.Attribute("client_or_server")) == "server") return std::nullopt;
  ServerAdapterRef ref;
  ref.kind = list == "virtual_scsi_adapters" ? "scsi" : "fc";
  ref.vios = stepString(element.Attribute("remote_lpar_name"));
  if (ref.vios.empty()) {
    const std::int64_t id = stepInt(element.Attribute("remote_lpar_id"));
    if (id <= 0) return std::nullopt;
    ref.vios = std::to_string(id);
  }
  ref.server_slot = stepInt(element.Attribute("remote_slot_number"));
  ref.client_slot = stepInt(element.Attribute("virtual_slot_number"));
  if (ref.server_slot <= 0) return std::nullopt;
  return ref;
}

// Returns the entries that remain pending after this attempt.
std::vector<std::string> removeServerAdapters(const UpdateContext& context,
                                              const std::vector<std::string>& pending) {
  std::vector<std::string> kept;
  if (pending.empty()) return kept;
  std::optional<std::set<std::int64_t>> running_slots;
  if (context.activated) {
    auto used = console::GetLPARUsedVirtualSlots(context.client, context.system, context.lpar_name);
    // If the running slots cannot be read, everything stays pending and nothing is removed.
    if (!used) return pending;
    running_slots = std::set<std::int64_t>(used->begin(), used->end());
  }
  std::vector<ServerAdapterRef> removable;
  for (const std::string& entry : pending) {
    const auto ref = parsePendingRemoval(entry);
    if (!ref) continue;  // not ours to read; dropping it is the only way forward
    // While the client slot is still in the running partition, its server adapter is kept pending.
    if (running_slots && running_slots->contains(ref->client_slot)) {
      kept.push_back(entry);
      continue;
    }
    removable.push_back(*ref);
  }
  // Adapters that removeIdleServerAdapters hands back are formatted again and stay pending.
  for (const ServerAdapterRef& ref :
       removeIdleServerAdapters(context.client, context.vios_locks, context.system, removable)) {
    kept.push_back(formatPendingRemoval(ref));
  }
  return kept;
}

}  // namespace vantrel::resource

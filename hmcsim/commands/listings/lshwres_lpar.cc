/*
 * Builds the partition-level listings of lshwres: virtual adapters by subtype, a per-partition
 * slot summary, and processors and memory as each partition holds them. Both public entry points
 * first run Selected, which parses an optional --filter on lpar_names or lpar_ids and asks
 * SelectPartitions for the partitions. They then build records partition by partition and hand
 * them to PrintListing. The names -F accepts come from a record built on default objects that are
 * set up to include every optional attribute, so a listing that lacks such an attribute still
 * accepts its name. Records are ordered lists, so the order of the pushes is the order of the
 * output.
 */
#include "hmcsim/commands/listings/lshwres_lpar.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/partition_filter.h"
#include "hmcsim/commands/partition_records.h"
#include "hmcsim/console/record_format.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// The subtypes served per partition. virtualopti is among them but yields no records; -F gets only
// the common names for it.
constexpr std::array<std::string_view, 7> kSubtypes = {"eth",  "fc",          "scsi", "serial",
                                                       "vnic", "virtualopti", "slot"};

std::string LshwresLparFlag(bool value) { return value ? "1" : "0"; }

// An unset id prints "any", e.g. a server adapter with no remote_lpar_id set.
std::string LshwresLparIdOrAny(const std::optional<int>& id) {
  return id ? std::to_string(*id) : std::string("any");
}

// Adapters of a partition that is not active are listed, but not in use.
std::string AdapterState(const Partition& partition) {
  return LshwresLparFlag(partition.IsActive());
}

// Every partition-level record begins with these two attributes, name before id.
Record Owner(const Partition& partition) {
  return {{"lpar_name", partition.name}, {"lpar_id", std::to_string(partition.id)}};
}

// trunk_priority is printed only for trunk adapters.
Record EthernetRecord(const Partition& partition, const VirtualEthernet& adapter) {
  Record record = Owner(partition);
  record.push_back({"slot_num", std::to_string(adapter.slot)});
  record.push_back({"state", AdapterState(partition)});
  record.push_back({"is_required", LshwresLparFlag(adapter.required)});
  // A trunk adapter is one with a positive trunk_priority. A priority of 0 gives is_trunk=0 and no
  // trunk_priority attribute at all.
  record.push_back({"is_trunk", LshwresLparFlag(adapter.trunk_priority > 0)});
  if (adapter.trunk_priority > 0) {
    record.push_back({"trunk_priority", std::to_string(adapter.trunk_priority)});
  }
  // addl_vlan_ids is joined without a "none" fallback, so an adapter with no extra VLANs prints an
  // empty value.
  const Record rest = {
      {"ieee_virtual_eth", LshwresLparFlag(adapter.ieee)},
      {"port_vlan_id", std::to_string(adapter.port_vlan_id)},
      {"vswitch", adapter.vswitch},
      {"addl_vlan_ids", fmt::format("{}", fmt::join(adapter.addl_vlan_ids, ","))},
      {"mac_addr", adapter.mac_addr},
      {"allowed_os_mac_addrs", "all"},
      {"qos_priority", "none"},
  };
  record.insert(record.end(), rest.begin(), rest.end());
  return record;
}

// A server adapter open to any client prints "any" and an empty name.
Record ScsiRecord(const Partition& partition, const VirtualStorageAdapter& adapter) {
  // Has the same attributes as FibreChannelRecord apart from wwpns, but here state comes before
  // adapter_type, and there it comes after. That order is what prints.
  Record record = Owner(partition);
  const Record rest = {
      {"slot_num", std::to_string(adapter.slot)},
      {"state", AdapterState(partition)},
      {"is_required", LshwresLparFlag(adapter.required)},
      {"adapter_type", adapter.adapter_type},
      {"remote_lpar_id", LshwresLparIdOrAny(adapter.remote_lpar_id)},
      {"remote_lpar_name", adapter.remote_lpar_name},
      {"remote_slot_num", LshwresLparIdOrAny(adapter.remote_slot)},
  };
  record.insert(record.end(), rest.begin(), rest.end());
  return record;
}

// Only client adapters carry WWPNs.
Record FibreChannelRecord(const Partition& partition, const VirtualStorageAdapter& adapter) {
  Record record = Owner(partition);
  const Record rest = {
      {"slot_num", std::to_string(adapter.slot)},
      {"adapter_type", adapter.adapter_type},
      {"state", AdapterState(partition)},
      {"is_required", LshwresLparFlag(adapter.required)},
      {"remote_lpar_id", LshwresLparIdOrAny(adapter.remote_lpar_id)},
      {"remote_lpar_name", adapter.remote_lpar_name},
      {"remote_slot_num", LshwresLparIdOrAny(adapter.remote_slot)},
  };
  record.insert(record.end(), rest.begin(), rest.end());
  // wwpns comes last, and only when the adapter has any.
  if (!adapter.wwpns.empty()) {
    record.push_back({"wwpns", fmt::format("{}", fmt::join(adapter.wwpns, ","))});
  }
  return record;
}

Record SerialRecord(const Partition& partition, const VirtualSerial& adapter) {
  Record record = Owner(partition);
  // connect_status is always "unavailable", whatever the adapter's settings.
  const Record rest = {
      {"slot_num", std::to_string(adapter.slot)},
      {"state", AdapterState(partition)},
      {"is_required", LshwresLparFlag(adapter.required)},
      {"connect_status", "unavailable"},
      {"adapter_type", adapter.adapter_type},
      {"supports_hmc", LshwresLparFlag(adapter.supports_hmc)},
      {"remote_lpar_id", LshwresLparIdOrAny(adapter.remote_lpar_id)},
      {"remote_lpar_name", adapter.remote_lpar_name},
      {"remote_slot_num", LshwresLparIdOrAny(adapter.remote_slot)},
  };
  record.insert(record.end(), rest.begin(), rest.end());
  return record;
}

Record NicRecord(const Partition& partition, const VirtualNic& adapter) {
  Record record = Owner(partition);
  // Carries no state attribute. Modes, failover, pvid priority and backing devices are fixed
  // values; only the slot, VLAN, MAC address and required flag come from the adapter.
  const Record rest = {
      {"slot_num", std::to_string(adapter.slot)},
      {"desired_mode", "ded"},
      {"curr_mode", "ded"},
      {"auto_priority_failover", "0"},
      {"port_vlan_id", std::to_string(adapter.port_vlan_id)},
      {"pvid_priority", "0"},
      {"allowed_vlan_ids", "all"},
      {"mac_addr", adapter.mac_addr},
      {"allowed_os_mac_addrs", "all"},
      {"is_required", LshwresLparFlag(adapter.required)},
      {"backing_devices", "none"},
  };
  record.insert(record.end(), rest.begin(), rest.end());
  return record;
}

// The partition's slot figures; next_avail_virtual_slot reads "none" when all are taken.
Record LshwresLparSlotRecord(const Partition& partition) {
  Record record = Owner(partition);
  const std::optional<int> next = partition.NextAvailableVirtualSlot();
  // The current and pending maximum both show the one stored max_virtual_slots.
  record.push_back({"curr_max_virtual_slots", std::to_string(partition.max_virtual_slots)});
  record.push_back({"pend_max_virtual_slots", std::to_string(partition.max_virtual_slots)});
  record.push_back({"next_avail_virtual_slot", next ? std::to_string(*next) : "none"});
  return record;
}

// The adapters of one kind, each partition's in slot order.
template <typename Adapter>
void AddRecords(std::vector<Record>& records, const Partition& partition,
                std::vector<Adapter> adapters,
                Record (*make)(const Partition&, const Adapter&)) {
  // adapters is a by-value parameter, so sorting by the slot projection reorders only this local
  // vector, never the partition's own list.
  std::ranges::sort(adapters, {}, &Adapter::slot);
  for (const Adapter& adapter : adapters) records.push_back(make(partition, adapter));
}

// The records of `subtype` for one partition.
void AddSubtypeRecords(std::vector<Record>& records, const Partition& partition,
                       std::string_view subtype) {
  // At most one branch matches. eth through vnic add one record per adapter, slot adds one record
  // per partition, and any other subtype adds nothing.
  const VirtualAdapters& adapters = partition.adapters;
  if (subtype == "eth") AddRecords(records, partition, adapters.eth, &EthernetRecord);
  if (subtype == "fc") AddRecords(records, partition, adapters.fc, &FibreChannelRecord);
  if (subtype == "scsi") AddRecords(records, partition, adapters.scsi, &ScsiRecord);
  if (subtype == "serial") AddRecords(records, partition, adapters.serial, &SerialRecord);
  if (subtype == "vnic") AddRecords(records, partition, adapters.vnic, &NicRecord);
  if (subtype == "slot") records.push_back(LshwresLparSlotRecord(partition));
  // virtualopti (IBM i Virtual OptiConnect) is never configured in this world.
}

// Every attribute -F accepts for `subtype`: the names of the fullest record.
std::vector<std::string> SubtypeAttributeNames(std::string_view subtype) {
  // The field values do not matter, only which optional attributes appear. The trunk priority
  // brings in trunk_priority and the two WWPNs bring in wwpns; scsi and fc both use this client
  // adapter.
  const Partition partition;
  VirtualStorageAdapter client;
  client.wwpns = {"0", "1"};
  VirtualEthernet trunk;
  trunk.trunk_priority = 1;
  if (subtype == "eth") return AttributeNames(EthernetRecord(partition, trunk));
  if (subtype == "fc") return AttributeNames(FibreChannelRecord(partition, client));
  if (subtype == "scsi") return AttributeNames(ScsiRecord(partition, client));
  if (subtype == "serial") return AttributeNames(SerialRecord(partition, VirtualSerial{}));
  if (subtype == "vnic") return AttributeNames(NicRecord(partition, VirtualNic{}));
  if (subtype == "slot") return AttributeNames(LshwresLparSlotRecord(partition));
  // Fallback, reached by virtualopti: the names shared by the adapter records.
  return {"lpar_name", "lpar_id", "slot_num", "state", "is_required"};
}

// Processors as the partition holds them now; one that is not active holds none. Dedicated
// processors have no processing units, weight or pool.
Record LshwresLparProcessorRecord(const Partition& partition) {
  // The curr and pend passes push the same values under two prefixes. For a shared partition the
  // order is shared_proc_pool_id, proc_mode, min/desired/max proc units, min/desired/max procs,
  // sharing_mode and uncap_weight, followed by the run values. An inactive partition prints zero
  // units and procs, e.g. desired_procs 2 gives curr_procs=0, while modes, pool id and uncap
  // weight keep their stored values.
  const bool active = partition.IsActive();
  const ProcessorSettings& p = partition.processors;
  const auto units = [&](double value) { return FormatUnits(active ? value : 0); };
  const auto procs = [&](int value) { return std::to_string(active ? value : 0); };
  Record record = Owner(partition);
  for (const std::string_view prefix : {"curr", "pend"}) {
    const auto name = [&](std::string_view attribute) {
      return fmt::format("{}_{}", prefix, attribute);
    };
    if (!p.Dedicated()) {
      record.push_back({name("shared_proc_pool_id"), std::to_string(p.shared_proc_pool_id)});
    }
    record.push_back({name("proc_mode"), p.proc_mode});
    if (!p.Dedicated()) {
      record.push_back({name("min_proc_units"), units(p.min_proc_units)});
      record.push_back({name("proc_units"), units(p.desired_proc_units)});
      record.push_back({name("max_proc_units"), units(p.max_proc_units)});
    }
    record.push_back({name("min_procs"), procs(p.min_procs)});
    record.push_back({name("procs"), procs(p.desired_procs)});
    record.push_back({name("max_procs"), procs(p.max_procs)});
    record.push_back({name("sharing_mode"), p.sharing_mode});
    if (!p.Dedicated()) record.push_back({name("uncap_weight"), std::to_string(p.uncap_weight)});
  }
  if (!p.Dedicated()) record.push_back({"run_proc_units", units(p.desired_proc_units)});
  record.push_back({"run_procs", procs(p.desired_procs)});
  if (!p.Dedicated()) record.push_back({"run_uncap_weight", std::to_string(p.uncap_weight)});
  return record;
}

// Memory as the partition holds it now. Virtual I/O Servers have no huge pages.
Record LshwresLparMemoryRecord(const Partition& partition) {
  // An inactive partition prints 0 for every size. The run values cover only the minimum and the
  // desired size, not the maximum.
  const bool active = partition.IsActive();
  const MemorySettings& m = partition.memory;
  const auto mb = [&](std::int64_t value) { return std::to_string(active ? value : 0); };
  Record record = Owner(partition);
  const Record sizes = {
      {"curr_min_mem", mb(m.min_mb)}, {"curr_mem", mb(m.desired_mb)},
      {"curr_max_mem", mb(m.max_mb)}, {"pend_min_mem", mb(m.min_mb)},
      {"pend_mem", mb(m.desired_mb)}, {"pend_max_mem", mb(m.max_mb)},
      {"run_min_mem", mb(m.min_mb)},  {"run_mem", mb(m.desired_mb)},
  };
  record.insert(record.end(), sizes.begin(), sizes.end());
  // Every partition whose lpar_env is not exactly vioserver gets seven huge-page attributes, all
  // "0".
  if (partition.lpar_env != "vioserver") {
    for (const char* name :
         {"curr_min_num_huge_pages", "curr_num_huge_pages", "curr_max_num_huge_pages",
          "pend_min_num_huge_pages", "pend_num_huge_pages", "pend_max_num_huge_pages",
          "run_num_huge_pages"}) {
      record.push_back({name, "0"});
    }
  }
  record.push_back({"mem_mode", m.mem_mode});
  record.push_back({"curr_hpt_ratio", m.hpt_ratio});
  return record;
}

// The partitions --filter selects, or the console's error.
std::expected<std::vector<const Partition*>, Outcome> Selected(const ManagedSystem& system,
                                                               const HmcArguments& arguments,
                                                               std::string_view usage) {
  // With no --filter, the default ListFilter goes to SelectPartitions. A filter with other keys,
  // or one that fails to parse, returns ParseListFilter's error, and the callers pass it on
  // unchanged.
  ListFilter filter;
  if (const auto text = arguments.Value("--filter")) {
    auto parsed = ParseListFilter(*text, {"lpar_names", "lpar_ids"}, usage);
    if (!parsed) return std::unexpected(parsed.error());
    filter = std::move(*parsed);
  }
  return SelectPartitions(system, filter);
}

}  // namespace

// Whether this subtype is one that is listed partition by partition.
bool IsPartitionVirtualIoSubtype(std::string_view subtype) {
  return std::ranges::find(kSubtypes, subtype) != kSubtypes.end();
}

// Records come partition by partition, in the order SelectPartitions gives, with each partition's
// adapters in slot order.
Outcome ListPartitionVirtualIo(const ManagedSystem& system, const HmcArguments& arguments,
                               std::string_view subtype, std::string_view usage) {
  const auto partitions = Selected(system, arguments, usage);
  if (!partitions) return partitions.error();
  std::vector<Record> records;
  for (const Partition* partition : *partitions) {
    AddSubtypeRecords(records, *partition, subtype);
  }
  return PrintListing(records, arguments.fields, SubtypeAttributeNames(subtype));
}

Outcome ListPartitionResources(const ManagedSystem& system, const HmcArguments& arguments,
                               std::string_view resource, std::string_view usage) {
  const auto partitions = Selected(system, arguments, usage);
  if (!partitions) return partitions.error();
  // Only proc or mem arrive here from lshwres; anything other than proc builds memory records.
  const auto make = resource == "proc" ? &LshwresLparProcessorRecord : &LshwresLparMemoryRecord;
  std::vector<Record> records;
  for (const Partition* partition : *partitions) records.push_back(make(*partition));
  Partition reference;  // shared processors, huge pages: the fullest record
  // Taking the -F names from the reference record means they do not depend on which partitions
  // were selected, or on whether any were.
  return PrintListing(records, arguments.fields, AttributeNames(make(reference)));
}

}  // namespace vantrel::hmcsim::commands

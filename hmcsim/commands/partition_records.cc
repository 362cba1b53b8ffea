/*
 * Builds the Record rows the console prints for partitions and profiles, as ordered name-value
 * pairs. PartitionRecord and ProfileRecord lay out the fixed attributes and add the ones only some
 * kinds of partition or processor modes have. They render adapters and slots through the
 * per-adapter spec formatters and ListValue. The attribute-name lists that -F accepts come from
 * running the same record builders over a reference partition and an IBM i profile that make every
 * conditional attribute appear, which keeps those lists in step with what is printed.
 */
#include "hmcsim/commands/partition_records.h"

#include <fmt/format.h>

#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/console/translations.h"

namespace vantrel::hmcsim::commands {
namespace {

// Booleans print as the console's 1 and 0.
std::string PartitionRecordsFlag(bool value) { return value ? "1" : "0"; }

// An unset remote partition ID or slot prints as the word any.
std::string PartitionRecordsIdOrAny(const std::optional<int>& id) {
  return id ? std::to_string(*id) : std::string("any");
}

// Numbers are joined by bare commas with no quoting, and an empty list gives an empty field.
std::string JoinNumbers(const std::vector<int>& numbers) {
  return fmt::format("{}", fmt::join(numbers, ","));
}

// slot/ieee/port_vlan/additional_vlans/trunk_priority/required/vswitch/mac/allowed_macs/qos
std::string EthernetSpec(const VirtualEthernet& adapter) {
  // The last two fields are fixed: allowed MACs always read all and QoS always none. Example: slot
  // 2, IEEE on, port VLAN 1, extra VLANs 10 and 20, priority 0, not required, vswitch ETHERNET0,
  // empty MAC gives 2/1/1/10,20/0/0/ETHERNET0//all/none. That comma then makes ListValue quote the
  // element.
  return fmt::format("{}/{}/{}/{}/{}/{}/{}/{}/all/none", adapter.slot,
                     PartitionRecordsFlag(adapter.ieee), adapter.port_vlan_id,
                     JoinNumbers(adapter.addl_vlan_ids), adapter.trunk_priority,
                     PartitionRecordsFlag(adapter.required), adapter.vswitch, adapter.mac_addr);
}

// slot/type/remote_id/remote_name/remote_slot/required
std::string ScsiSpec(const VirtualStorageAdapter& adapter) {
  // remote_lpar_name is printed as stored, even when the remote ID reads any.
  return fmt::format("{}/{}/{}/{}/{}/{}", adapter.slot, adapter.adapter_type,
                     PartitionRecordsIdOrAny(adapter.remote_lpar_id), adapter.remote_lpar_name,
                     PartitionRecordsIdOrAny(adapter.remote_slot),
                     PartitionRecordsFlag(adapter.required));
}

// slot/type/remote_id/remote_name/remote_slot/wwpn1,wwpn2/required
std::string FibreChannelSpec(const VirtualStorageAdapter& adapter) {
  // The WWPNs are joined by commas inside the element, so ListValue quotes the whole element
  // whenever there are two or more.
  return fmt::format("{}/{}/{}/{}/{}/{}/{}", adapter.slot, adapter.adapter_type,
                     PartitionRecordsIdOrAny(adapter.remote_lpar_id), adapter.remote_lpar_name,
                     PartitionRecordsIdOrAny(adapter.remote_slot), fmt::join(adapter.wwpns, ","),
                     PartitionRecordsFlag(adapter.required));
}

// slot/type/supports_hmc/remote_id/remote_name/remote_slot/required
std::string SerialSpec(const VirtualSerial& adapter) {
  return fmt::format("{}/{}/{}/{}/{}/{}/{}", adapter.slot, adapter.adapter_type,
                     PartitionRecordsFlag(adapter.supports_hmc),
                     PartitionRecordsIdOrAny(adapter.remote_lpar_id), adapter.remote_lpar_name,
                     PartitionRecordsIdOrAny(adapter.remote_slot),
                     PartitionRecordsFlag(adapter.required));
}

// Formats each adapter with `spec` in stored order and hands the strings to ListValue, so an empty
// vector prints none and an element holding a comma is quoted.
template <typename Adapter, typename Spec>
std::string AdapterList(const std::vector<Adapter>& adapters, Spec spec) {
  std::vector<std::string> elements;
  elements.reserve(adapters.size());
  for (const Adapter& adapter : adapters) elements.push_back(spec(adapter));
  return ListValue(elements);
}

// In a profile the pool column of a slot reads "none", though it is written empty.
std::string IoSlotList(const std::vector<ProfileIoSlot>& slots) {
  std::vector<std::string> elements;
  for (const ProfileIoSlot& slot : slots) {
    // Example: a required slot with DRC index 21010003 prints 21010003/none/1.
    elements.push_back(
        fmt::format("{}/none/{}", slot.drc_index, PartitionRecordsFlag(slot.required)));
  }
  return ListValue(elements);
}

// vnic_adapters: as created, or the settings the world file gave.
std::string NicSpec(const VirtualNic& adapter) {
  // Stored settings text is used whole, and the adapter's own fields are then ignored.
  if (!adapter.settings.empty()) return adapter.settings;
  std::string spec = fmt::format("slot_num={}:port_vlan_id={}", adapter.slot, adapter.port_vlan_id);
  // Example: slot 3, port VLAN 0, no MAC, required gives slot_num=3:port_vlan_id=0:is_required=1.
  // The colons keep a built element free of commas, so ListValue leaves it unquoted.
  if (!adapter.mac_addr.empty()) spec += ":mac_addr=" + adapter.mac_addr;
  return spec + ":is_required=" + PartitionRecordsFlag(adapter.required);
}

// An unset value prints the word null rather than a flag.
std::string ErrorReporting(const std::optional<bool>& value) {
  return value ? PartitionRecordsFlag(*value) : std::string("null");
}

// The partition every attribute -F accepts appears for.
Partition ReferencePartition() {
  // Giving every printed-once-set name a value makes each of them appear in the record; only the
  // names matter, not the "0" values.
  Partition partition;
  partition.state = "Running";
  for (const std::string_view name : OptionalPartitionSettingNames()) {
    partition.optional_settings.emplace_back(name, "0");
  }
  return partition;
}

}  // namespace

const std::vector<std::string_view>& OptionalPartitionSettingNames() {
  // This order is both the print order and the rank the own-settings code inserts by, so changing
  // it moves where stored settings land.
  static const std::vector<std::string_view> kNames = {
      "msp", "vtpm_version", "vtpm_encryption", "os400_restricted_io_mode",
      "hardware_mem_encryption", "migration_disabled", "secure_boot", "kvm_capable",
      "description"};
  return kNames;
}

std::string ListValue(const std::vector<std::string>& elements) {
  // Example: elements 1/a and 2/b,c print as 1/a,"2/b,c"; the quotes let a reader tell the inner
  // comma from the separator.
  if (elements.empty()) return "none";
  std::vector<std::string> printed;
  printed.reserve(elements.size());
  for (const std::string& element : elements) {
    printed.push_back(element.find(',') == std::string::npos ? element : "\"" + element + "\"");
  }
  return fmt::format("{}", fmt::join(printed, ","));
}

Record PartitionRecord(const Partition& partition, Language language) {
  // `active` drives several values below: a partition that is not active shows resource_config 0,
  // OS version Unknown, rmc_state inactive and compat mode default.
  const bool active = partition.IsActive();
  // RMC counts as up only on an active partition whose stored rmc_state is active, so a stored
  // active state on a stopped partition still reads as down.
  const bool rmc_up = active && partition.rmc_state == "active";
  // These attributes print for every partition in this order, mostly copied as stored.
  // shared_proc_pool_util_auth and power_ctrl_lpar_ids are fixed values.
  Record record = {
      {"name", partition.name},
      {"lpar_id", std::to_string(partition.id)},
      {"lpar_env", partition.lpar_env},
      {"state", partition.state},
      {"resource_config", PartitionRecordsFlag(active)},
      {"os_version", LocalizedValue(active ? partition.os_version : "Unknown", language)},
      {"logical_serial_num", partition.logical_serial_num},
      {"default_profile", partition.default_profile},
      {"curr_profile", partition.curr_profile},
      {"work_group_id", partition.work_group_id},
      {"shared_proc_pool_util_auth", "0"},
      {"allow_perf_collection", PartitionRecordsFlag(partition.allow_perf_collection)},
      {"power_ctrl_lpar_ids", "none"},
  };
  // boot_mode sits between power_ctrl_lpar_ids and lpar_keylock and appears only for aixlinux.
  if (partition.lpar_env == "aixlinux") record.push_back({"boot_mode", partition.boot_mode});
  // The console ranks Virtual I/O Servers above their clients by default.
  const int priority =
      partition.lpar_avail_priority.value_or(partition.IsVirtualIoServer() ? 191 : 127);
  const Record rest = {
      {"lpar_keylock", partition.keylock},
      {"auto_start", PartitionRecordsFlag(partition.auto_start)},
      {"redundant_err_path_reporting",
       PartitionRecordsFlag(partition.redundant_err_path_reporting)},
      {"rmc_state", active ? partition.rmc_state : "inactive"},
      {"rmc_ipaddr", partition.rmc_ipaddr},
      // What the console can do through RMC: shut the OS down, change resources dynamically.
      {"rmc_osshutdown_capable", PartitionRecordsFlag(rmc_up)},
      {"dlpar_mem_capable", PartitionRecordsFlag(rmc_up)},
      {"dlpar_proc_capable", PartitionRecordsFlag(rmc_up)},
      {"dlpar_io_capable", PartitionRecordsFlag(rmc_up)},
      {"time_ref", PartitionRecordsFlag(partition.time_ref)},
      {"lpar_avail_priority", std::to_string(priority)},
      {"desired_lpar_proc_compat_mode", partition.desired_lpar_proc_compat_mode},
      {"curr_lpar_proc_compat_mode", active ? partition.curr_lpar_proc_compat_mode : "default"},
      {"suspend_capable", PartitionRecordsFlag(partition.suspend_capable)},
      {"remote_restart_capable", "0"},
      {"simplified_remote_restart_capable",
       PartitionRecordsFlag(partition.simplified_remote_restart_capable)},
      {"sync_curr_profile", PartitionRecordsFlag(partition.sync_curr_profile)},
      {"affinity_group_id", partition.affinity_group_id},
      {"vtpm_enabled", PartitionRecordsFlag(partition.vtpm_enabled)},
  };
  record.insert(record.end(), rest.begin(), rest.end());
  // Printed-once-set settings come last, in their stored order, which the own-settings code keeps
  // as print order.
  for (const auto& [name, value] : partition.optional_settings) record.push_back({name, value});
  return record;
}

std::vector<std::string> PartitionAttributeNames() {
  // The list is taken from a real record, so it cannot drift from PartitionRecord's order.
  return AttributeNames(PartitionRecord(ReferencePartition()));
}

Record ProfileRecord(const Partition& partition, const PartitionProfile& profile) {
  // A Virtual I/O Server profile omits huge pages and memory expansion; every other kind prints
  // them.
  const bool vios = partition.lpar_env == "vioserver";
  const ProcessorSettings& procs = profile.processors;
  const MemorySettings& memory = profile.memory;
  Record record = {
      {"name", profile.name},
      {"lpar_name", partition.name},
      {"lpar_id", std::to_string(partition.id)},
      {"lpar_env", partition.lpar_env},
      {"all_resources", PartitionRecordsFlag(profile.all_resources)},
      {"min_mem", std::to_string(memory.min_mb)},
      {"desired_mem", std::to_string(memory.desired_mb)},
      {"max_mem", std::to_string(memory.max_mb)},
  };
  if (!vios) {
    record.push_back({"min_num_huge_pages", std::to_string(profile.min_num_huge_pages)});
    record.push_back({"desired_num_huge_pages", std::to_string(profile.desired_num_huge_pages)});
    record.push_back({"max_num_huge_pages", std::to_string(profile.max_num_huge_pages)});
  }
  record.push_back({"mem_mode", memory.mem_mode});
  if (!vios) record.push_back({"mem_expansion", "0.0"});
  record.push_back({"hpt_ratio", memory.hpt_ratio});
  // Printed once set: a dedicated-memory profile has no I/O entitled memory of its own.
  if (!profile.desired_io_entitled_mem.empty()) {
    record.push_back({"desired_io_entitled_mem", profile.desired_io_entitled_mem});
  }
  record.push_back({"proc_mode", procs.proc_mode});
  // Dedicated processors leave out the processing-unit triple here and the weight and pool triple
  // below; the processor counts print either way.
  if (!procs.Dedicated()) {
    record.push_back({"min_proc_units", FormatUnits(procs.min_proc_units)});
    record.push_back({"desired_proc_units", FormatUnits(procs.desired_proc_units)});
    record.push_back({"max_proc_units", FormatUnits(procs.max_proc_units)});
  }
  record.push_back({"min_procs", std::to_string(procs.min_procs)});
  record.push_back({"desired_procs", std::to_string(procs.desired_procs)});
  record.push_back({"max_procs", std::to_string(procs.max_procs)});
  record.push_back({"sharing_mode", procs.sharing_mode});
  if (!procs.Dedicated()) {
    record.push_back({"uncap_weight", std::to_string(procs.uncap_weight)});
    record.push_back({"shared_proc_pool_id", std::to_string(procs.shared_proc_pool_id)});
    record.push_back({"shared_proc_pool_name", procs.shared_proc_pool_name});
  }
  const VirtualAdapters& adapters = profile.adapters;
  // The adapter lists follow a fixed order: serial, SCSI, Ethernet, then Fibre Channel, each
  // printing none when empty.
  const Record resources = {
      {"affinity_group_id", profile.affinity_group_id},
      {"io_slots", IoSlotList(profile.io_slots)},
      {"lpar_io_pool_ids", "none"},
      {"max_virtual_slots", std::to_string(profile.max_virtual_slots)},
      {"virtual_serial_adapters", AdapterList(adapters.serial, SerialSpec)},
      {"virtual_scsi_adapters", AdapterList(adapters.scsi, ScsiSpec)},
      {"virtual_eth_adapters", AdapterList(adapters.eth, EthernetSpec)},
      {"virtual_eth_vsi_profiles", "none"},
      {"virtual_fc_adapters", AdapterList(adapters.fc, FibreChannelSpec)},
      {"vtpm_adapters", "none"},
      {"hca_adapters", "none"},
  };
  record.insert(record.end(), resources.begin(), resources.end());
  // IBM i's tagged I/O: where it loads from and where its consoles are.
  if (partition.lpar_env == "os400") {
    // The five tagged slots print only for os400, between hca_adapters and boot_mode.
    const Record tagged = {
        {"load_source_slot", profile.load_source_slot},
        {"alt_restart_device_slot", profile.alt_restart_device_slot},
        {"console_slot", profile.console_slot},
        {"alt_console_slot", profile.alt_console_slot},
        {"op_console_slot", profile.op_console_slot},
    };
    record.insert(record.end(), tagged.begin(), tagged.end());
  }
  // power_ctrl_lpar_ids, work_group_id and bsr_arrays are fixed values whatever the profile holds.
  const Record settings = {
      {"boot_mode", profile.boot_mode},
      {"conn_monitoring", PartitionRecordsFlag(profile.conn_monitoring)},
      {"auto_start", PartitionRecordsFlag(profile.auto_start)},
      {"power_ctrl_lpar_ids", "none"},
      {"work_group_id", "none"},
      {"redundant_err_path_reporting", PartitionRecordsFlag(profile.redundant_err_path_reporting)},
      {"bsr_arrays", "0"},
      {"lpar_proc_compat_mode", profile.lpar_proc_compat_mode},
      {"electronic_err_reporting", ErrorReporting(profile.electronic_err_reporting)},
      {"sriov_eth_logical_ports", ListValue(profile.sriov_eth_logical_ports)},
      {"sriov_roce_logical_ports", ListValue(profile.sriov_roce_logical_ports)},
      {"vnic_adapters", AdapterList(adapters.vnic, NicSpec)},
  };
  record.insert(record.end(), settings.begin(), settings.end());
  return record;
}

std::vector<std::string> ProfileAttributeNames() {
  // An IBM i profile with shared processors prints every attribute a profile can have.
  Partition ibmi = ReferencePartition();
  ibmi.lpar_env = "os400";
  PartitionProfile profile;
  // A non-empty value adds desired_io_entitled_mem, and os400 adds the tagged slots. The
  // shared-processor attributes appear only if a default-built profile's processors are not
  // dedicated.
  profile.desired_io_entitled_mem = "auto";
  return AttributeNames(ProfileRecord(ibmi, profile));
}

}  // namespace vantrel::hmcsim::commands

/*
 * Declares the vantrel_lpar schema by binding each attribute name to a member of its model record,
 * with its kind (Required, Optional, Computed or OptionalComputed), any default, any plan modifier
 * and a description. Each element kind has a builder whose schema is a function-local static,
 * built on its first call and returned by reference afterwards. LPARResourceSchema nests those
 * builders through AddNestedList, so a single ModelSchema decodes and encodes the whole object.
 * The Ethernet and RoCE logical ports share one template of fifteen attributes, and
 * sriovEthLogicalPortAttrTypes exposes the Ethernet port's attribute types as a map.
 */
#include "resource/lpar/lpar_schema.h"

#include <map>
#include <string>

namespace vantrel::resource {
namespace {

using tf::Computed;
using tf::Optional;
using tf::OptionalComputed;
using tf::Required;
using tf::Value;

// The "only valid when" sentences that many descriptions share.
constexpr const char* kAixOs400 = " Only valid when lpar_env is aixlinux or os400.";
// Every rule sentence begins with a space, so that With can append it directly to a description
// ending in a period.
constexpr const char* kOs400 = " Only valid when lpar_env is os400.";
constexpr const char* kAix = " Only valid when lpar_env is aixlinux.";
// Shared by the FC, SCSI and serial slot attributes; the Ethernet slot attribute has its own text
// without the conflict sentence.
constexpr const char* kSlotRule =
    "Virtual slot number. Must not exceed max_virtual_slots or conflict with other virtual "
    "slots. Auto-assigned if not specified.";
// Shared by the FC and SCSI client_or_server attributes, which both default to "client"; the
// serial adapter's attribute is Required and has its own text.
constexpr const char* kClientOrServer =
    "Client or server adapter. server is only valid for vioserver, client is only valid for "
    "aixlinux or os400. Default: client.";

// Concatenates without adding a separator, leaving the rule's leading space to do the spacing:
// With("KVM capable.", kAix) gives "KVM capable. Only valid when lpar_env is aixlinux."
std::string With(const char* text, const char* rule) { return std::string(text) + rule; }

// Each slot must set its DRC index and required flag. An omitted pool ID stays null, which is also
// what an import gives a slot whose profile prints "none" as its pool.
const tf::ModelSchema<ioSlotModel>& IOSlotSchema() {
  using M = ioSlotModel;
  // The static is initialized once, on the first call, and C++ makes that initialization
  // thread-safe. Every later call returns the same object by reference, so LPARResourceSchema can
  // nest it without building it again.
  static const auto schema =
      tf::ModelSchema<M>()
          .Add("slot_drc_index", &M::SlotDRCIndex, Required().Description("Slot DRC index."))
          .Add("slot_io_pool_id", &M::SlotIOPoolID, Optional().Description("Slot I/O pool ID."))
          .Add("required", &M::Required, Required().Description("Whether the slot is required."));
  return schema;
}

// Only is_required must be set. is_ieee, port_vlan_id and trunk_priority are OptionalComputed with
// a Default, so when omitted they plan as false, 1 and 0. The other attributes are plain Optional
// and stay null when omitted, which matches the nulls an import leaves for an empty MAC address or
// missing extra VLANs.
const tf::ModelSchema<virtualEthAdapterModel>& VirtualEthSchema() {
  using M = virtualEthAdapterModel;
  static const auto schema =
      tf::ModelSchema<M>()
          .Add("virtual_slot_number", &M::VirtualSlotNumber,
               Optional().Description("Virtual slot number. Must not exceed max_virtual_slots. "
                                      "Auto-assigned if not specified."))
          .Add("is_ieee", &M::IsIEEE,
               OptionalComputed().Default(Value::Bool(false)).Description(
                   "IEEE 802.1Q compatible. Default: false."))
          .Add("port_vlan_id", &M::PortVlanID,
               OptionalComputed().Default(Value::Int64(1)).Description(
                   "Port VLAN ID (1-4094). Default: 1."))
          .Add("additional_vlan_ids", &M::AdditionalVlanIDs,
               Optional().Description("Additional VLAN IDs (1-4094)."))
          .Add("trunk_priority", &M::TrunkPriority,
               OptionalComputed().Default(Value::Int64(0)).Description(
                   "Trunk priority (0-15). 0 means no trunk adapter. Default: 0."))
          .Add("is_required", &M::IsRequired,
               Required().Description("Whether the adapter is required."))
          .Add("virtual_switch", &M::VirtualSwitch,
               Optional().Description("Name of the virtual switch."))
          .Add("mac_address", &M::MACAddress,
               Optional().Description("MAC address (hex, e.g. fecd537a910b)."))
          .Add("allowed_os_mac_addresses", &M::AllowedOSMACAddresses,
               Optional().Description("Allowed OS MAC addresses: all (default), none, or up to "
                                      "4 MAC addresses separated by spaces."))
          .Add("qos_priority", &M::QoSPriority,
               Optional().Description("QoS priority: none (default) or 0-7."));
  return schema;
}

// client_or_server defaults to "client", and remote_slot_number must be set. remote_lpar_id and
// remote_lpar_name are both Optional, and the rule that one of them is set appears only in their
// descriptions. wwpns is Optional, so a configuration may omit it; the pair the console generates
// is filled in afterwards by applyGeneratedAdapterValues, matched by slot number.
const tf::ModelSchema<virtualFCAdapterModel>& VirtualFCSchema() {
  using M = virtualFCAdapterModel;
  static const auto schema =
      tf::ModelSchema<M>()
          .Add("virtual_slot_number", &M::VirtualSlotNumber, Optional().Description(kSlotRule))
          .Add("client_or_server", &M::ClientOrServer,
               OptionalComputed().Default(Value::String("client")).Description(kClientOrServer))
          .Add("remote_lpar_id", &M::RemoteLparID,
               Optional().Description(
                   "Remote LPAR ID. One of remote_lpar_id or remote_lpar_name must be set."))
          .Add("remote_lpar_name", &M::RemoteLparName,
               Optional().Description(
                   "Remote LPAR name. One of remote_lpar_id or remote_lpar_name must be set."))
          .Add("remote_slot_number", &M::RemoteSlotNumber,
               Required().Description("Virtual slot number on the remote LPAR."))
          .Add("wwpns", &M::WWPNs, Optional().Description("List of exactly two WWPNs."))
          .Add("is_required", &M::IsRequired,
               Required().Description("Whether the adapter is required."))
          .Add("physical_fcs", &M::PhysicalFCs,
               Optional().Description(
                   "Physical FC adapter name on the VIOS to map to this virtual adapter (e.g., "
                   "fcs0). Only valid for client adapters."));
  return schema;
}

// Unlike the FC schema, remote_slot_number is Optional here, since its description requires it
// only for client adapters; there are no WWPN or physical adapter attributes.
const tf::ModelSchema<virtualSCSIAdapterModel>& VirtualSCSISchema() {
  using M = virtualSCSIAdapterModel;
  static const auto schema =
      tf::ModelSchema<M>()
          .Add("virtual_slot_number", &M::VirtualSlotNumber, Optional().Description(kSlotRule))
          .Add("client_or_server", &M::ClientOrServer,
               OptionalComputed().Default(Value::String("client")).Description(kClientOrServer))
          .Add("remote_lpar_id", &M::RemoteLparID,
               Optional().Description("Remote LPAR ID. Required for client adapters (one of "
                                      "remote_lpar_id or remote_lpar_name)."))
          .Add("remote_lpar_name", &M::RemoteLparName,
               Optional().Description("Remote LPAR name. Required for client adapters (one of "
                                      "remote_lpar_id or remote_lpar_name)."))
          .Add("remote_slot_number", &M::RemoteSlotNumber,
               Optional().Description(
                   "Virtual slot number on the remote LPAR. Required for client adapters."))
          .Add("is_required", &M::IsRequired,
               Required().Description("Whether the adapter is required."));
  return schema;
}

// client_or_server is Required with no default, unlike the FC and SCSI adapters. supports_hmc
// defaults to false, and every remote attribute is Optional. An import drops the two server
// adapters in slots 0 and 1, so a configuration that matches the console lists only the other
// serial adapters.
const tf::ModelSchema<virtualSerialAdapterModel>& VirtualSerialSchema() {
  using M = virtualSerialAdapterModel;
  static const auto schema =
      tf::ModelSchema<M>()
          .Add("virtual_slot_number", &M::VirtualSlotNumber, Optional().Description(kSlotRule))
          .Add("client_or_server", &M::ClientOrServer,
               Required().Description("Client or server adapter. Default: client."))
          .Add("supports_hmc", &M::SupportsHMC,
               OptionalComputed().Default(Value::Bool(false)).Description(
                   "Supports HMC connection. Only valid for server adapters. Default: false."))
          .Add("remote_lpar_id", &M::RemoteLparID,
               Optional().Description(
                   "Remote LPAR ID. For client adapters, one of remote_lpar_id or "
                   "remote_lpar_name is required. For server adapters, optional."))
          .Add("remote_lpar_name", &M::RemoteLparName,
               Optional().Description(
                   "Remote LPAR name. For client adapters, one of remote_lpar_id or "
                   "remote_lpar_name is required. For server adapters, optional."))
          .Add("remote_slot_number", &M::RemoteSlotNumber,
               Optional().Description("Virtual slot number on the remote LPAR. Optional."))
          .Add("is_required", &M::IsRequired,
               Required().Description("Whether the adapter is required."));
  return schema;
}

// Apart from the two SR-IOV identifiers, every attribute is plain Optional without a Default. An
// omitted failover_priority or max_capacity therefore stays null in the plan, even though its
// description names a default value.
const tf::ModelSchema<vnicBackingDeviceModel>& BackingDeviceSchema() {
  using M = vnicBackingDeviceModel;
  static const auto schema =
      tf::ModelSchema<M>()
          .Add("vios_lpar_name", &M::ViosLparName,
               Optional().Description(
                   "VIOS LPAR name. One of vios_lpar_name or vios_lpar_id must be set."))
          .Add("vios_lpar_id", &M::ViosLparID,
               Optional().Description(
                   "VIOS LPAR ID. One of vios_lpar_name or vios_lpar_id must be set."))
          .Add("sriov_adapter_id", &M::SriovAdapterID,
               Required().Description("SR-IOV adapter ID."))
          .Add("sriov_physical_port_id", &M::SriovPhysPortID,
               Required().Description("SR-IOV physical port ID."))
          .Add("capacity", &M::Capacity,
               Optional().Description("Capacity as a percentage (up to 2 decimal places)."))
          .Add("failover_priority", &M::FailoverPriority,
               Optional().Description("Failover priority (1-100, 1 is highest). Default: 50."))
          .Add("max_capacity", &M::MaxCapacity,
               Optional().Description(
                   "Maximum capacity as a percentage (up to 2 decimal places). Default: 100."));
  return schema;
}

// Every attribute except the slot number, the MAC address and backing_devices is OptionalComputed
// with a Default, so omitted values plan as 0, 0, "all", "all", true and true, in schema order.
// Here is_required defaults to true, while the other adapter kinds make it Required.
// backing_devices nests BackingDeviceSchema and must be given.
const tf::ModelSchema<vnicAdapterModel>& VnicSchema() {
  using M = vnicAdapterModel;
  static const auto schema =
      tf::ModelSchema<M>()
          .Add("virtual_slot_number", &M::VirtualSlotNumber,
               Optional().Description("Virtual slot number. Auto-assigned if not specified."))
          .Add("port_vlan_id", &M::PortVlanID,
               OptionalComputed().Default(Value::Int64(0)).Description(
                   "Port VLAN ID, or 0 to disable VLAN tag insertion. Default: 0."))
          .Add("pvid_priority", &M::PvidPriority,
               OptionalComputed().Default(Value::Int64(0)).Description(
                   "PVID priority (0-7). Default: 0."))
          .Add("allowed_vlan_ids", &M::AllowedVlanIDs,
               OptionalComputed().Default(Value::String("all")).Description(
                   "Allowed VLAN IDs: all (default), none, or comma-separated list of VLAN IDs."))
          .Add("mac_addr", &M::MACAddr,
               Optional().Description(
                   "MAC address (12 hex characters). Auto-generated if not specified."))
          .Add("allowed_os_mac_addrs", &M::AllowedOSMACAddrs,
               OptionalComputed().Default(Value::String("all")).Description(
                   "Allowed OS MAC addresses: all (default), none, or comma-separated list of "
                   "MAC addresses."))
          .Add("is_required", &M::IsRequired,
               OptionalComputed().Default(Value::Bool(true)).Description(
                   "Whether the adapter is required. Default: true."))
          .Add("auto_priority_failover", &M::AutoPriorityFailover,
               OptionalComputed().Default(Value::Bool(true)).Description(
                   "Automatic priority failover. Default: true."))
          .AddNestedList("backing_devices", &M::BackingDevices, BackingDeviceSchema(),
                         Required().Description("List of SR-IOV backing devices."));
  return schema;
}

// The fifteen attributes that Ethernet and RoCE logical ports share; `granularity` names the
// system attribute that capacity must be a multiple of.
template <typename M>
tf::ModelSchema<M> LogicalPortSchema(const char* granularity) {
  return tf::ModelSchema<M>()
      .Add("adapter_id", &M::AdapterID, Required().Description("SR-IOV adapter ID."))
      .Add("phys_port_id", &M::PhysPortID, Required().Description("Physical port ID."))
      .Add("allowed_os_mac_addrs", &M::AllowedOSMACAddrs,
           OptionalComputed().Default(Value::String("all")).Description(
               "Allowed OS MAC addresses: all (default), none, or comma-separated list of MAC "
               "addresses (12 hex characters each)."))
      .Add("allowed_priorities", &M::AllowedPriorities,
           OptionalComputed().Default(Value::String("none")).Description(
               "Allowed priorities: all, none (default), or comma-separated list of integers "
               "0-7."))
      .Add("allowed_vlan_ids", &M::AllowedVlanIDs,
           OptionalComputed().Default(Value::String("all")).Description(
               "Allowed VLAN IDs: all (default), none, or comma-separated list of VLAN IDs."))
      .Add("capacity", &M::Capacity,
           Optional().Description(
               std::string("Capacity as a percentage with up to 2 decimal places. Must be a "
                           "multiple of ") +
               granularity + "."))
      .Add("max_capacity", &M::MaxCapacity,
           Optional().Description("Maximum capacity as a percentage with up to 2 decimal "
                                  "places. Minimum is capacity. Default: 100."))
      .Add("config_id", &M::ConfigID,
           Optional().Description("Configuration ID. Auto-assigned if not specified."))
      .Add("diag_mode", &M::DiagMode,
           OptionalComputed().Default(Value::Bool(false)).Description(
               "Diagnostics mode. Warning: if enabled, no other logical port may be attached to "
               "the physical port. Default: false."))
      .Add("huge_dma_window_mode", &M::HugeDMAWindowMode,
           OptionalComputed().Default(Value::Bool(false)).Description(
               "Huge DMA window mode. Default: false."))
      .Add("logical_port_id", &M::LogicalPortID,
           Optional().Description(
               "DRC index of an SR-IOV logical port. Auto-assigned if not specified."))
      .Add("mac_addr", &M::MACAddr,
           Optional().Description(
               "MAC address (12 hex characters). Auto-generated if not specified."))
      .Add("port_vlan_id", &M::PortVlanID,
           OptionalComputed().Default(Value::Int64(0)).Description(
               "Port VLAN ID, or 0 to disable VLAN tag insertion for untagged frames. "
               "Default: 0."))
      .Add("promisc_mode", &M::PromiscMode,
           OptionalComputed().Default(Value::Bool(false)).Description(
               "Promiscuous mode. Default: false."))
      .Add("pvid_priority", &M::PvidPriority,
           OptionalComputed().Default(Value::Int64(0)).Description(
               "PVID priority (0-7). Default: 0."));
}

// Chains the five migration and backup attributes onto the shared fifteen, giving twenty in the
// order of sriovEthLogicalPortModel's members. migratable defaults to false and backup_device_type
// to "vnic". backup_device_slot_num, backup_vnic_backing_device and backup_veth_vnetwork have no
// Default and stay null when omitted.
const tf::ModelSchema<sriovEthLogicalPortModel>& SriovEthSchema() {
  using M = sriovEthLogicalPortModel;
  static const auto schema =
      LogicalPortSchema<M>("min_eth_capacity_granularity")
          .Add("migratable", &M::Migratable,
               OptionalComputed().Default(Value::Bool(false)).Description(
                   "Whether this logical port can be migrated. Default: false."))
          .Add("backup_device_type", &M::BackupDeviceType,
               OptionalComputed().Default(Value::String("vnic")).Description(
                   "Backup device type for a migratable logical port: vnic (default) or veth."))
          .Add("backup_device_slot_num", &M::BackupDeviceSlotNum,
               Optional().Description(
                   "Backup device virtual slot number. Defaults to next available."))
          .Add("backup_vnic_backing_device", &M::BackupVnicBackingDevice,
               Optional().Description(
                   "Backup vNIC backing device. Format: "
                   "sriov/vios-name/vios-id/adapter-id/port-id/[capacity][/[/[max-capacity]]]."))
          .Add("backup_veth_vnetwork", &M::BackupVethVnetwork,
               Optional().Description(
                   "Backup virtual ethernet network name. Required when backup_device_type is "
                   "veth."));
  return schema;
}

// Adds nothing to the template, so the RoCE port has exactly the fifteen shared attributes. It
// differs from the Ethernet port only in the granularity its capacity description names.
const tf::ModelSchema<sriovRoceLogicalPortModel>& SriovRoceSchema() {
  static const auto schema =
      LogicalPortSchema<sriovRoceLogicalPortModel>("min_roce_capacity_granularity");
  return schema;
}

}  // namespace

// id and lpar_id use UseStateForUnknown, so a plan that would leave them unknown keeps the prior
// state's value instead; that is why a rename needs ModifyPlan to promise the new id. system_name
// is RequiresReplace, so changing it plans a new partition, which ModifyPlan treats as a
// replacement. name is not, so a rename is an update in place.
const tf::ModelSchema<lparResourceModel>& LPARResourceSchema() {
  using M = lparResourceModel;
  // The aliases mem, procs, vcpus, min_vcpus and max_vcpus are plain Optional next to their
  // canonical attributes, and an import fills only the canonical ones. Schema defaults such as
  // min_mem 2048, proc_mode "shared", shared_proc_pool_id 0, auto_start false and
  // shutdown_on_destroy true appear in the plan when omitted. Defaults named only in descriptions,
  // such as max_mem at 1.5 times desired memory or max_procs at twice desired_procs, do not.
  static const auto schema =
      tf::ModelSchema<M>()
          .Description("Manages an LPAR (Logical Partition) on a managed system.")
          .Version(0)
          .Add("id", &M::ID,
               Computed()
                   .Description("Resource identifier in the format system_name/lpar_name.")
                   .UseStateForUnknown())
          .Add("system_name", &M::SystemName,
               Required().Description("Name of the managed system.").RequiresReplace())
          .Add("name", &M::Name, Required().Description("Name of the LPAR."))
          .Add("profile_name", &M::ProfileName,
               OptionalComputed().Default(Value::String("default_profile")).Description(
                   "Profile name. Default: default_profile."))
          .Add("lpar_env", &M::LPAREnv,
               OptionalComputed().Default(Value::String("aixlinux")).Description(
                   "LPAR environment: aixlinux (default), vioserver, or os400."))
          .Add("mem", &M::Mem,
               Optional().Description("Desired memory in MB. Alias for desired_mem."))
          .Add("min_mem", &M::MinMem,
               OptionalComputed().Default(Value::Int64(2048)).Description(
                   "Minimum memory in MB. Default: 2048."))
          .Add("desired_mem", &M::DesiredMem, Optional().Description("Desired memory in MB."))
          .Add("max_mem", &M::MaxMem,
               Optional().Description(
                   "Maximum memory in MB. Defaults to 1.5 * desired memory if not specified."))
          .Add("min_procs", &M::MinProcs,
               Optional().Description("Minimum processors. Defaults to 1 when proc_mode is ded, "
                                      "ceil(min_proc_units) when shared."))
          .Add("min_vcpus", &M::MinVcpus, Optional().Description("Alias for min_procs."))
          .Add("desired_procs", &M::DesiredProcs, Optional().Description("Desired processors."))
          .Add("procs", &M::Procs, Optional().Description("Alias for desired_procs."))
          .Add("vcpus", &M::Vcpus, Optional().Description("Alias for desired_procs."))
          .Add("max_procs", &M::MaxProcs,
               Optional().Description("Maximum processors. Defaults to 2 * desired_procs."))
          .Add("max_vcpus", &M::MaxVcpus, Optional().Description("Alias for max_procs."))
          .Add("min_proc_units", &M::MinProcUnits,
               OptionalComputed()
                   .Description(
                       "Minimum processor units (shared). Defaults to 0.1 if not specified.")
                   .UseStateForUnknown())
          .Add("desired_proc_units", &M::DesiredProcUnits,
               Optional().Description("Desired processor units (shared)."))
          .Add("max_proc_units", &M::MaxProcUnits,
               Optional().Description("Maximum processor units (shared)."))
          .Add("proc_mode", &M::ProcMode,
               OptionalComputed().Default(Value::String("shared")).Description(
                   "Processor mode: shared or ded."))
          .Add("sharing_mode", &M::SharingMode,
               Optional().Description(
                   "Sharing mode. When proc_mode is shared: cap or uncap (default). When "
                   "proc_mode is ded: keep_idle_procs (default), share_idle_procs, "
                   "share_idle_procs_active, or share_idle_procs_always."))
          .Add("uncapped_weight", &M::UncappedWeight,
               Optional().Description("Uncapped weight (0-255)."))
          .Add("max_virtual_slots", &M::MaxVirtualSlots,
               OptionalComputed().Default(Value::Int64(10)).Description(
                   "Maximum virtual slots. Default: 10."))
          .Add("auto_start", &M::AutoStart,
               OptionalComputed().Default(Value::Bool(false)).Description(
                   "Auto-start on system boot."))
          .Add("boot_mode", &M::BootMode,
               Optional().Description("Boot mode: norm, dd, ds, of, or sms. Only valid when "
                                      "lpar_env is aixlinux or vioserver."))
          .Add("conn_monitoring", &M::ConnMonitoring,
               Optional().Description("Connection monitoring enabled."))
          .Add("allow_perf_collection", &M::AllowPerfCollection,
               OptionalComputed().Default(Value::Bool(false)).Description(
                   "Allow performance data collection. Default: false."))
          .Add("lpar_avail_priority", &M::LparAvailPriority,
               Optional().Description("LPAR availability priority (0-255)."))
          .Add("msp", &M::Msp,
               Optional().Description("Mover Service Partition. Only valid when lpar_env is "
                                      "vioserver. Defaults to true for vioserver."))
          .Add("time_ref", &M::TimeRef, Optional().Description("Time Reference Partition."))
          .Add("suspend_capable", &M::SuspendCapable,
               Optional().Description(With("Suspend capable.", kAixOs400)))
          .Add("simplified_remote_restart_capable", &M::SimplifiedRemoteRestartCapable,
               Optional().Description(With("Simplified remote restart capable.", kAixOs400)))
          .Add("vtpm_enabled", &M::VtpmEnabled,
               Optional().Description(With("Virtual TPM enabled.", kAixOs400)))
          .Add("vtpm_version", &M::VtpmVersion,
               Optional().Description("Virtual TPM version: 1.2 or 2.0."))
          .Add("vtpm_encryption", &M::VtpmEncryption,
               Optional().Description(
                   "Virtual TPM encryption: none, 2.0/Power10v1, or 2.0/Power10v2. When set to "
                   "none, the attribute is omitted from the HMC command."))
          .Add("os400_restricted_io_mode", &M::OS400RestrictedIOMode,
               Optional().Description(With("IBM i restricted I/O mode.", kOs400)))
          .Add("hardware_mem_encryption", &M::HardwareMemEncryption,
               Optional().Description("Hardware memory encryption."))
          .Add("migration_disabled", &M::MigrationDisabled,
               Optional().Description(With("Migration disabled.", kAixOs400)))
          .Add("secure_boot", &M::SecureBoot,
               Optional().Description(
                   "Secure boot mode (0-9). 0 disables secure boot, 1 enables logging mode, "
                   "other values are OS dependent. Only valid when lpar_env is aixlinux or "
                   "vioserver."))
          .Add("description", &M::Description, Optional().Description("LPAR description."))
          .Add("kvm_capable", &M::KVMCapable, Optional().Description(With("KVM capable.", kAix)))
          .Add("all_resources", &M::AllResources,
               Optional().Description("Assign all resources on the managed system to this "
                                      "LPAR. When set, CPU and memory configuration is not "
                                      "required."))
          .Add("min_num_huge_pages", &M::MinNumHugePages,
               Optional().Description(With("Minimum number of huge pages.", kAix)))
          .Add("desired_num_huge_pages", &M::DesiredNumHugePages,
               Optional().Description(With("Desired number of huge pages.", kAix)))
          .Add("max_num_huge_pages", &M::MaxNumHugePages,
               Optional().Description(With("Maximum number of huge pages.", kAix)))
          .Add("desired_io_entitled_mem", &M::DesiredIOEntitledMem,
               Optional().Description("Desired I/O entitled memory in MB, or auto for automatic "
                                      "I/O entitled memory management mode."))
          .Add("affinity_group_id", &M::AffinityGroupID,
               Optional().Description("Memory and processor affinity group ID. Specify none or "
                                      "a value from 1 to 255."))
          .AddNestedList("io_slots", &M::IOSlots, IOSlotSchema(),
                         Optional().Description("List of I/O slots to assign to the LPAR."))
          .Add("load_source_slot", &M::LoadSourceSlot,
               Optional().Description(With(
                   "Load source slot. DRC index of I/O slot, DRC index of SR-IOV logical port, "
                   "or virtual slot number.",
                   kOs400)))
          .Add("alt_restart_device_slot", &M::AltRestartDeviceSlot,
               Optional().Description(With(
                   "Alternate restart device slot. DRC index of I/O slot, DRC index of SR-IOV "
                   "logical port, or virtual slot number.",
                   kOs400)))
          .Add("console_slot", &M::ConsoleSlot,
               Optional().Description(With(
                   "Console slot. DRC index of I/O slot, DRC index of SR-IOV logical port, "
                   "virtual slot number, or hmc.",
                   kOs400)))
          .Add("alt_console_slot", &M::AltConsoleSlot,
               Optional().Description(With(
                   "Alternate console slot. DRC index of I/O slot, DRC index of SR-IOV logical "
                   "port, virtual slot number, or hmc.",
                   kOs400)))
          .Add("op_console_slot", &M::OpConsoleSlot,
               Optional().Description(With(
                   "Operations console slot. DRC index of I/O slot, DRC index of SR-IOV "
                   "logical port, virtual slot number, or hmc.",
                   kOs400)))
          .AddNestedList("virtual_eth_adapters", &M::VirtualEthAdapters, VirtualEthSchema(),
                         Optional().Description("List of virtual ethernet adapters."))
          .AddNestedList("virtual_fc_adapters", &M::VirtualFCAdapters, VirtualFCSchema(),
                         Optional().Description("List of virtual fibre channel adapters."))
          .AddNestedList("virtual_scsi_adapters", &M::VirtualSCSIAdapters, VirtualSCSISchema(),
                         Optional().Description("List of virtual SCSI adapters."))
          .AddNestedList("virtual_serial_adapters", &M::VirtualSerialAdapters,
                         VirtualSerialSchema(),
                         Optional().Description("List of virtual serial adapters."))
          .AddNestedList("vnic_adapters", &M::VnicAdapters, VnicSchema(),
                         Optional().Description(With("List of virtual NICs.", kAixOs400)))
          .Add("redundant_err_path_reporting", &M::RedundantErrPathReporting,
               Optional().Description("Redundant error path reporting."))
          .Add("electronic_err_reporting", &M::ElectronicErrReporting,
               Optional().Description(With("Electronic error reporting.", kOs400)))
          .Add("lpar_proc_compat_mode", &M::LPARProcCompatMode,
               Optional().Description(
                   "LPAR processor compatibility mode. Possible values for a managed system can "
                   "be queried with lssyscfg -r sys -m SYSTEM -F lpar_proc_compat_modes. "
                   "Allowed values: default, POWER6, POWER6+, POWER6_enhanced, POWER7, POWER8, "
                   "POWER9, POWER9_base, POWER10, POWER11."))
          .AddNestedList("sriov_eth_logical_ports", &M::SriovEthLogicalPorts, SriovEthSchema(),
                         Optional().Description("List of SR-IOV ethernet logical ports."))
          .AddNestedList("sriov_roce_logical_ports", &M::SriovRoceLogicalPorts,
                         SriovRoceSchema(),
                         Optional().Description("List of SR-IOV RoCE (RDMA over Converged "
                                                "Ethernet) logical ports."))
          .Add("shared_proc_pool_id", &M::SharedProcPoolID,
               OptionalComputed().Default(Value::Int64(0)).Description(
                   "Shared processor pool ID. Only valid when proc_mode is shared. Default: 0 "
                   "(DefaultPool)."))
          .Add("shutdown_on_destroy", &M::ShutdownOnDestroy,
               OptionalComputed().Default(Value::Bool(true)).Description(
                   "Automatically shut down the LPAR before destroying. If false and the LPAR is "
                   "running, destroy will fail. Default: true."))
          .Add("lpar_id", &M::LparID,
               OptionalComputed()
                   .Description("Numeric LPAR ID. Optionally set during creation; assigned by "
                                "HMC if not specified.")
                   .UseStateForUnknown())
          .Add("state", &M::State, Computed().Description("Current LPAR state."))
          .Add("os_version", &M::OSVersion, Computed().Description("Operating system version."))
          .Add("rmc_state", &M::RMCState, Computed().Description("RMC state."))
          .Add("rmc_ip_address", &M::RMCIPAddress, Computed().Description("RMC IP address."))
          .Add("logical_serial_number", &M::LogicalSerialNumber,
               Computed().Description("Logical serial number."))
          .Add("default_profile", &M::DefaultProfile,
               Computed().Description("Default activation profile."))
          .Add("current_profile", &M::CurrentProfile,
               Computed().Description("Currently active profile."))
          .Add("partition_type", &M::PartitionType, Computed().Description("Partition type."))
          .Add("keylock_position", &M::KeylockPosition,
               Computed().Description("Keylock position."))
          .Add("memory_mode", &M::MemoryMode, Computed().Description("Memory mode."))
          .Add("environment", &M::Environment, Computed().Description("LPAR environment."))
          .Add("ip_address", &M::IPAddress, Computed().Description("IP address."));
  // The twelve attributes from state to ip_address are Computed only, so a configuration cannot
  // set them. profile_name and lpar_env default to "default_profile" and "aixlinux", while an
  // import takes both from the partition.
  return schema;
}

// Builds a new map on each call from the Ethernet port schema's object type, with one entry per
// attribute name and its tf::Type, twenty in all. emplace would keep the first entry for a
// repeated name, but the names bound in SriovEthSchema are distinct.
std::map<std::string, tf::Type> sriovEthLogicalPortAttrTypes() {
  std::map<std::string, tf::Type> types;
  for (const auto& [name, type] : SriovEthSchema().ObjectType().Attributes())
    types.emplace(name, type);
  return types;
}

}  // namespace vantrel::resource

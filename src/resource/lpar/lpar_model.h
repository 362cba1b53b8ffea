/*
 * Plain records of typed Terraform values, each of which may be null, unknown or known, that the
 * schema decodes plans, configurations and state into and encodes back from. lparResourceModel
 * holds the partition's scalar settings, then nested lists of the element records defined before
 * it, then the values the console reports. The schema binds every field it uses through a member
 * pointer, so renaming or retyping a field means changing its binding too.
 */
#ifndef VANTREL_RESOURCE_LPAR_LPAR_MODEL_H_
#define VANTREL_RESOURCE_LPAR_LPAR_MODEL_H_

// The records into which the framework reads a `vantrel_lpar` plan, configuration or state,
// one per nested list element kind. Fields stand in the schema's order (lpar_schema.cc
// binds each to its attribute).

#include "tfplugin/values/typed.h"
#include "tfplugin/values/typed_nested.h"

namespace vantrel::resource {

// One physical I/O slot of `io_slots`.
struct ioSlotModel {
  tf::String SlotDRCIndex;
  // Null when the slot belongs to no pool; an import turns a printed "none" into null.
  tf::String SlotIOPoolID;
  tf::Bool Required;
};

// One element of `virtual_eth_adapters`.
struct virtualEthAdapterModel {
  tf::Int64 VirtualSlotNumber;
  tf::Bool IsIEEE;
  tf::Int64 PortVlanID;
  // Null rather than an empty list when the adapter has no extra VLANs, which is how an import
  // leaves it.
  tf::List<tf::Int64> AdditionalVlanIDs;
  tf::Int64 TrunkPriority;
  tf::Bool IsRequired;
  tf::String VirtualSwitch;
  tf::String MACAddress;
  tf::String AllowedOSMACAddresses;
  tf::String QoSPriority;
};

// One element of `virtual_fc_adapters`.
struct virtualFCAdapterModel {
  tf::Int64 VirtualSlotNumber;
  tf::String ClientOrServer;
  // A configuration states this or RemoteLparName; an import fills only the name, so this stays
  // null.
  tf::Int64 RemoteLparID;
  tf::String RemoteLparName;
  tf::Int64 RemoteSlotNumber;
  // Two WWPNs; when a configuration gives none, applyGeneratedAdapterValues fills the pair the
  // console generated, matched by slot.
  tf::List<tf::String> WWPNs;
  tf::Bool IsRequired;
  tf::String PhysicalFCs;
};

// One element of `virtual_scsi_adapters`.
struct virtualSCSIAdapterModel {
  tf::Int64 VirtualSlotNumber;
  tf::String ClientOrServer;
  tf::Int64 RemoteLparID;
  tf::String RemoteLparName;
  tf::Int64 RemoteSlotNumber;
  tf::Bool IsRequired;
};

// One element of `virtual_serial_adapters`.
struct virtualSerialAdapterModel {
  tf::Int64 VirtualSlotNumber;
  tf::String ClientOrServer;
  tf::Bool SupportsHMC;
  tf::Int64 RemoteLparID;
  tf::String RemoteLparName;
  tf::Int64 RemoteSlotNumber;
  tf::Bool IsRequired;
};

// One SR-IOV backing device of a vNIC.
struct vnicBackingDeviceModel {
  tf::String ViosLparName;
  tf::Int64 ViosLparID;
  tf::Int64 SriovAdapterID;
  tf::Int64 SriovPhysPortID;
  // Percentages are strings of up to two decimal places, as the schema describes them.
  tf::String Capacity;
  tf::Int64 FailoverPriority;
  tf::String MaxCapacity;
};

// One element of `vnic_adapters`.
struct vnicAdapterModel {
  tf::Int64 VirtualSlotNumber;
  tf::Int64 PortVlanID;
  tf::Int64 PvidPriority;
  tf::String AllowedVlanIDs;
  tf::String MACAddr;
  tf::String AllowedOSMACAddrs;
  tf::Bool IsRequired;
  tf::Bool AutoPriorityFailover;
  tf::NestedList<vnicBackingDeviceModel> BackingDevices;
};

// One element of `sriov_eth_logical_ports`.
struct sriovEthLogicalPortModel {
  tf::Int64 AdapterID;
  tf::Int64 PhysPortID;
  tf::String AllowedOSMACAddrs;
  tf::String AllowedPriorities;
  tf::String AllowedVlanIDs;
  tf::String Capacity;
  tf::String MaxCapacity;
  tf::Int64 ConfigID;
  tf::Bool DiagMode;
  tf::Bool HugeDMAWindowMode;
  tf::String LogicalPortID;
  tf::String MACAddr;
  tf::Int64 PortVlanID;
  tf::Bool PromiscMode;
  tf::Int64 PvidPriority;
  tf::Bool Migratable;
  tf::String BackupDeviceType;
  tf::Int64 BackupDeviceSlotNum;
  tf::String BackupVnicBackingDevice;
  tf::String BackupVethVnetwork;
};

// One element of `sriov_roce_logical_ports`: the Ethernet port without migration.
struct sriovRoceLogicalPortModel {
  // The same fifteen fields, in the same order, as the start of sriovEthLogicalPortModel, because
  // both come from one schema template; the five migration and backup fields are absent.
  tf::Int64 AdapterID;
  tf::Int64 PhysPortID;
  tf::String AllowedOSMACAddrs;
  tf::String AllowedPriorities;
  tf::String AllowedVlanIDs;
  tf::String Capacity;
  tf::String MaxCapacity;
  tf::Int64 ConfigID;
  tf::Bool DiagMode;
  tf::Bool HugeDMAWindowMode;
  tf::String LogicalPortID;
  tf::String MACAddr;
  tf::Int64 PortVlanID;
  tf::Bool PromiscMode;
  tf::Int64 PvidPriority;
};

// One `vantrel_lpar` resource.
struct lparResourceModel {
  // Holds "system_name/lpar_name". The schema keeps the prior value while it is unknown, so a plan
  // that renames the partition has to build the new value from both parts.
  tf::String ID;
  tf::String SystemName;
  tf::String Name;
  tf::String ProfileName;
  tf::String LPAREnv;
  // Alias of DesiredMem; an import fills DesiredMem and leaves this null.
  tf::Int64 Mem;
  tf::Int64 MinMem;
  tf::Int64 DesiredMem;
  tf::Int64 MaxMem;
  tf::Float64 MinProcs;
  // Alias of MinProcs, as MaxVcpus is of MaxProcs; Procs and Vcpus are aliases of DesiredProcs.
  tf::Float64 MinVcpus;
  tf::Float64 DesiredProcs;
  tf::Float64 Procs;
  tf::Float64 Vcpus;
  tf::Float64 MaxProcs;
  tf::Float64 MaxVcpus;
  // Shared mode only; an import leaves it null when the profile prints "null".
  tf::Float64 MinProcUnits;
  tf::Float64 DesiredProcUnits;
  tf::Float64 MaxProcUnits;
  tf::String ProcMode;
  tf::String SharingMode;
  // From 0 to 255; an import of a dedicated partition leaves it null even when the profile prints
  // a weight.
  tf::Int64 UncappedWeight;
  tf::Int64 MaxVirtualSlots;
  tf::Bool AutoStart;
  tf::String BootMode;
  tf::Bool ConnMonitoring;
  tf::Bool AllowPerfCollection;
  tf::Int64 LparAvailPriority;
  tf::Bool Msp;
  tf::Bool TimeRef;
  tf::Bool SuspendCapable;
  tf::Bool SimplifiedRemoteRestartCapable;
  tf::Bool VtpmEnabled;
  tf::String VtpmVersion;
  tf::String VtpmEncryption;
  tf::Bool OS400RestrictedIOMode;
  tf::Bool HardwareMemEncryption;
  tf::Bool MigrationDisabled;
  tf::Int64 SecureBoot;
  tf::String Description;
  tf::Bool KVMCapable;
  tf::Bool AllResources;
  tf::Int64 MinNumHugePages;
  tf::Int64 DesiredNumHugePages;
  tf::Int64 MaxNumHugePages;
  // A string because it may be "auto" as well as a size in MB, as AffinityGroupID may be "none".
  tf::String DesiredIOEntitledMem;
  tf::String AffinityGroupID;
  tf::NestedList<ioSlotModel> IOSlots;
  // These slot fields take a DRC index or a virtual slot number, and the console slots also take
  // "hmc", so they are strings.
  tf::String LoadSourceSlot;
  tf::String AltRestartDeviceSlot;
  tf::String ConsoleSlot;
  tf::String AltConsoleSlot;
  tf::String OpConsoleSlot;
  tf::NestedList<virtualEthAdapterModel> VirtualEthAdapters;
  tf::NestedList<virtualFCAdapterModel> VirtualFCAdapters;
  tf::NestedList<virtualSCSIAdapterModel> VirtualSCSIAdapters;
  tf::NestedList<virtualSerialAdapterModel> VirtualSerialAdapters;
  tf::NestedList<vnicAdapterModel> VnicAdapters;
  tf::Bool RedundantErrPathReporting;
  tf::Bool ElectronicErrReporting;
  tf::String LPARProcCompatMode;
  tf::NestedList<sriovEthLogicalPortModel> SriovEthLogicalPorts;
  tf::NestedList<sriovRoceLogicalPortModel> SriovRoceLogicalPorts;
  // An import sets 0 even for a dedicated partition, matching the schema default.
  tf::Int64 SharedProcPoolID;
  tf::Bool ShutdownOnDestroy;
  tf::Bool AllowLiveRemoval;
  tf::List<tf::String> PendingVIOSRemovals;
  // The console assigns it when a configuration leaves it unset; the schema keeps the prior value
  // while it is unknown.
  tf::Int64 LparID;
  // From here to the end, every field is Computed only in the schema, so a configuration never
  // sets them.
  tf::String State;
  tf::String OSVersion;
  tf::String RMCState;
  tf::String RMCIPAddress;
  tf::String LogicalSerialNumber;
  tf::String DefaultProfile;
  tf::String CurrentProfile;
  tf::String PartitionType;
  tf::String KeylockPosition;
  tf::String MemoryMode;
  tf::String Environment;
  tf::String IPAddress;
};

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_LPAR_MODEL_H_

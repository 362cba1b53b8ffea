#ifndef VANTREL_HMCSIM_PARTITION_H_
#define VANTREL_HMCSIM_PARTITION_H_

// Logical partitions of a managed system: their state, current resources, virtual adapters
// and profiles, as the world holds them. The console's print forms live with the commands.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::hmcsim {

// A virtual Ethernet adapter.
struct VirtualEthernet {
  int slot = 0;
  bool ieee = false;  // IEEE 802.1Q: carries the additional (tagged) VLANs
  int port_vlan_id = 1;
  std::vector<int> addl_vlan_ids;
  int trunk_priority = 0;  // 0: an ordinary adapter; 1-15: a trunk (bridging) adapter
  bool required = false;
  std::string vswitch = "ETHERNET0";
  std::string mac_addr;  // 12 upper-case hex digits; profiles print it only when given
};

// One end of a virtual SCSI or Fibre Channel adapter pair.
struct VirtualStorageAdapter {
  int slot = 0;
  std::string adapter_type = "client";  // client | server
  std::optional<int> remote_lpar_id;    // nullopt: any partition (a server adapter)
  std::string remote_lpar_name;
  std::optional<int> remote_slot;  // nullopt: any slot
  bool required = false;
  std::vector<std::string> wwpns;  // a Fibre Channel client's WWPN pair
};

// A virtual serial adapter; every partition has the two server adapters in slots 0 and 1
// through which the console opens terminals.
struct VirtualSerial {
  int slot = 0;
  std::string adapter_type = "server";
  bool supports_hmc = true;
  std::optional<int> remote_lpar_id;
  std::string remote_lpar_name;
  std::optional<int> remote_slot;
  bool required = true;
};

// A virtual NIC (an SR-IOV logical port behind a virtual slot).
struct VirtualNic {
  int slot = 0;
  int port_vlan_id = 0;
  std::string mac_addr;
  bool required = false;
};

// The virtual adapters of a partition or a profile, by kind.
struct VirtualAdapters {
  std::vector<VirtualEthernet> eth;
  std::vector<VirtualStorageAdapter> scsi;
  std::vector<VirtualStorageAdapter> fc;
  std::vector<VirtualSerial> serial;
  std::vector<VirtualNic> vnic;

  // Every occupied virtual slot number, ascending.
  [[nodiscard]] std::vector<int> UsedSlots() const;
};

// Processors: a profile's minimum, desired and maximum, or a partition's current ones.
struct ProcessorSettings {
  std::string proc_mode = "shared";  // shared | ded
  double min_proc_units = 0.1;       // shared processors only
  double desired_proc_units = 0.5;
  double max_proc_units = 2.0;
  int min_procs = 1;
  int desired_procs = 1;
  int max_procs = 2;
  std::string sharing_mode = "uncap";  // cap | uncap | share_idle_procs | keep_idle_procs ...
  int uncap_weight = 128;
  int shared_proc_pool_id = 0;
  std::string shared_proc_pool_name = "DefaultPool";

  [[nodiscard]] bool Dedicated() const { return proc_mode == "ded"; }
};

// Memory in MB: a profile's minimum, desired and maximum, or a partition's current ones.
struct MemorySettings {
  std::int64_t min_mb = 1024;
  std::int64_t desired_mb = 4096;
  std::int64_t max_mb = 8192;
  std::string mem_mode = "ded";
  std::string hpt_ratio = "1:128";
};

// A physical I/O slot a profile asks for.
struct ProfileIoSlot {
  std::string drc_index;
  bool required = true;
};

// A stored configuration a partition is activated with.
struct PartitionProfile {
  std::string name;
  MemorySettings memory;
  ProcessorSettings processors;
  std::vector<ProfileIoSlot> io_slots;
  int max_virtual_slots = 10;
  VirtualAdapters adapters;
  std::string boot_mode = "norm";
  bool conn_monitoring = false;
  bool auto_start = false;
  std::string lpar_proc_compat_mode = "default";
};

// A logical partition and what it holds right now.
struct Partition {
  std::string name;
  int id = 0;
  std::string lpar_env = "aixlinux";  // aixlinux | vioserver | os400
  std::string state = "Not Activated";
  std::string os_version = "Unknown";
  std::string rmc_state = "inactive";
  std::string rmc_ipaddr;
  std::string default_profile;
  std::string curr_profile;
  std::string logical_serial_num;
  std::string keylock = "norm";
  std::string boot_mode = "norm";
  std::string work_group_id = "none";
  bool sync_curr_profile = false;
  std::string curr_lpar_proc_compat_mode = "POWER9";

  // The resources assigned now; a partition that is not active holds none, whatever these say.
  ProcessorSettings processors;
  MemorySettings memory;
  int max_virtual_slots = 10;
  VirtualAdapters adapters;  // listed whether or not the partition is active

  std::vector<PartitionProfile> profiles;

  // Whether the hypervisor has given the partition its resources (every state but
  // "Not Activated" and "Not Available").
  [[nodiscard]] bool IsActive() const;
  // The lowest virtual slot number from 2 that no adapter occupies, below max_virtual_slots;
  // nullopt when every slot is taken.
  [[nodiscard]] std::optional<int> NextAvailableVirtualSlot() const;
  // The profile of that name, or null.
  [[nodiscard]] const PartitionProfile* FindProfile(std::string_view profile_name) const;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_PARTITION_H_

#ifndef VANTREL_HMCSIM_WORLD_PARTITION_H_
#define VANTREL_HMCSIM_WORLD_PARTITION_H_

// Logical partitions of a managed system: their state, current resources, virtual adapters
// and profiles, as the world holds them. The console's print forms live with the commands.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
  // The colon-separated key=value form it was created with (slot_num=3:port_vlan_id=5:...),
  // which a profile prints back as given; empty for adapters from the world file.
  std::string settings;
};

// The two server adapters in slots 0 and 1 that every partition has unless told otherwise.
[[nodiscard]] std::vector<VirtualSerial> DefaultSerialAdapters();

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

// A device a Virtual I/O Server configured for one of its virtual server adapters.
struct ViosDevice {
  int slot = 0;
  std::string name;         // vhost0, vfchost0 ...
  std::string mapped_port;  // the physical FC port a vfchost is mapped to; empty: none
};

// A physical Fibre Channel port a Virtual I/O Server owns (fcs0 ...).
struct FcPort {
  std::string name;
  std::string loc_code;  // the port's location code, ...-P1-C2-T1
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
  bool all_resources = false;
  int min_num_huge_pages = 0;
  int desired_num_huge_pages = 0;
  int max_num_huge_pages = 0;
  std::string affinity_group_id = "none";
  bool redundant_err_path_reporting = false;
  std::optional<bool> electronic_err_reporting;  // nullopt prints "null"
  std::string desired_io_entitled_mem;  // "auto" or MB; empty: never set, not printed
  std::vector<std::string> sriov_eth_logical_ports;   // as given, colon-separated settings
  std::vector<std::string> sriov_roce_logical_ports;  // as given, colon-separated settings
  // IBM i's tagged I/O: a DRC index, a virtual slot number, "hmc" or "none".
  std::string load_source_slot = "none";
  std::string alt_restart_device_slot = "none";
  std::string console_slot = "none";
  std::string alt_console_slot = "none";
  std::string op_console_slot = "none";
};

// A state a partition reaches on its own once its time (on the steady clock) has come: the end
// of a start or a stop under way.
struct PendingState {
  std::string state;
  std::chrono::steady_clock::time_point due;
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
  std::string desired_lpar_proc_compat_mode = "default";

  // Settings of the partition itself rather than of a profile.
  bool auto_start = false;
  bool allow_perf_collection = false;
  bool redundant_err_path_reporting = false;
  bool time_ref = false;
  std::optional<int> lpar_avail_priority;  // nullopt: the console's default for the lpar_env
  bool suspend_capable = false;
  bool simplified_remote_restart_capable = false;
  std::string affinity_group_id = "none";
  bool vtpm_enabled = false;
  // Settings the console prints only once they are set (msp, secure_boot, description ...),
  // by name, in print order.
  std::vector<std::pair<std::string, std::string>> optional_settings;

  // The resources assigned now; a partition that is not active holds none, whatever these say.
  ProcessorSettings processors;
  MemorySettings memory;
  int max_virtual_slots = 10;
  VirtualAdapters adapters;  // listed whether or not the partition is active

  std::vector<PartitionProfile> profiles;

  // The states still ahead of a start or a stop under way, in order; empty when the
  // partition stays as it is (see partition_states.h).
  std::vector<PendingState> pending_states;

  // A Virtual I/O Server's own view: its physical FC ports and the devices it configured
  // for its server adapters (at boot, or later by cfgdev).
  std::vector<FcPort> fc_ports;
  std::vector<ViosDevice> vios_devices;

  // Whether the hypervisor has given the partition its resources (every state but
  // "Not Activated", "Not Available" and "Migrating - Not Activated").
  [[nodiscard]] bool IsActive() const;
  // The lowest virtual slot number from 2 that no adapter occupies, below max_virtual_slots;
  // nullopt when every slot is taken.
  [[nodiscard]] std::optional<int> NextAvailableVirtualSlot() const;
  // The profile of that name, or null.
  [[nodiscard]] const PartitionProfile* FindProfile(std::string_view profile_name) const;
  [[nodiscard]] bool IsVirtualIoServer() const { return lpar_env == "vioserver"; }
};

// Gives every virtual server adapter of a Virtual I/O Server that has no device yet the
// lowest free one of its kind (vhostN for SCSI, vfchostN for Fibre Channel), in slot order,
// as the server's cfgdev does; devices of adapters that are gone are dropped.
void ConfigureViosDevices(Partition& partition);

// The logical serial number the console derives: the system's serial and the ID in base 36.
[[nodiscard]] std::string LogicalSerial(const std::string& system_serial, int lpar_id);

// The MAC the hypervisor gives a virtual adapter: the system's prefix ("0x8a5e12"), then
// the partition ID and the slot in hexadecimal.
[[nodiscard]] std::string HypervisorMac(const std::string& mac_prefix, int lpar_id, int slot);

// The WWPN pair the hypervisor gives a virtual Fibre Channel client that brings none.
[[nodiscard]] std::vector<std::string> HypervisorWwpns(int lpar_id, int slot);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_WORLD_PARTITION_H_

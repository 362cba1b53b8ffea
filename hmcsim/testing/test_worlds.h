#ifndef VANTREL_HMCSIM_TESTING_TEST_WORLDS_H_
#define VANTREL_HMCSIM_TESTING_TEST_WORLDS_H_

// Worlds for tests: the example file, and small ones with a frozen clock.

#include <fstream>
#include <sstream>
#include <string>

namespace vantrel::hmcsim::testing {

inline std::string ExampleWorldJson() {
  std::ifstream in(HMCSIM_EXAMPLE_WORLD);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One interface, a fixed time and an installed fix: every output is known to the byte.
inline constexpr const char* kFrozenWorldJson = R"json({
  "console": {
    "hostname": "hmc9",
    "domain": "lab.example",
    "interfaces": [{"name": "eth0", "ipaddr": "10.1.2.3", "netmask": "255.255.255.0",
                    "lpar_communication": true}],
    "gateway": "10.1.2.1",
    "nameservers": ["10.1.2.53"],
    "serial_num": "ABC1234",
    "type_model": "7063-CR1",
    "version": {"version": "9", "release": "1", "service_pack": "941",
                "build_level": "2004200914", "base_version": "V9R1",
                "fixes": ["MH01860: Required fix for HMC V9R1 M941 (04-22-2021)"]},
    "clock": {"time_zone": "CEST", "utc_offset_minutes": 120,
              "fixed_time": "2024-05-01T08:03:04Z"},
    "uptime_seconds": 12345.67,
    "idle_seconds": 23456.78
  },
  "managed_systems": []
})json";

// The frozen console with two small systems: sys1 running, with two service processors, a
// service partition, one assigned and one free slot (a description with a comma) and two
// switches; sys2 powered off, with one service processor and without slots.
inline constexpr const char* kSystemsWorldJson = R"json({
  "console": {
    "hostname": "hmc9",
    "serial_num": "ABC1234",
    "type_model": "7063-CR1",
    "version": {"version": "9", "release": "1", "service_pack": "941",
                "build_level": "2004200914", "base_version": "V9R1"},
    "clock": {"time_zone": "CEST", "utc_offset_minutes": 120,
              "fixed_time": "2024-05-01T08:03:04Z"}
  },
  "managed_systems": [
    {"name": "sys1", "type_model": "9009-22A", "serial_num": "78C3200", "ipaddr": "10.1.2.21",
     "ipaddr_secondary": "10.1.2.121", "service_lpar_id": 1, "service_lpar_name": "vios1",
     "capabilities": {"lpar_suspend_capable": 0},
     "processors": {"installed_units": 20, "configurable_units": 16, "available_units": 11.25},
     "memory": {"installed_mb": 262144, "firmware_mb": 8192, "available_mb": 131072},
     "virtual_io": {"mac_prefix": "0x8a5e12"},
     "io_slots": [
       {"drc_index": "21010010", "drc_name": "U78D2.001.WZS0A1B-P1-C2", "bus_id": 16,
        "description": "PCIe3 4-Port 16Gb FC Adapter", "feature_codes": ["EN1E", "EN1F"],
        "lpar_id": 1, "lpar_name": "vios1"},
       {"drc_index": "21010013", "drc_name": "U78D2.001.WZS0A1B-P1-C5", "bus_id": 19,
        "description": "Ethernet, 4-port"}
     ],
     "virtual_switches": [{"name": "ETHERNET0", "vlan_ids": [1, 100]},
                          {"name": "VSW_BACKUP"}]},
    {"name": "sys2", "type_model": "9105-42A", "serial_num": "7812345", "ipaddr": "10.1.2.22",
     "state": "Power Off"}
  ]
})json";

// The frozen console with one system of four partitions, every output known to the byte:
// - vios1 (ID 1), a running Virtual I/O Server serving "db 01" a SCSI and a Fibre Channel
//   adapter, with a trunk Ethernet adapter carrying VLANs 100 and 200 and two physical FC
//   ports (fcs0 with its location code, fcs1 without), no vfchost mapped to them yet;
// - "db 01" (ID 2, a name with a blank), running AIX, owning the physical slot, with the
//   client ends, a VLAN list and a WWPN pair in its profile "db normal";
// - a\b$c`d e (ID 3), a name the shell must pass literally, not activated, no profile;
// - ibmi (ID 4), IBM i with dedicated processors in Open Firmware, every slot below its
//   max_virtual_slots of 4 taken;
// and an empty running system sys2.
inline constexpr const char* kPartitionsWorldJson = R"json({
  "console": {
    "hostname": "hmc9",
    "serial_num": "ABC1234",
    "type_model": "7063-CR1",
    "version": {"version": "9", "release": "1", "service_pack": "941",
                "build_level": "2004200914", "base_version": "V9R1"},
    "clock": {"time_zone": "UTC", "fixed_time": "2024-05-01T08:03:04Z"}
  },
  "managed_systems": [
    {"name": "sys1", "type_model": "9009-22A", "serial_num": "78C3200",
     "service_lpar_id": 1, "service_lpar_name": "vios1",
     "virtual_io": {"mac_prefix": "0x8a5e12"},
     "io_slots": [
       {"drc_index": "21010010", "drc_name": "U78D2.001.WZS0A1B-P1-C2", "lpar_id": 2,
        "lpar_name": "db 01"},
       {"drc_index": "21010013", "drc_name": "U78D2.001.WZS0A1B-P1-C5"}
     ],
     "partitions": [
       {"name": "vios1", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
        "os_version": "VIOS 3.1.4.21", "rmc_ipaddr": "10.1.2.31",
        "fc_ports": [{"name": "fcs0", "loc_code": "U78D2.001.WZS0A1B-P1-C3-T1"}, "fcs1"],
        "profiles": [{"name": "default",
                      "memory": {"min_mb": 2048, "desired_mb": 4096, "max_mb": 8192},
                      "processors": {"min_proc_units": 0.5, "desired_proc_units": 1,
                                     "max_proc_units": 2, "desired_procs": 2},
                      "max_virtual_slots": 200, "conn_monitoring": true,
                      "virtual_adapters": {
                        "eth": [{"slot": 2, "ieee": true, "port_vlan_id": 1,
                                 "addl_vlan_ids": [100, 200], "trunk_priority": 1,
                                 "required": true}],
                        "scsi": [{"slot": 11, "adapter_type": "server",
                                  "remote_lpar_name": "db 01", "remote_slot": 3},
                                 {"slot": 12, "adapter_type": "server"}],
                        "fc": [{"slot": 21, "adapter_type": "server",
                                "remote_lpar_name": "db 01", "remote_slot": 4}]}}]},
       {"name": "db 01", "lpar_id": 2, "state": "Running",
        "os_version": "AIX 7.3 7300-02-01-2345", "rmc_ipaddr": "10.1.2.41",
        "sync_curr_profile": true,
        "profiles": [{"name": "db normal",
                      "memory": {"min_mb": 4096, "desired_mb": 16384, "max_mb": 32768},
                      "processors": {"min_proc_units": 0.2, "desired_proc_units": 1.5,
                                     "max_proc_units": 4, "min_procs": 1,
                                     "desired_procs": 2, "max_procs": 4,
                                     "sharing_mode": "cap", "uncap_weight": 0},
                      "max_virtual_slots": 20, "auto_start": true,
                      "virtual_adapters": {
                        "eth": [{"slot": 2, "ieee": true, "port_vlan_id": 1,
                                 "addl_vlan_ids": [3, 4, 5], "required": true}],
                        "scsi": [{"slot": 3, "remote_lpar_id": 1, "remote_slot": 11,
                                  "required": true}],
                        "fc": [{"slot": 4, "remote_lpar_name": "vios1", "remote_slot": 21,
                                "wwpns": ["c050760431670010", "c050760431670011"],
                                "required": true}]}},
                     {"name": "db small", "max_virtual_slots": 20}]},
       {"name": "a\\b$c`d e", "lpar_id": 3},
       {"name": "ibmi", "lpar_id": 4, "lpar_env": "os400", "state": "Open Firmware",
        "max_virtual_slots": 4,
        "profiles": [{"name": "default", "max_virtual_slots": 4,
                      "memory": {"min_mb": 8192, "desired_mb": 16384, "max_mb": 32768},
                      "processors": {"proc_mode": "ded", "min_procs": 1, "desired_procs": 2,
                                     "max_procs": 4},
                      "virtual_adapters": {"eth": [{"slot": 2, "port_vlan_id": 100}],
                                           "vnic": [{"slot": 3, "port_vlan_id": 300}]}}]}
     ]},
    {"name": "sys2", "type_model": "9105-42A", "serial_num": "7812345"}
  ]
})json";

// The frozen console with a small pool to start partitions from: sys1 has 8192 MB and 2.0
// processing units free, and
// - web (ID 1), not activated, with an RMC address and an Ethernet adapter in slot 2, and the
//   profiles "normal" (1024/4096/8192 MB, 0.1/0.5/2.0 units), "huge" (at least 16384 MB, more
//   than the pool) and "greedy" (more than the pool, but a minimum it has);
// - db (ID 2), running with RMC: 2048/4096/16384 MB, 0.5/1.0/2.0 units;
// - quiet (ID 3), running without an RMC address (no RMC connection);
// - ded (ID 4), running with RMC and one dedicated processor;
// and sys2, powered off, with one partition.
inline constexpr const char* kLifecycleWorldJson = R"json({
  "console": {
    "hostname": "hmc9",
    "serial_num": "ABC1234",
    "type_model": "7063-CR1",
    "version": {"version": "9", "release": "1", "service_pack": "941",
                "build_level": "2004200914", "base_version": "V9R1"},
    "clock": {"time_zone": "UTC", "fixed_time": "2024-05-01T08:03:04Z"}
  },
  "managed_systems": [
    {"name": "sys1", "type_model": "9009-22A", "serial_num": "78C3200",
     "processors": {"installed_units": 8, "available_units": 2},
     "memory": {"installed_mb": 65536, "available_mb": 8192},
     "virtual_io": {"mac_prefix": "0x8a5e12"},
     "io_slots": [{"drc_index": "21010010", "drc_name": "U78D2.001.WZS0A1B-P1-C2",
                   "lpar_id": 1, "lpar_name": "web"}],
     "partitions": [
       {"name": "web", "lpar_id": 1, "rmc_ipaddr": "10.1.2.51",
        "profiles": [
          {"name": "normal", "memory": {"min_mb": 1024, "desired_mb": 4096, "max_mb": 8192},
           "processors": {"min_proc_units": 0.1, "desired_proc_units": 0.5,
                          "max_proc_units": 2},
           "virtual_adapters": {"eth": [{"slot": 2}]}},
          {"name": "huge", "memory": {"min_mb": 16384, "desired_mb": 32768, "max_mb": 65536}},
          {"name": "greedy", "memory": {"min_mb": 1024, "desired_mb": 16384, "max_mb": 32768},
           "processors": {"min_proc_units": 0.5, "desired_proc_units": 4, "max_proc_units": 4,
                          "desired_procs": 4, "max_procs": 4}}]},
       {"name": "db", "lpar_id": 2, "state": "Running", "rmc_ipaddr": "10.1.2.52",
        "os_version": "AIX 7.3 7300-02-01-2345",
        "profiles": [{"name": "normal",
                      "memory": {"min_mb": 2048, "desired_mb": 4096, "max_mb": 16384},
                      "processors": {"min_proc_units": 0.5, "desired_proc_units": 1,
                                     "max_proc_units": 2}}]},
       {"name": "quiet", "lpar_id": 3, "state": "Running", "profiles": [{"name": "normal"}]},
       {"name": "ded", "lpar_id": 4, "state": "Running", "rmc_ipaddr": "10.1.2.54",
        "profiles": [{"name": "normal",
                      "processors": {"proc_mode": "ded", "min_procs": 1, "desired_procs": 1,
                                     "max_procs": 2}}]}
     ]},
    {"name": "sys2", "type_model": "9105-42A", "serial_num": "7812345", "state": "Power Off",
     "partitions": [{"name": "off", "lpar_id": 1, "profiles": [{"name": "normal"}]}]}
  ]
})json";

}  // namespace vantrel::hmcsim::testing

#endif  // VANTREL_HMCSIM_TESTING_TEST_WORLDS_H_

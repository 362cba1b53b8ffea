#ifndef VANTREL_HMCSIM_TEST_WORLDS_H_
#define VANTREL_HMCSIM_TEST_WORLDS_H_

// Worlds for tests: the example file, and a small one with a frozen clock.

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

// The frozen console with two small systems: sys1 running, with a service partition, one
// assigned and one free slot (a description with a comma) and two switches; sys2 powered
// off, without slots.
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
     "service_lpar_id": 1, "service_lpar_name": "vios1", "sys_type": "fsp",
     "rmc_ipaddr": "10.1.2.3", "capabilities": {"lpar_suspend_capable": 0},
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
                          {"name": "VSW_BACKUP", "mode": "VEPA"}]},
    {"name": "sys2", "type_model": "9105-42A", "serial_num": "7812345", "ipaddr": "10.1.2.22",
     "state": "Power Off"}
  ]
})json";

}  // namespace vantrel::hmcsim::testing

#endif  // VANTREL_HMCSIM_TEST_WORLDS_H_

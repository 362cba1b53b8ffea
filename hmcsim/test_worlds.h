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

}  // namespace vantrel::hmcsim::testing

#endif  // VANTREL_HMCSIM_TEST_WORLDS_H_

#ifndef VANTREL_HMCSIM_COMMANDS_DLPAR_DLPAR_TEST_WORLD_H_
#define VANTREL_HMCSIM_COMMANDS_DLPAR_DLPAR_TEST_WORLD_H_

// A world for the tests of dynamic changes and profile changes, and a console over it with
// the readings those tests make through listings.

#include <string>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim::testing {

// sys1 has 16384 MB and 4.0 processing units free (at least 0.1 per virtual processor), three
// physical slots (21010010 owned by app, 21010011 free, 21010012 owned by vios1), the default
// switch and VSW2, and
// - vios1 (ID 1), a running Virtual I/O Server with RMC: a trunk adapter in slot 2 and a
//   SCSI server adapter in slot 11 for app;
// - app (ID 2), running with RMC on the shared pool: 1024/4096/8192 MB, 0.2/1.0/2.0 units,
//   1/2/4 virtual processors, capped, weight 0; an Ethernet adapter in slot 2 and the SCSI
//   client in slot 3; the profiles "normal" (its default, with the slot and both adapters)
//   and "small";
// - db (ID 3), running with RMC on 1/2/3 dedicated processors, 2048/4096/8192 MB;
// - batch (ID 4), running with RMC on 1/1/2 dedicated processors;
// - quiet (ID 5), running without an RMC connection;
// - off (ID 6), not activated.
inline constexpr const char* kDlparWorldJson = R"json({
  "console": {
    "hostname": "hmc9", "serial_num": "ABC1234", "type_model": "7063-CR1",
    "version": {"version": "9", "release": "1", "service_pack": "941",
                "build_level": "2004200914", "base_version": "V9R1"},
    "clock": {"time_zone": "UTC", "fixed_time": "2024-05-01T08:03:04Z"}
  },
  "managed_systems": [
    {"name": "sys1", "type_model": "9009-22A", "serial_num": "78C3200",
     "processors": {"installed_units": 16, "available_units": 4,
                    "min_units_per_virtual_proc": 0.1},
     "memory": {"installed_mb": 65536, "available_mb": 16384},
     "virtual_io": {"mac_prefix": "0x8a5e12"},
     "virtual_switches": [{"name": "ETHERNET0"}, {"name": "VSW2"}],
     "io_slots": [
       {"drc_index": "21010010", "drc_name": "U78D2.001.WZS0A1B-P1-C2",
        "lpar_id": 2, "lpar_name": "app"},
       {"drc_index": "21010011", "drc_name": "U78D2.001.WZS0A1B-P1-C3"},
       {"drc_index": "21010012", "drc_name": "U78D2.001.WZS0A1B-P1-C4",
        "lpar_id": 1, "lpar_name": "vios1"}],
     "partitions": [
       {"name": "vios1", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
        "rmc_ipaddr": "10.1.2.31",
        "profiles": [{"name": "default", "max_virtual_slots": 50,
                      "memory": {"min_mb": 2048, "desired_mb": 4096, "max_mb": 8192},
                      "processors": {"min_proc_units": 0.5, "desired_proc_units": 1,
                                     "max_proc_units": 2, "min_procs": 1, "desired_procs": 2,
                                     "max_procs": 4},
                      "io_slots": [{"drc_index": "21010012"}],
                      "virtual_adapters": {
                        "eth": [{"slot": 2, "ieee": true, "addl_vlan_ids": [100],
                                 "trunk_priority": 1}],
                        "scsi": [{"slot": 11, "adapter_type": "server",
                                  "remote_lpar_name": "app", "remote_slot": 3}]}}]},
       {"name": "app", "lpar_id": 2, "state": "Running", "rmc_ipaddr": "10.1.2.32",
        "profiles": [{"name": "normal", "max_virtual_slots": 20, "boot_mode": "norm",
                      "memory": {"min_mb": 1024, "desired_mb": 4096, "max_mb": 8192},
                      "processors": {"min_proc_units": 0.2, "desired_proc_units": 1,
                                     "max_proc_units": 2, "min_procs": 1, "desired_procs": 2,
                                     "max_procs": 4, "sharing_mode": "cap",
                                     "uncap_weight": 0},
                      "io_slots": [{"drc_index": "21010010"}],
                      "virtual_adapters": {
                        "eth": [{"slot": 2, "port_vlan_id": 10}],
                        "scsi": [{"slot": 3, "remote_lpar_id": 1, "remote_slot": 11}]}},
                     {"name": "small"}]},
       {"name": "db", "lpar_id": 3, "state": "Running", "rmc_ipaddr": "10.1.2.33",
        "profiles": [{"name": "normal",
                      "memory": {"min_mb": 2048, "desired_mb": 4096, "max_mb": 8192},
                      "processors": {"proc_mode": "ded", "min_procs": 1, "desired_procs": 2,
                                     "max_procs": 3, "sharing_mode": "keep_idle_procs"}}]},
       {"name": "batch", "lpar_id": 4, "state": "Running", "rmc_ipaddr": "10.1.2.34",
        "profiles": [{"name": "normal",
                      "processors": {"proc_mode": "ded", "min_procs": 1, "desired_procs": 1,
                                     "max_procs": 2}}]},
       {"name": "quiet", "lpar_id": 5, "state": "Running", "profiles": [{"name": "normal"}]},
       {"name": "off", "lpar_id": 6, "profiles": [{"name": "normal"}]}
     ]}
  ]
})json";

// A console over kDlparWorldJson whose partitions stay in the states they are in.
class DlparConsoleTest : public ConsoleTest {
 protected:
  DlparConsoleTest() : ConsoleTest(kDlparWorldJson, kStatesStay) {}

  // One line of `lshwres ... --level lpar` bare values for a partition, without the line end.
  [[nodiscard]] std::string Held(const std::string& resource, const std::string& partition,
                                 const std::string& fields) const {
    return Trimmed(Out("lshwres -r " + resource +
                       " -m sys1 --level lpar --filter lpar_names=" + partition + " -F " + fields));
  }
  // sys1's free memory and processing units: "16384 4.0".
  [[nodiscard]] std::string Pool() const {
    return Trimmed(Out("lshwres -r mem -m sys1 --level sys -F curr_avail_sys_mem")) + " " +
           Trimmed(Out("lshwres -r proc -m sys1 --level sys -F curr_avail_sys_proc_units"));
  }
  // Everything a refused line could have changed.
  [[nodiscard]] std::string Everything() const {
    std::string all;
    for (const char* line :
         {"lssyscfg -r lpar -m sys1", "lssyscfg -r prof -m sys1",
          "lshwres -r mem -m sys1 --level lpar", "lshwres -r proc -m sys1 --level lpar",
          "lshwres -r mem -m sys1 --level sys", "lshwres -r proc -m sys1 --level sys",
          "lshwres -r io -m sys1 --rsubtype slot", "lshwres -r virtualio --rsubtype eth -m sys1",
          "lshwres -r virtualio --rsubtype scsi -m sys1",
          "lshwres -r virtualio --rsubtype fc -m sys1"}) {
      all += Out(line);
    }
    return all;
  }

 private:
  static std::string Trimmed(std::string text) {
    while (text.ends_with('\n')) text.pop_back();
    return text;
  }
};

}  // namespace vantrel::hmcsim::testing

#endif  // VANTREL_HMCSIM_COMMANDS_DLPAR_DLPAR_TEST_WORLD_H_

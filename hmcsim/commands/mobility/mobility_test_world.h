#ifndef VANTREL_HMCSIM_COMMANDS_MOBILITY_MOBILITY_TEST_WORLD_H_
#define VANTREL_HMCSIM_COMMANDS_MOBILITY_MOBILITY_TEST_WORLD_H_

// The world of the mobility commands' tests, and a console over it whose moves take as long
// as a test asks.

#include <chrono>
#include <string>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim::testing {

// A frozen console with:
// - src (16384 MB and 4.0 units free), holding vios1 (ID 1, a running Virtual I/O Server and
//   mover service partition, serving "web 01" a SCSI adapter in its slot 11), "web 01" (ID 2,
//   running with RMC, 4096 MB and 0.5 units, its SCSI client in slot 5), idle (ID 3, not
//   activated), phys (ID 4, running, owning a physical slot), locked (ID 5, running, migration
//   disabled), quiet (ID 6, running without RMC), flaky (ID 7, running with RMC), booting (ID 8, in
//   Open Firmware) and taken (ID 9, running with RMC, a name dst uses too);
// - dst (8192 MB and 2.0 units free), holding vios2 (ID 1, a running Virtual I/O Server),
//   taken (ID 2, not activated) and vios3 (ID 3, a Virtual I/O Server that is not
//   activated), so that a partition of ID 2 or 3 arrives with ID 4;
// - small (1024 MB free), off (powered off), and nomove (cannot move partitions);
// - another console at 10.9.9.9 (user hscroot, password "pa ss"), managing far.
// The next move of flaky is arranged to fail at 40% ("HSCLA318 The mover service partition
// lost its connection.").
inline constexpr const char* kMobilityWorldJson = R"json({
  "console": {
    "hostname": "hmc9", "serial_num": "ABC1234", "type_model": "7063-CR1",
    "version": {"version": "9", "release": "1", "service_pack": "941",
                "build_level": "2004200914", "base_version": "V9R1"},
    "clock": {"time_zone": "UTC", "fixed_time": "2024-05-01T08:03:04Z"}
  },
  "managed_systems": [
    {"name": "src", "type_model": "9009-22A", "serial_num": "78C3200",
     "memory": {"installed_mb": 65536, "available_mb": 16384},
     "processors": {"installed_units": 16, "available_units": 4},
     "io_slots": [{"drc_index": "21010010", "drc_name": "U78D2.001.WZS0A1B-P1-C2",
                   "lpar_id": 4, "lpar_name": "phys"}],
     "partitions": [
       {"name": "vios1", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
        "rmc_ipaddr": "10.0.0.1", "msp": true,
        "profiles": [{"name": "default", "virtual_adapters": {
          "scsi": [{"slot": 11, "adapter_type": "server", "remote_lpar_id": 2,
                    "remote_slot": 5}]}}]},
       {"name": "web 01", "lpar_id": 2, "state": "Running", "rmc_ipaddr": "10.0.0.2",
        "profiles": [{"name": "normal",
                      "memory": {"min_mb": 1024, "desired_mb": 4096, "max_mb": 8192},
                      "virtual_adapters": {"scsi": [{"slot": 5, "remote_lpar_id": 1,
                                                     "remote_slot": 11}]}},
                     {"name": "spare"}]},
       {"name": "idle", "lpar_id": 3, "profiles": [{"name": "default"}]},
       {"name": "phys", "lpar_id": 4, "state": "Running", "rmc_ipaddr": "10.0.0.4",
        "profiles": [{"name": "default"}]},
       {"name": "locked", "lpar_id": 5, "state": "Running", "rmc_ipaddr": "10.0.0.5",
        "migration_disabled": true, "profiles": [{"name": "default"}]},
       {"name": "quiet", "lpar_id": 6, "state": "Running", "profiles": [{"name": "default"}]},
       {"name": "flaky", "lpar_id": 7, "state": "Running", "rmc_ipaddr": "10.0.0.7",
        "profiles": [{"name": "default"}]},
       {"name": "booting", "lpar_id": 8, "state": "Open Firmware",
        "profiles": [{"name": "default"}]},
       {"name": "taken", "lpar_id": 9, "state": "Running", "rmc_ipaddr": "10.0.0.9",
        "profiles": [{"name": "default"}]}
     ]},
    {"name": "dst", "type_model": "9105-42A", "serial_num": "7812345",
     "memory": {"installed_mb": 32768, "available_mb": 8192},
     "processors": {"installed_units": 8, "available_units": 2},
     "partitions": [
       {"name": "vios2", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
        "rmc_ipaddr": "10.0.1.1", "profiles": [{"name": "default"}]},
       {"name": "taken", "lpar_id": 2, "profiles": [{"name": "default"}]},
       {"name": "vios3", "lpar_id": 3, "lpar_env": "vioserver", "profiles": [{"name": "default"}]}
     ]},
    {"name": "small", "type_model": "9105-42A", "serial_num": "7800001",
     "memory": {"installed_mb": 4096, "available_mb": 1024},
     "processors": {"installed_units": 4, "available_units": 4}},
    {"name": "off", "type_model": "9105-42A", "serial_num": "7800002", "state": "Power Off"},
    {"name": "nomove", "type_model": "9105-42A", "serial_num": "7800003",
     "memory": {"installed_mb": 65536}, "processors": {"installed_units": 8},
     "capabilities": {"active_lpar_mobility_capable": 0, "inactive_lpar_mobility_capable": 0}}
  ],
  "remote_consoles": [
    {"ipaddr": "10.9.9.9", "user": "hscroot", "password": "pa ss",
     "managed_systems": [
       {"name": "far", "type_model": "9080-HEX", "serial_num": "7899999",
        "memory": {"installed_mb": 65536}, "processors": {"installed_units": 16}}]}
  ],
  "migration_failures": [
    {"system": "src", "lpar_name": "flaky", "at_percent": 40,
     "message": "HSCLA318 The mover service partition lost its connection."}
  ]
})json";

// A console over kMobilityWorldJson whose moves take `migration` (0: done by the next
// command; hours: still running when the test ends); starts and stops never finish.
class MobilityConsole : public ConsoleTest {
 protected:
  explicit MobilityConsole(std::chrono::milliseconds migration)
      : ConsoleTest(kMobilityWorldJson, {.activation = std::chrono::hours(1),
                                         .shutdown = std::chrono::hours(1),
                                         .migration = migration}) {}

  // One attribute of a partition as lssyscfg prints it, without the line end.
  [[nodiscard]] std::string Attribute(const std::string& system, const std::string& partition,
                                      const std::string& attribute) const {
    return Line("lssyscfg -r lpar -m " + system + " --filter \"lpar_names=" + partition + "\" -F " +
                attribute);
  }
  // The output of a line that must succeed, without its last line end.
  [[nodiscard]] std::string Line(const std::string& line) const {
    std::string out = Out(line);
    if (out.ends_with('\n')) out.pop_back();
    return out;
  }
  // Free memory and processing units of a system: "16384 4.0".
  [[nodiscard]] std::string Pool(const std::string& system) const {
    return Line("lshwres -r mem -m " + system + " --level sys -F curr_avail_sys_mem") + " " +
           Line("lshwres -r proc -m " + system + " --level sys -F curr_avail_sys_proc_units");
  }
  // Everything a refused line could have changed.
  [[nodiscard]] std::string Everything() const {
    std::string all;
    for (const std::string system : {"src", "dst", "small"}) {
      all += Out("lssyscfg -r lpar -m " + system) + Out("lssyscfg -r prof -m " + system) +
             Pool(system) + Out("lslparmigr -r lpar -m " + system) +
             Out("lshwres -r virtualio --rsubtype scsi -m " + system + " --level lpar");
    }
    return all;
  }
};

// Moves end before the next command.
class InstantMoves : public MobilityConsole {
 protected:
  InstantMoves() : MobilityConsole(std::chrono::milliseconds(0)) {}
};

// Moves are still running when the test ends.
class EndlessMoves : public MobilityConsole {
 protected:
  EndlessMoves() : MobilityConsole(std::chrono::hours(1)) {}
};

}  // namespace vantrel::hmcsim::testing

#endif  // VANTREL_HMCSIM_COMMANDS_MOBILITY_MOBILITY_TEST_WORLD_H_

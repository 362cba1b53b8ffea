#ifndef VANTREL_TESTS_INTEGRATION_PARTITION_CONSOLE_H_
#define VANTREL_TESTS_INTEGRATION_PARTITION_CONSOLE_H_

// A simulated console with partitions made for the client's partition and profile reads,
// and a connected client. Used by lpar_queries_test.cc and lpar_profiles_test.cc.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "consoleclient/session/client.h"
#include "test_support.h"

namespace vantrel::testing {

// sys-a holds:
// - vios1 (ID 1): running Virtual I/O Server, trunk Ethernet in slot 2 (VLANs 100, 200),
//   SCSI server slot 11 and Fibre Channel server slot 21 for "db 01"; console next slot 3;
// - "db 01" (ID 2): running AIX with profiles "db normal" (default; a VLAN list, the client
//   ends of the SCSI and FC pairs, a WWPN pair) and "db small" (no adapters but serial);
//   slots 2, 3, 4 taken; console next slot 5;
// - a\b$c`d e (ID 3): a name for the shell to pass literally; not activated, no profile;
// - full (ID 4): every slot below its max_virtual_slots of 4 taken (console: none);
// - like-named (ID 5): no default profile, but a profile named like the partition
//   (max_virtual_slots 8); slots 2 and 4 taken;
// - over (ID 6): runs with 12 virtual slots and an adapter in slot 11, while its profile
//   allows 10.
// sys-b is running and holds no partition.
inline constexpr const char* kPartitionWorldJson = R"json({
  "console": {
    "hostname": "hmc9", "serial_num": "ABC1234", "type_model": "7063-CR1",
    "version": {"version": "10", "release": "3", "service_pack": "1050",
                "build_level": "2306080311", "base_version": "V10R3"}
  },
  "managed_systems": [
    {"name": "sys-a", "type_model": "9009-22A", "serial_num": "78C3200",
     "virtual_io": {"mac_prefix": "0x8a5e12"},
     "io_slots": [{"drc_index": "21010010", "drc_name": "U78D2.001.WZS0A1B-P1-C2",
                   "lpar_id": 2, "lpar_name": "db 01"}],
     "partitions": [
       {"name": "vios1", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
        "os_version": "VIOS 3.1.4.21", "rmc_ipaddr": "10.1.2.31",
        "profiles": [{"name": "default", "max_virtual_slots": 200,
                      "virtual_adapters": {
                        "eth": [{"slot": 2, "ieee": true, "port_vlan_id": 1,
                                 "addl_vlan_ids": [100, 200], "trunk_priority": 1,
                                 "required": true}],
                        "scsi": [{"slot": 11, "adapter_type": "server",
                                  "remote_lpar_name": "db 01", "remote_slot": 3}],
                        "fc": [{"slot": 21, "adapter_type": "server",
                                "remote_lpar_name": "db 01", "remote_slot": 4}]}}]},
       {"name": "db 01", "lpar_id": 2, "state": "Running",
        "os_version": "AIX 7.3 7300-02-01-2345", "rmc_ipaddr": "10.1.2.41",
        "sync_curr_profile": true,
        "profiles": [{"name": "db normal",
                      "memory": {"min_mb": 4096, "desired_mb": 16384, "max_mb": 32768},
                      "processors": {"min_proc_units": 0.2, "desired_proc_units": 1.5,
                                     "max_proc_units": 4, "desired_procs": 2, "max_procs": 4,
                                     "sharing_mode": "cap", "uncap_weight": 0},
                      "max_virtual_slots": 20, "auto_start": true, "conn_monitoring": true,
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
       {"name": "full", "lpar_id": 4, "state": "Running",
        "profiles": [{"name": "default", "max_virtual_slots": 4,
                      "virtual_adapters": {"eth": [{"slot": 2}], "vnic": [{"slot": 3}]}}]},
       {"name": "like-named", "lpar_id": 5, "state": "Running", "default_profile": "",
        "curr_profile": "",
        "profiles": [{"name": "like-named", "max_virtual_slots": 8}],
        "virtual_adapters": {"eth": [{"slot": 2}, {"slot": 4}]}},
       {"name": "over", "lpar_id": 6, "state": "Running", "max_virtual_slots": 12,
        "profiles": [{"name": "default", "max_virtual_slots": 10}],
        "virtual_adapters": {"eth": [{"slot": 11}]}}
     ]},
    {"name": "sys-b", "type_model": "9105-42A", "serial_num": "7812345"}
  ]
})json";

// The odd partition's name as C++ text.
inline constexpr const char* kOddName = "a\\b$c`d e";

// A console over kPartitionWorldJson and a client connected to it.
class PartitionConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hmcsim::ServerOptions options = SimOptions();
    options.world_json = kPartitionWorldJson;
    server_ = StartSim(std::move(options));
    ASSERT_NE(server_, nullptr);
    auto client = console::NewClient(ConfigFor(*server_, dir_));
    ASSERT_TRUE(client) << client.error().message();
    client_ = std::move(*client);
    const auto connected = client_->Connect();
    ASSERT_TRUE(connected) << connected.error().message();
    server_->ClearRecord();
  }
  void TearDown() override {
    if (server_) server_->Stop();
  }

  // The words of every command the console ran since the last ClearRecord.
  [[nodiscard]] std::vector<std::vector<std::string>> ExecutedWords() const {
    std::vector<std::vector<std::string>> words;
    for (const hmcsim::CommandRecord& record : server_->ExecutedCommands()) {
      words.push_back(record.words);
    }
    return words;
  }

  // Makes the console's next-free-slot query fail, so the client works the slot out itself.
  void FailNextSlotQuery() {
    server_->AddForcedFailure(
        {"lshwres -r virtualio --rsubtype slot", 1, "HSCL0000 forced by the test\n", ""});
  }

  TempDir dir_;
  std::unique_ptr<hmcsim::Server> server_;
  std::unique_ptr<console::Client> client_;
};

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_INTEGRATION_PARTITION_CONSOLE_H_

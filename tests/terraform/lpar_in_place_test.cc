// Changes to existing partitions under the real Terraform: a running partition with an RMC
// connection, imported with a configuration that leaves out its slots, adapter details and
// defaulted settings, plans no change; more processors, units, weight, one more Ethernet and
// one more SCSI adapter (its VIOS side included) then go through in one apply, and the next
// plan is empty; removing an adapter from it fails at plan without allow_live_removal and
// succeeds with it, the VIOS server adapter going only after the client's.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "terraform_fixture.h"

namespace vantrel::tftest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const nlohmann::json kLivePartition = R"({
  "name": "tf-live-01",
  "lpar_id": 22,
  "state": "Running",
  "rmc_ipaddr": "192.168.100.90",
  "profiles": [{
    "name": "normal",
    "memory": {"min_mb": 2048, "desired_mb": 4096, "max_mb": 8192},
    "processors": {
      "min_proc_units": 0.2, "desired_proc_units": 0.5, "max_proc_units": 3.0,
      "min_procs": 1, "desired_procs": 2, "max_procs": 6,
      "sharing_mode": "uncap", "uncap_weight": 64
    },
    "max_virtual_slots": 40,
    "virtual_adapters": {
      "eth": [{"slot": 2, "port_vlan_id": 100, "required": true}],
      "scsi": [{"slot": 3, "remote_lpar_name": "vios1", "remote_slot": 33, "required": true}]
    }
  }]
})"_json;

// The same partition shut down, with no adapters.
const nlohmann::json kIdlePartition = R"({
  "name": "tf-idle-01",
  "lpar_id": 23,
  "state": "Not Activated",
  "profiles": [{
    "name": "normal",
    "memory": {"min_mb": 2048, "desired_mb": 4096, "max_mb": 8192},
    "processors": {
      "min_proc_units": 0.2, "desired_proc_units": 0.5, "max_proc_units": 3.0,
      "min_procs": 1, "desired_procs": 2, "max_procs": 6,
      "sharing_mode": "uncap", "uncap_weight": 64
    },
    "max_virtual_slots": 40
  }]
})"_json;

// The partition as imported: adapter lists, slots and defaulted settings left out.
constexpr const char* kImportedConfig = R"(
import {
  to = vantrel_lpar.live
  id = "Server-9009-22A-SN78C3200/tf-live-01"
}

resource "vantrel_lpar" "live" {
  system_name = "Server-9009-22A-SN78C3200"
  name        = "tf-live-01"
  desired_mem = 4096
}
)";

// More of everything: one Ethernet and one SCSI adapter added without slots, the existing
// ones named by slot alone.
constexpr const char* kGrownConfig = R"(
resource "vantrel_lpar" "live" {
  system_name        = "Server-9009-22A-SN78C3200"
  name               = "tf-live-01"
  desired_mem        = 4096
  desired_procs      = 3
  desired_proc_units = 0.8
  uncapped_weight    = 128

  virtual_eth_adapters = [
    { virtual_slot_number = 2, is_required = true },
    { port_vlan_id = 300, is_required = false },
  ]
  virtual_scsi_adapters = [
    { virtual_slot_number = 3, is_required = true },
    { remote_lpar_name = "vios1", remote_slot_number = 34, is_required = false },
  ]
}
)";

class LparInPlaceTest : public TerraformTest {
 protected:
  void SetUp() override {
    TerraformTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(StartConsole(ExampleWorldWith({kLivePartition, kIdlePartition})));
  }

  // Imports the partition with kImportedConfig and checks that nothing is planned.
  void Import() {
    WriteConfig(kImportedConfig);
    const CommandOutcome imported = Terraform({"apply", "-auto-approve"});
    ASSERT_EQ(imported.exit_code, 0) << imported.Describe();
    ASSERT_THAT(imported.out, HasSubstr("1 imported, 0 added, 0 changed, 0 destroyed"));
    ASSERT_TRUE(PlanIsEmpty());
  }

  // The index of the first console line that holds every one of `parts`, or -1.
  long LineIndex(const std::vector<std::string>& lines,
                 std::initializer_list<std::string> parts) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (std::ranges::all_of(parts, [&](const std::string& part) {
            return lines[i].find(part) != std::string::npos;
          })) {
        return static_cast<long>(i);
      }
    }
    return -1;
  }
};

TEST_F(LparInPlaceTest, RunningPartitionGrowsInOneApply) {
  ASSERT_NO_FATAL_FAILURE(Import());

  WriteConfig(kGrownConfig);
  console().ClearRecord();
  const CommandOutcome grown = Terraform({"apply", "-auto-approve"});
  ASSERT_EQ(grown.exit_code, 0) << grown.Describe();
  EXPECT_THAT(grown.out, HasSubstr("0 added, 1 changed, 0 destroyed"));

  const std::vector<std::string> chhwres = LinesOf("chhwres");
  EXPECT_GE(LineIndex(chhwres, {"-r proc", "-o a", "-p tf-live-01", "--procs 1"}), 0)
      << ::testing::PrintToString(chhwres);
  EXPECT_GE(LineIndex(chhwres, {"-r proc", "-o a", "-p tf-live-01", "--procunits 0.30"}), 0);
  EXPECT_GE(LineIndex(chhwres, {"-r proc", "-o s", "uncap_weight=128"}), 0);
  EXPECT_GE(LineIndex(chhwres, {"--rsubtype eth", "-o a", "-p tf-live-01"}), 0);
  EXPECT_GE(LineIndex(chhwres, {"--rsubtype scsi", "-o a", "-p tf-live-01"}), 0);
  // The server adapter on vios1, for the new client adapter.
  EXPECT_GE(LineIndex(chhwres, {"--rsubtype scsi", "-o a", "-s 34"}), 0);
  EXPECT_THAT(LinesOf("mksyscfg"), Not(IsEmpty()));  // vios1's profile saved
  EXPECT_THAT(LinesOf("rmsyscfg"), IsEmpty());

  const nlohmann::json live = StateResource(StateResources(State()), "vantrel_lpar.live");
  ASSERT_TRUE(live.is_object());
  const nlohmann::json& values = live.at("values");
  EXPECT_EQ(values.at("desired_procs"), 3);
  EXPECT_EQ(values.at("uncapped_weight"), 128);
  ASSERT_EQ(values.at("virtual_eth_adapters").size(), 2u);
  EXPECT_EQ(values.at("virtual_eth_adapters")[0].at("port_vlan_id"), 100);
  EXPECT_TRUE(values.at("virtual_eth_adapters")[1].at("virtual_slot_number").is_number());
  ASSERT_EQ(values.at("virtual_scsi_adapters").size(), 2u);
  EXPECT_EQ(values.at("virtual_scsi_adapters")[0].at("remote_lpar_name"), "vios1");

  EXPECT_TRUE(PlanIsEmpty());
}

TEST_F(LparInPlaceTest, RemovalFromARunningPartitionNeedsTheGate) {
  ASSERT_NO_FATAL_FAILURE(Import());

  // The SCSI adapter goes: an empty list means none.
  const std::string without_scsi = std::string(R"(
resource "vantrel_lpar" "live" {
  system_name           = "Server-9009-22A-SN78C3200"
  name                  = "tf-live-01"
  desired_mem           = 4096
  virtual_scsi_adapters = []
)");
  WriteConfig(without_scsi + "}\n");
  console().ClearRecord();
  const CommandOutcome refused = Terraform({"plan"});
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_THAT(refused.err, HasSubstr("Live removal not allowed"));
  EXPECT_THAT(refused.err, HasSubstr("virtual_scsi_adapters slot 3"));
  EXPECT_THAT(LinesOf("chhwres"), IsEmpty());

  WriteConfig(without_scsi + "  allow_live_removal = true\n}\n");
  const CommandOutcome removed = Terraform({"apply", "-auto-approve"});
  ASSERT_EQ(removed.exit_code, 0) << removed.Describe();
  const std::vector<std::string> chhwres = LinesOf("chhwres");
  const long client = LineIndex(chhwres, {"--rsubtype scsi", "-o r", "-p tf-live-01", "-s 3"});
  const long server = LineIndex(chhwres, {"--rsubtype scsi", "-o r", "-s 33"});
  ASSERT_GE(client, 0) << ::testing::PrintToString(chhwres);
  ASSERT_GE(server, 0) << ::testing::PrintToString(chhwres) << removed.Describe()
                       << ::testing::PrintToString(LinesOf("viosvrcmd"))
                       << ::testing::PrintToString(LinesOf("lshwres"));
  EXPECT_LT(client, server) << ::testing::PrintToString(chhwres);
  const nlohmann::json live = StateResource(StateResources(State()), "vantrel_lpar.live");
  EXPECT_THAT(live.at("values").at("pending_vios_removals"), IsEmpty()) << removed.Describe();
  EXPECT_TRUE(PlanIsEmpty());
}

TEST_F(LparInPlaceTest, APartitionNotRunningChangesOnlyItsProfile) {
  WriteConfig(R"(
import {
  to = vantrel_lpar.idle
  id = "Server-9009-22A-SN78C3200/tf-idle-01"
}

resource "vantrel_lpar" "idle" {
  system_name        = "Server-9009-22A-SN78C3200"
  name               = "tf-idle-01"
  desired_mem        = 4096
}
)");
  const CommandOutcome imported = Terraform({"apply", "-auto-approve"});
  ASSERT_EQ(imported.exit_code, 0) << imported.Describe();

  WriteConfig(R"(
resource "vantrel_lpar" "idle" {
  system_name          = "Server-9009-22A-SN78C3200"
  name                 = "tf-idle-01"
  desired_mem          = 6144
  desired_procs        = 4
  boot_mode            = "sms"
  virtual_eth_adapters = [{ port_vlan_id = 300, is_required = false }]
}
)");
  console().ClearRecord();
  const CommandOutcome changed = Terraform({"apply", "-auto-approve"});
  ASSERT_EQ(changed.exit_code, 0) << changed.Describe();
  EXPECT_THAT(changed.out, HasSubstr("0 added, 1 changed, 0 destroyed"));
  // No warning about the next activation: a partition that is not running has nothing else.
  EXPECT_THAT(changed.err + changed.out, Not(HasSubstr("next activation")));
  EXPECT_THAT(LinesOf("chhwres"), IsEmpty());
  const std::vector<std::string> chsyscfg = LinesOf("chsyscfg");
  EXPECT_GE(LineIndex(chsyscfg, {"-r prof", "lpar_name=tf-idle-01", "desired_mem=6144",
                                 "desired_procs=4", "boot_mode=sms"}),
            0)
      << ::testing::PrintToString(chsyscfg);
  EXPECT_GE(LineIndex(chsyscfg, {"-r prof", "virtual_eth_adapters+=2/0/300"}), 0)
      << ::testing::PrintToString(chsyscfg);
  EXPECT_TRUE(PlanIsEmpty());
}

// The VIOS refuses the server adapter of the added SCSI adapter: the apply fails, the state
// holds what was changed (processors, the Ethernet adapter) and not the SCSI adapter, the next
// plan shows only that, and the next apply adds only its server side.
TEST_F(LparInPlaceTest, AViosRefusingTheServerAdapterStopsWithTheStateOfWhatWasDone) {
  ASSERT_NO_FATAL_FAILURE(Import());
  WriteConfig(kGrownConfig);
  console().ClearRecord();
  console().AddForcedFailure(
      {.line_prefix = std::string("chhwres -r virtualio -m ") + kSystem + " -o a --id 1",
       .exit_status = 1,
       .stdout_text = "HSCL294C DLPAR ADD Virtual I/O resources failed: slot 34 is in use\n",
       .stderr_text = ""});
  const CommandOutcome failed = Terraform({"apply", "-auto-approve"});
  EXPECT_NE(failed.exit_code, 0);
  EXPECT_THAT(failed.err, HasSubstr("HSCL294C"));
  const nlohmann::json values =
      StateResource(StateResources(State()), "vantrel_lpar.live").at("values");
  EXPECT_EQ(values.at("desired_procs"), 3);
  EXPECT_EQ(values.at("virtual_eth_adapters").size(), 2u);
  EXPECT_EQ(values.at("virtual_scsi_adapters").size(), 1u);

  const CommandOutcome rest = Terraform({"plan", "-detailed-exitcode"});
  EXPECT_EQ(rest.exit_code, 2) << rest.Describe();
  EXPECT_THAT(rest.out, HasSubstr("virtual_scsi_adapters"));
  EXPECT_THAT(rest.out, Not(HasSubstr("desired_procs")));

  console().ClearKnobs();
  console().ClearRecord();
  const CommandOutcome retried = Terraform({"apply", "-auto-approve"});
  ASSERT_EQ(retried.exit_code, 0) << retried.Describe();
  const std::vector<std::string> chhwres = LinesOf("chhwres");
  // The client adapter exists already: only its server side is added.
  EXPECT_EQ(LineIndex(chhwres, {"--rsubtype scsi", "-o a", "-p tf-live-01"}), -1)
      << ::testing::PrintToString(chhwres);
  EXPECT_GE(LineIndex(chhwres, {"--rsubtype scsi", "-o a", "-s 34"}), 0)
      << ::testing::PrintToString(chhwres);
  EXPECT_TRUE(PlanIsEmpty());
}

// A free physical slot goes to the running partition at once and into its profile, and back.
TEST_F(LparInPlaceTest, APhysicalSlotComesAndGoesWithTheRunningPartition) {
  ASSERT_NO_FATAL_FAILURE(Import());
  const std::string with_slot = R"(
resource "vantrel_lpar" "live" {
  system_name = "Server-9009-22A-SN78C3200"
  name        = "tf-live-01"
  desired_mem = 4096
  io_slots    = [{ slot_drc_index = "21010013", required = false }]
)";
  WriteConfig(with_slot + "}\n");
  console().ClearRecord();
  const CommandOutcome added = Terraform({"apply", "-auto-approve"});
  ASSERT_EQ(added.exit_code, 0) << added.Describe();
  EXPECT_THAT(LinesOf("chhwres"), Contains(std::string("chhwres -r io -m ") + kSystem +
                                           " -o a -p tf-live-01 -l 21010013"));
  EXPECT_GE(LineIndex(LinesOf("chsyscfg"), {"-r prof", "io_slots+=21010013//0"}), 0)
      << ::testing::PrintToString(LinesOf("chsyscfg"));
  EXPECT_TRUE(PlanIsEmpty());

  WriteConfig(with_slot + "  allow_live_removal = true\n}\n");
  (void)Terraform({"apply", "-auto-approve"});
  const std::string without = R"(
resource "vantrel_lpar" "live" {
  system_name        = "Server-9009-22A-SN78C3200"
  name               = "tf-live-01"
  desired_mem        = 4096
  io_slots           = []
  allow_live_removal = true
}
)";
  WriteConfig(without);
  console().ClearRecord();
  const CommandOutcome removed = Terraform({"apply", "-auto-approve"});
  ASSERT_EQ(removed.exit_code, 0) << removed.Describe();
  EXPECT_THAT(LinesOf("chhwres"), Contains(std::string("chhwres -r io -m ") + kSystem +
                                           " -o r -p tf-live-01 -l 21010013"));
  EXPECT_TRUE(PlanIsEmpty());
}

// The connection is cut after the dynamic add of the Ethernet adapter ran, before its answer:
// the add is not sent again; a read finds the adapter, and the update goes on.
TEST_F(LparInPlaceTest, AnAddOfUnknownOutcomeIsReadNotResent) {
  ASSERT_NO_FATAL_FAILURE(Import());
  WriteConfig(kGrownConfig);
  console().ClearRecord();
  console().DropConnectionOnce(
      std::string("chhwres -r virtualio -m ") + kSystem + " -o a -p tf-live-01 --rsubtype eth",
      hmcsim::Server::DropMoment::kAfterRunning);
  const CommandOutcome grown = Terraform({"apply", "-auto-approve"});
  ASSERT_EQ(grown.exit_code, 0) << grown.Describe();
  const std::vector<std::string> chhwres = LinesOf("chhwres");
  EXPECT_EQ(std::ranges::count_if(chhwres,
                                  [](const std::string& line) {
                                    return line.find("--rsubtype eth") != std::string::npos &&
                                           line.find("-o a") != std::string::npos;
                                  }),
            1)
      << ::testing::PrintToString(chhwres);
  const nlohmann::json values =
      StateResource(StateResources(State()), "vantrel_lpar.live").at("values");
  EXPECT_EQ(values.at("virtual_eth_adapters").size(), 2u);
  EXPECT_TRUE(PlanIsEmpty());
}

}  // namespace
}  // namespace vantrel::tftest

// Partitions created outside Terraform, brought under it by an `import` block and by
// `terraform import`: a configuration that states them as the console holds them plans no
// change, and importing sends the console nothing that changes it. Both partitions are in
// the world of each test; each test imports one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "terraform_fixture.h"

namespace vantrel::tftest {
namespace {

// Shared processors, uncapped with a weight of its own, a profile not named "default",
// SMS boot, two Ethernet adapters (one IEEE with additional VLANs), a SCSI adapter served by
// vios1 and a Fibre Channel adapter with its WWPNs served by vios2.
const nlohmann::json kSharedPartition = R"({
  "name": "tf-import-01",
  "lpar_id": 20,
  "state": "Not Activated",
  "profiles": [{
    "name": "normal",
    "memory": {"min_mb": 2048, "desired_mb": 6144, "max_mb": 12288},
    "processors": {
      "min_proc_units": 0.2, "desired_proc_units": 0.75, "max_proc_units": 3.0,
      "min_procs": 1, "desired_procs": 2, "max_procs": 6,
      "sharing_mode": "uncap", "uncap_weight": 64
    },
    "max_virtual_slots": 40,
    "boot_mode": "sms",
    "conn_monitoring": true,
    "auto_start": true,
    "virtual_adapters": {
      "eth": [
        {"slot": 2, "port_vlan_id": 100, "required": true},
        {"slot": 7, "ieee": true, "port_vlan_id": 1, "addl_vlan_ids": [100, 200]}
      ],
      "scsi": [{"slot": 3, "remote_lpar_name": "vios1", "remote_slot": 33, "required": true}],
      "fc": [{
        "slot": 4, "remote_lpar_name": "vios2", "remote_slot": 43,
        "wwpns": ["c050760431670100", "c050760431670101"], "required": true
      }]
    }
  }]
})"_json;

// The import block brings the partition in during plan. Every attribute is stated, including ones
// the world JSON leaves out (`virtual_switch`, `allowed_os_mac_addresses`, `qos_priority`,
// `is_required` on slot 7). The test expects a "no-op" plan, so each value must equal what the
// provider reads back from the console; any mismatch would turn the import into an update.
constexpr const char* kSharedConfig = R"(
import {
  to = vantrel_lpar.shared
  id = "Server-9009-22A-SN78C3200/tf-import-01"
}

resource "vantrel_lpar" "shared" {
  system_name        = "Server-9009-22A-SN78C3200"
  name               = "tf-import-01"
  profile_name       = "normal"
  min_mem            = 2048
  desired_mem        = 6144
  max_mem            = 12288
  proc_mode          = "shared"
  min_procs          = 1
  desired_procs      = 2
  max_procs          = 6
  min_proc_units     = 0.2
  desired_proc_units = 0.75
  max_proc_units     = 3
  sharing_mode       = "uncap"
  uncapped_weight    = 64
  max_virtual_slots  = 40
  boot_mode          = "sms"
  conn_monitoring    = true
  auto_start         = true

  virtual_eth_adapters = [
    {
      virtual_slot_number      = 2
      port_vlan_id             = 100
      is_required              = true
      virtual_switch           = "ETHERNET0"
      allowed_os_mac_addresses = "all"
      qos_priority             = "none"
    },
    {
      virtual_slot_number      = 7
      is_ieee                  = true
      port_vlan_id             = 1
      additional_vlan_ids      = [100, 200]
      is_required              = false
      virtual_switch           = "ETHERNET0"
      allowed_os_mac_addresses = "all"
      qos_priority             = "none"
    },
  ]
  virtual_scsi_adapters = [
    {
      virtual_slot_number = 3
      remote_lpar_name    = "vios1"
      remote_slot_number  = 33
      is_required         = true
    },
  ]
  virtual_fc_adapters = [
    {
      virtual_slot_number = 4
      remote_lpar_name    = "vios2"
      remote_slot_number  = 43
      wwpns               = ["c050760431670100", "c050760431670101"]
      is_required         = true
    },
  ]
}
)";

// Dedicated processors that keep their idle cycles, the console's other defaults.
const nlohmann::json kDedicatedPartition = R"({
  "name": "tf-import-02",
  "lpar_id": 21,
  "state": "Not Activated",
  "profiles": [{
    "name": "default",
    "memory": {"min_mb": 4096, "desired_mb": 8192, "max_mb": 16384},
    "processors": {
      "proc_mode": "ded", "min_procs": 1, "desired_procs": 2, "max_procs": 4,
      "sharing_mode": "keep_idle_procs"
    },
    "virtual_adapters": {
      "eth": [{"slot": 2, "port_vlan_id": 200}],
      "scsi": [{"slot": 5, "remote_lpar_name": "vios2", "remote_slot": 35}]
    }
  }]
})"_json;

// This configuration has no import block; the test brings the partition in with `terraform
// import`. `boot_mode`, `conn_monitoring` and `is_required` are absent from kDedicatedPartition,
// so these values must match what the console reports when they are unset. `max_proc_units` and
// `uncapped_weight` are left out for dedicated processors.
constexpr const char* kDedicatedConfig = R"(
resource "vantrel_lpar" "dedicated" {
  system_name     = "Server-9009-22A-SN78C3200"
  name            = "tf-import-02"
  profile_name    = "default"
  min_mem         = 4096
  desired_mem     = 8192
  max_mem         = 16384
  proc_mode       = "ded"
  min_procs       = 1
  desired_procs   = 2
  max_procs       = 4
  sharing_mode    = "keep_idle_procs"
  boot_mode       = "norm"
  conn_monitoring = false

  virtual_eth_adapters = [
    {
      virtual_slot_number      = 2
      port_vlan_id             = 200
      is_required              = false
      virtual_switch           = "ETHERNET0"
      allowed_os_mac_addresses = "all"
      qos_priority             = "none"
    },
  ]
  virtual_scsi_adapters = [
    {
      virtual_slot_number = 5
      remote_lpar_name    = "vios2"
      remote_slot_number  = 35
      is_required         = false
    },
  ]
}
)";

// Both partitions are put in the world before each test, so neither test creates anything. Only
// the resource under test is named in its configuration.
class LparImportTest : public TerraformTest {
 protected:
  void SetUp() override {
    TerraformTest::SetUp();
    // gtest may already have skipped the test in the base SetUp. Returning here avoids starting a
    // console the test will never use.
    if (IsSkipped()) return;
    // A fatal failure here ends SetUp, and gtest then does not run the test body.
    ASSERT_NO_FATAL_FAILURE(
        StartConsole(ExampleWorldWith({kSharedPartition, kDedicatedPartition})));
  }

  // The imported resource at `address` has partition `name` with ID `lpar_id`, and nothing
  // was created, saved, added or mapped on the console: importing only reads.
  void ExpectImported(const std::string& address, const std::string& name, int lpar_id) const {
    // StateResource yields a non-object when `address` is absent from the state, which the next
    // line catches.
    const nlohmann::json resource = StateResource(StateResources(State()), address);
    // ASSERT only returns from this helper; the calling test goes on with its remaining checks.
    ASSERT_TRUE(resource.is_object()) << "no " << address << " in the state";
    const nlohmann::json& values = resource.at("values");
    EXPECT_EQ(values.at("id"), std::string(kSystem) + "/" + name);
    EXPECT_EQ(values.at("lpar_id"), lpar_id);
    // Neither configuration sets `shutdown_on_destroy`, so importing must fill in true for it.
    EXPECT_EQ(values.at("shutdown_on_destroy"), true);
    // The record starts with the console in SetUp and is never cleared in these tests. These
    // checks therefore cover the plan, the import and every later plan, while read commands such
    // as lssyscfg stay allowed.
    EXPECT_THAT(LinesOf("mksyscfg"), ::testing::IsEmpty());
    EXPECT_THAT(LinesOf("chhwres"), ::testing::IsEmpty());
    EXPECT_THAT(LinesOf("viosvrcmd"), ::testing::IsEmpty());
  }
};

TEST_F(LparImportTest, ImportBlockPlansNoChange) {
  WriteConfig(kSharedConfig);
  // The plan is saved to a file so its JSON can be inspected, and so the apply carries out exactly
  // this plan rather than planning again.
  const CommandOutcome planned = Terraform({"plan", "-out=import.tfplan"});
  ASSERT_EQ(planned.exit_code, 0) << planned.Describe();
  const nlohmann::json change = PlannedChange(SavedPlan("import.tfplan"), "vantrel_lpar.shared");
  ASSERT_TRUE(change.is_object()) << planned.Describe();
  // An import that matches the configuration plans ["no-op"]. A differing attribute would show
  // ["update"] here instead.
  EXPECT_EQ(change.at(nlohmann::json::json_pointer("/change/actions")), nlohmann::json({"no-op"}))
      << DescribeChange(change);
  // `importing.id` must carry the ID from the import block unchanged, e.g.
  // "Server-9009-22A-SN78C3200/tf-import-01".
  EXPECT_EQ(change.at(nlohmann::json::json_pointer("/change/importing/id")),
            std::string(kSystem) + "/tf-import-01")
      << change.dump(2);

  // Applying the saved plan is what records the imported partition in the state; before this the
  // state is empty.
  const CommandOutcome applied = Terraform({"apply", "import.tfplan"});
  ASSERT_EQ(applied.exit_code, 0) << applied.Describe();
  // A second plan after the apply must also be empty, confirming that the values read into the
  // state agree with the configuration.
  EXPECT_TRUE(PlanIsEmpty());
  ExpectImported("vantrel_lpar.shared", "tf-import-01", 20);
}

TEST_F(LparImportTest, ImportCommandThenPlanIsEmpty) {
  WriteConfig(kDedicatedConfig);
  // The import ID is the system name and the partition name joined by "/", the same form the
  // resource's `id` takes in the state.
  const CommandOutcome imported =
      Terraform({"import", "vantrel_lpar.dedicated", std::string(kSystem) + "/tf-import-02"});
  ASSERT_EQ(imported.exit_code, 0) << imported.Describe();
  // The imported state is compared with kDedicatedConfig. Any default that the configuration
  // states differently from the console would show up as a planned change here.
  EXPECT_TRUE(PlanIsEmpty());
  // ID 21 comes from kDedicatedPartition's `lpar_id`; the import must report the console's ID, not
  // assign one.
  ExpectImported("vantrel_lpar.dedicated", "tf-import-02", 21);
}

}  // namespace
}  // namespace vantrel::tftest

/*
 * Tests ProviderCore::UpgradeResourceState with raw states shaped as Terraform stores them. A
 * state at the current version is decoded directly against the current schema; an older version
 * goes through the test resource's upgrader. A table of failures checks that each one yields
 * exactly one error diagnostic, with a fixed summary and a detail fragment, and no upgraded state.
 */
#include <gtest/gtest.h>

#include "tfplugin/framework/provider_core_test_support.h"

namespace vantrel::tf::testing {
namespace {

// An empty `json` with a non-empty `flatmap` stands for a flatmap-only state; with both empty the
// state has no data at all.
UpgradeResourceStateRequest Upgrade(const char* type, std::int64_t version, std::string json,
                                    std::map<std::string, std::string> flatmap = {}) {
  return {type, version, RawState{std::move(json), std::move(flatmap)}};
}

TEST_F(CoreTest, SameVersionDropsRemovedAttributesAndNullsNewOnes) {
  // As Terraform sends it: "legacy" was removed from the schema, "ratio" and others added.
  const auto response = core_.UpgradeResourceState(Upgrade(
      "test_machine", 1,
      R"({"id":"m-1","name":"web","legacy":true,"size":9223372036854775807,"enabled":false,)"
      R"("disks":[{"name":"d1","size_gb":-9223372036854775808,"serial":"s","gone":1}]})"));
  ASSERT_TRUE(response.diagnostics.empty()) << response.diagnostics;
  const MachineModel machine = UnwireMachine(response.upgraded_state);
  EXPECT_EQ(machine.Id, String::Known("m-1"));
  // A double cannot hold these two limits exactly, so the checks show the JSON decode keeps full
  // int64 precision.
  EXPECT_EQ(machine.Size, Int64::Known(std::numeric_limits<std::int64_t>::max()));
  EXPECT_EQ(machine.Disks.Elements()[0].SizeGb,
            Int64::Known(std::numeric_limits<std::int64_t>::min()));
  // Ratio and Network are absent from the JSON, so they come back null instead of failing the
  // decode.
  EXPECT_TRUE(machine.Ratio.IsNull());
  EXPECT_TRUE(machine.Network.IsNull());
}

TEST_F(CoreTest, OlderVersionGoesThroughTheResourcesUpgrader) {
  // Version 0 differs from the schema's version, so the upgrader runs. It turns the string "42"
  // into a number, sets Enabled, which the JSON lacks, and "dropped" is ignored.
  const auto response = core_.UpgradeResourceState(
      Upgrade("test_machine", 0, R"({"id":"m-1","name":"web","size":"42","dropped":"x"})"));
  ASSERT_TRUE(response.diagnostics.empty()) << response.diagnostics;
  const MachineModel machine = UnwireMachine(response.upgraded_state);
  EXPECT_EQ(machine.Name, String::Known("web"));
  EXPECT_EQ(machine.Size, Int64::Known(42));
  EXPECT_EQ(machine.Enabled, Bool::Known(true));
}

// The test resource has upgraders for versions 0 and 7 but not 3, and test_note has no upgrade
// ability at all. The wrong-shape case fails on the current schema because size holds a string.
TEST_F(CoreTest, UpgradeFailuresAreDiagnostics) {
  const struct {
    const char* name;
    UpgradeResourceStateRequest request;
    std::string summary;
    std::string detail_part;
  } cases[] = {
      {"upgrader rejects the old value",
       Upgrade("test_machine", 0, R"({"name":"web","size":"big"})"), "Invalid Stored Size",
       "not a number: big"},
      {"upgrader returns nothing", Upgrade("test_machine", 7, "{}"),
       "Missing Upgraded Resource State", "version 7"},
      {"no upgrader for the version", Upgrade("test_machine", 3, "{}"),
       "Unable to Upgrade Resource State", "implemented with an UpgradeState() method"},
      {"resource without upgrades", Upgrade("test_note", 3, "{}"),
       "Unable to Upgrade Resource State", "implemented without an UpgradeState() method"},
      {"flatmap state", Upgrade("test_machine", 1, "", {{"id", "m-1"}}),
       "Unable to Read Previously Saved State for UpgradeResourceState",
       "flatmap states cannot be unmarshaled"},
      {"no raw state at all", Upgrade("test_machine", 1, ""),
       "Unable to Read Previously Saved State for UpgradeResourceState", "had no JSON or flatmap"},
      {"JSON of the wrong shape", Upgrade("test_machine", 1, R"({"size":"ten"})"),
       "Unable to Read Previously Saved State for UpgradeResourceState", "size"},
      {"broken JSON for the prior schema", Upgrade("test_machine", 0, R"({"name":)"),
       "Unable to Read Previously Saved State for UpgradeResourceState", "prior resource schema"},
  };
  for (const auto& c : cases) {
    const auto response = core_.UpgradeResourceState(c.request);
    // Exactly one diagnostic: a failure must not also add follow-on errors.
    ASSERT_EQ(response.diagnostics.size(), 1u) << c.name << "\n" << response.diagnostics;
    EXPECT_EQ(response.diagnostics[0].summary, c.summary) << c.name;
    EXPECT_NE(response.diagnostics[0].detail.find(c.detail_part), std::string::npos)
        << c.name << ": " << response.diagnostics[0].detail;
    // Empty msgpack means upgraded_state was never set, since the handler returns before encoding
    // on every failure.
    EXPECT_TRUE(response.upgraded_state.msgpack.empty()) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::tf::testing

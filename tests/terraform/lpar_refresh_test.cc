// Refreshing a created partition: one that was removed on the console leaves the state, and
// one that cannot be read because the console refuses the query stays in it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "terraform_fixture.h"
#include "web_lpar_config.h"

namespace vantrel::tftest {
namespace {

class LparRefreshTest : public TerraformTest {
 protected:
  // The example world with kWebConfig applied; the partition's state values.
  nlohmann::json CreateWeb() {
    StartConsole(vantrel::testing::ExampleWorldJson());
    if (HasFatalFailure()) return nullptr;
    WriteConfig(kWebConfig);
    const CommandOutcome applied = Terraform({"apply", "-auto-approve"});
    EXPECT_EQ(applied.exit_code, 0) << applied.Describe();
    const nlohmann::json web = StateResource(StateResources(State()), kWebAddress);
    EXPECT_TRUE(web.is_object()) << "no " << kWebAddress << " in the state";
    return web.is_object() ? web.at("values") : nlohmann::json();
  }
};

TEST_F(LparRefreshTest, PartitionRemovedOnTheConsoleLeavesTheState) {
  ASSERT_FALSE(CreateWeb().is_null());
  // The simulated console has no command that removes a partition; a console serving the
  // example world again is the same console after someone removed it there.
  ASSERT_NO_FATAL_FAILURE(RestartConsole(vantrel::testing::ExampleWorldJson()));

  const CommandOutcome planned = Terraform({"plan", "-refresh-only", "-out=refresh.tfplan"});
  ASSERT_EQ(planned.exit_code, 0) << planned.Describe();
  const nlohmann::json drift = PlannedDrift(SavedPlan("refresh.tfplan"), kWebAddress);
  ASSERT_TRUE(drift.is_object()) << planned.Describe();
  EXPECT_EQ(drift.at(nlohmann::json::json_pointer("/change/actions")), nlohmann::json({"delete"}))
      << drift.dump(2);

  const CommandOutcome refreshed = Terraform({"apply", "-refresh-only", "-auto-approve"});
  ASSERT_EQ(refreshed.exit_code, 0) << refreshed.Describe();
  EXPECT_THAT(StateResources(State()), ::testing::IsEmpty());
}

TEST_F(LparRefreshTest, ReadRefusedByTheConsoleKeepsTheState) {
  const nlohmann::json created = CreateWeb();
  ASSERT_FALSE(created.is_null());
  console().AddForcedFailure({.line_prefix = "lssyscfg -r lpar",
                              .exit_status = 1,
                              .stdout_text = "HSCL350B The user does not have the appropriate "
                                             "authority.\n",
                              .stderr_text = ""});

  const CommandOutcome refreshed = Terraform({"apply", "-refresh-only", "-auto-approve", "-json"});
  EXPECT_NE(refreshed.exit_code, 0) << refreshed.Describe();
  EXPECT_TRUE(HasError(StreamedDiagnostics(refreshed.out), "Failed to read LPAR", {"HSCL350B"}))
      << refreshed.Describe();

  console().ClearKnobs();
  const nlohmann::json kept = StateResource(StateResources(State()), kWebAddress);
  ASSERT_TRUE(kept.is_object()) << "a failed read must not forget the partition";
  EXPECT_EQ(kept.at("values"), created);
}

}  // namespace
}  // namespace vantrel::tftest

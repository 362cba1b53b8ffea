// A partition's whole life under the real Terraform: created, renamed and given more memory
// in place, started by a `vantrel_lpar_action`, and destroyed while it runs (powered off,
// waited for, deleted, its server adapters gone); the action resource's own life; and
// Ctrl-C during the wait of a destroy.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "terraform_fixture.h"
#include "web_lpar_config.h"

namespace vantrel::tftest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// `text` with its first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

constexpr const char* kStartWeb = R"(
resource "vantrel_lpar_action" "start" {
  system_name    = vantrel_lpar.web.system_name
  name           = vantrel_lpar.web.name
  action         = "start"
  wait_for_state = "Running"
  timeout        = 60
}
)";

class LparLifecycleTest : public TerraformTest {
 protected:
  // The state word the console reports for `lpar`.
  std::string ConsoleState(const std::string& lpar) const {
    const auto view = View();
    if (view == nullptr) return "no view";
    const auto state = view->Run(std::string("lssyscfg -r lpar -m ") + kSystem +
                                 " --filter \"lpar_names=" + lpar + "\" -F state");
    return state ? *state : "error: " + state.error().message();
  }
};

TEST_F(LparLifecycleTest, RenameAndMemoryInPlaceThenDestroyWhileRunning) {
  ASSERT_NO_FATAL_FAILURE(StartConsole(vantrel::testing::ExampleWorldJson()));
  const auto view = View();
  ASSERT_NE(view, nullptr);
  const auto before = view->Contents(kSystem);
  ASSERT_TRUE(before) << before.error().message();

  WriteConfig(kWebConfig);
  const CommandOutcome created = Terraform({"apply", "-auto-approve"});
  ASSERT_EQ(created.exit_code, 0) << created.Describe();

  // Renamed and given 6 GB instead of 4: both in place, no replacement.
  const std::string changed = Replaced(Replaced(kWebConfig, "\"tf-web-01\"", "\"tf-web-02\""),
                                       "mem                = 4096", "mem                = 6144");
  WriteConfig(changed);
  console().ClearRecord();
  const CommandOutcome updated = Terraform({"apply", "-auto-approve"});
  ASSERT_EQ(updated.exit_code, 0) << updated.Describe();
  EXPECT_THAT(updated.out, HasSubstr("0 added, 1 changed, 0 destroyed"));
  EXPECT_THAT(LinesOf("chsyscfg"),
              ElementsAre(std::string("chsyscfg -r lpar -m ") + kSystem +
                              " -i \"name=tf-web-01,new_name=tf-web-02\"",
                          std::string("chsyscfg -r prof -m ") + kSystem +
                              " -i \"name=default_profile,lpar_name=tf-web-02,desired_mem=6144\""));
  EXPECT_THAT(LinesOf("mksyscfg"), IsEmpty());
  EXPECT_THAT(LinesOf("rmsyscfg"), IsEmpty());
  const nlohmann::json web = StateResource(StateResources(State()), kWebAddress);
  ASSERT_TRUE(web.is_object());
  EXPECT_EQ(web.at("values").at("id"), std::string(kSystem) + "/tf-web-02");
  EXPECT_TRUE(PlanIsEmpty());

  WriteConfig(changed + kStartWeb);
  const CommandOutcome started = Terraform({"apply", "-auto-approve"});
  ASSERT_EQ(started.exit_code, 0) << started.Describe();
  EXPECT_EQ(ConsoleState("tf-web-02"), "Running");
  EXPECT_TRUE(PlanIsEmpty());

  console().ClearRecord();
  const CommandOutcome destroyed = Terraform({"destroy", "-auto-approve", "-no-color"});
  ASSERT_EQ(destroyed.exit_code, 0) << destroyed.Describe();
  EXPECT_THAT(LinesOf("chsysstate"),
              ElementsAre(std::string("chsysstate -r lpar -m ") + kSystem +
                          " -o shutdown -n tf-web-02 --immed"));
  EXPECT_THAT(LinesOf("rmsyscfg"),
              ElementsAre(std::string("rmsyscfg -r lpar -m ") + kSystem + " -n tf-web-02"));
  // Everything the partition brought is gone again, its server adapters included, and
  // nothing else went.
  const auto after = view->Contents(kSystem);
  ASSERT_TRUE(after) << after.error().message();
  EXPECT_EQ(Added(*before, *after), StorageContents{});
  EXPECT_EQ(Added(*after, *before), StorageContents{});
  EXPECT_THAT(StateResources(State()), IsEmpty());
}

constexpr const char* kActionOnTest02 = R"(
resource "vantrel_lpar_action" "power" {
  system_name    = "Server-9009-22A-SN78C3200"
  name           = "aix test 02"
  action         = "%ACTION%"
  wait_for_state = "%STATE%"
  timeout        = %TIMEOUT%
}
)";

std::string ActionConfig(const std::string& action, const std::string& state,
                         const std::string& timeout) {
  return Replaced(Replaced(Replaced(kActionOnTest02, "%ACTION%", action), "%STATE%", state),
                  "%TIMEOUT%", timeout);
}

TEST_F(LparLifecycleTest, ActionRunsOnceFollowsTheStateAndLeavesThePartitionOnDestroy) {
  ASSERT_NO_FATAL_FAILURE(StartConsole(vantrel::testing::ExampleWorldJson()));
  WriteConfig(ActionConfig("start", "Running", "60"));
  const CommandOutcome started = Terraform({"apply", "-auto-approve"});
  ASSERT_EQ(started.exit_code, 0) << started.Describe();
  EXPECT_THAT(LinesOf("chsysstate"),
              ElementsAre(std::string("chsysstate -r lpar -m ") + kSystem +
                          " -o on -n \"aix test 02\""));
  const nlohmann::json action =
      StateResource(StateResources(State()), "vantrel_lpar_action.power");
  ASSERT_TRUE(action.is_object());
  EXPECT_EQ(action.at("values").at("id"), std::string(kSystem) + "/aix test 02/start");
  EXPECT_EQ(action.at("values").at("state"), "Running");
  EXPECT_TRUE(PlanIsEmpty());

  // Another time limit is only recorded.
  WriteConfig(ActionConfig("start", "Running", "120"));
  console().ClearRecord();
  const CommandOutcome retimed = Terraform({"apply", "-auto-approve"});
  ASSERT_EQ(retimed.exit_code, 0) << retimed.Describe();
  EXPECT_THAT(retimed.out, HasSubstr("0 added, 1 changed, 0 destroyed"));
  EXPECT_THAT(LinesOf("chsysstate"), IsEmpty());

  // Another action replaces the resource and is performed.
  WriteConfig(ActionConfig("hard_shutdown", "Not Activated", "60"));
  const CommandOutcome stopped = Terraform({"apply", "-auto-approve"});
  ASSERT_EQ(stopped.exit_code, 0) << stopped.Describe();
  EXPECT_THAT(LinesOf("chsysstate"),
              ElementsAre(std::string("chsysstate -r lpar -m ") + kSystem +
                          " -o shutdown -n \"aix test 02\" --immed"));
  EXPECT_EQ(ConsoleState("aix test 02"), "Not Activated");

  console().ClearRecord();
  const CommandOutcome destroyed = Terraform({"destroy", "-auto-approve", "-no-color"});
  ASSERT_EQ(destroyed.exit_code, 0) << destroyed.Describe();
  EXPECT_THAT(LinesOf("chsysstate"), IsEmpty());
  EXPECT_THAT(LinesOf("rmsyscfg"), IsEmpty());
  EXPECT_EQ(ConsoleState("aix test 02"), "Not Activated");
}

const nlohmann::json kRunningPartition = R"({
  "name": "tf-running-01",
  "lpar_id": 20,
  "state": "Running",
  "profiles": [{"name": "default"}]
})"_json;

TEST_F(LparLifecycleTest, CtrlCEndsTheShutdownWaitOfADestroyAtOnce) {
  // The partition never finishes powering off.
  ASSERT_NO_FATAL_FAILURE(
      StartConsole(ExampleWorldWith({kRunningPartition}), std::chrono::hours(1)));
  WriteConfig(R"(
resource "vantrel_lpar" "running" {
  system_name = "Server-9009-22A-SN78C3200"
  name        = "tf-running-01"
  desired_mem = 2048
}
)");
  const CommandOutcome imported = Terraform(
      {"import", "vantrel_lpar.running", std::string(kSystem) + "/tf-running-01"});
  ASSERT_EQ(imported.exit_code, 0) << imported.Describe();

  // The block leaves out settings the console holds, a change that cannot be made in place:
  // the normal plan that `terraform destroy` refreshes with would fail on it, so the destroy
  // goes without that refresh.
  std::chrono::milliseconds exit_after{0};
  const CommandOutcome destroyed = TerraformInterrupted(
      {"destroy", "-auto-approve", "-no-color", "-refresh=false"},
      [&] { return !LinesOf("chsysstate").empty(); }, exit_after);
  EXPECT_NE(destroyed.exit_code, 0) << destroyed.Describe();
  EXPECT_THAT(destroyed.out + destroyed.err, HasSubstr("Stopped waiting for LPAR shutdown"))
      << destroyed.Describe();
  // Well within one poll interval of 5 s plus Terraform's own shutdown.
  EXPECT_LT(exit_after, std::chrono::seconds(4)) << destroyed.Describe();
  EXPECT_THAT(LinesOf("rmsyscfg"), IsEmpty());
  EXPECT_EQ(ConsoleState("tf-running-01"), "Shutting Down");
  EXPECT_FALSE(StateResources(State()).empty()) << "the partition stays in state";
}

}  // namespace
}  // namespace vantrel::tftest

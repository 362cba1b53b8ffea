// Update and delete of `vantrel_lpar` and the actions of `vantrel_lpar_action`, run in
// process against the simulated console with a clock that passes the waits' time at once:
// which commands reach the console in which order, what each failure leaves in state, and
// how the waits end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "consoleclient/console/hmc.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/lpar_changes/lpar_power.h"
#include "hmcsim/ssh/server.h"
#include "manual_clock_env.h"
#include "provider_data/data.h"
#include "resource/lpar/lpar_resource.h"
#include "resource/lpar/lpar_schema.h"
#include "resource/lpar_action/lpar_action_resource.h"
#include "resource/lpar_action/lpar_action_schema.h"
#include "test_support.h"

namespace vantrel::resource {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;
using ::testing::StartsWith;

// Every command names this managed system, and the expected lines below spell it out literally.
constexpr const char* kLparResourceLifecycleSystem = "Server-9009-22A-SN78C3200";

// The console with the example world, and the provider's Data for it on a manual clock.
class ResourceLifecycleTest : public ::testing::Test {
 protected:
  // This can run again mid-test to get a fresh console with another shutdown duration. It replaces
  // server_ and data_ and clears the record, so each phase starts with an empty command log.
  void StartConsole(std::chrono::milliseconds shutdown_duration) {
    hmcsim::ServerOptions options = vantrel::testing::SimOptions();
    options.world_json = vantrel::testing::ExampleWorldJson();
    options.activation_duration = std::chrono::milliseconds(60);
    // A long shutdown_duration (one hour, in some tests) keeps a power-off in "Shutting Down" for
    // the whole wait, which is how the timeout and stop paths are reached.
    options.shutdown_duration = shutdown_duration;
    server_ = vantrel::testing::StartSim(std::move(options));
    ASSERT_NE(server_, nullptr);
    // The HMC takes clock_, so its waits go through the manual clock, whose Sleeps() the tests
    // count.
    auto hmc = console::NewHMC(vantrel::testing::ConfigFor(*server_, dir_), clock_);
    ASSERT_TRUE(hmc) << hmc.error().message();
    ASSERT_TRUE((*hmc)->Connect());
    auto data = std::make_shared<provider::Data>();
    // Client points into the HMC object. Moving the owning pointer into data->HMC keeps that
    // object where it is, so the pointer stays valid while data_ lives.
    data->Client = &(*hmc)->GetClient();
    data->HMC = std::move(*hmc);
    data->Environment = &clock_;
    // The Data is wrapped under the provider's type name, as the framework would hand it to
    // Configure.
    data_ = tf::ProviderData::Of(std::shared_ptr<provider::Data>(std::move(data)),
                                 provider::kDataTypeName);
    // Clearing the record here means Lines() and Changes() hold only what a test itself causes,
    // not anything from setting up the connection.
    server_->ClearRecord();
  }
  void SetUp() override { StartConsole(std::chrono::milliseconds(60)); }
  void TearDown() override {
    // Provider data, which owns the connection, is released before the console stops.
    data_ = {};
    if (server_) server_->Stop();
  }

  template <typename R>
  std::unique_ptr<R> Configured() {
    auto resource = std::make_unique<R>();
    tf::Diagnostics diagnostics;
    resource->Configure(data_, diagnostics);
    EXPECT_FALSE(diagnostics.HasError()) << diagnostics;
    return resource;
  }

  // The command lines the console ran that start with one of `prefixes`.
  std::vector<std::string> Lines(const std::vector<std::string>& prefixes = {""}) const {
    std::vector<std::string> lines;
    for (const hmcsim::CommandRecord& record : server_->ExecutedCommands()) {
      for (const std::string& prefix : prefixes) {
        if (record.line.starts_with(prefix)) {
          lines.push_back(record.line);
          break;
        }
      }
    }
    return lines;
  }
  std::vector<std::string> Changes() const {
    // Reads such as lssyscfg and lshwres are left out, so expectations list only the commands that
    // change the console.
    return Lines({"chsysstate", "chsyscfg", "chhwres", "rmsyscfg", "rmvterm", "mksyscfg",
                  "lpar_netboot"});
  }

  std::string StateOf(const std::string& lpar) const {
    // A separate client is used, so the read does not touch the resource's connection. Its
    // lssyscfg does land in the server's record, though, which is why a test that reads a state
    // before acting clears the record afterwards.
    auto client = console::NewClient(vantrel::testing::ConfigFor(*server_, dir_));
    if (!client || !(*client)->Connect()) return "no connection";
    auto state = console::GetLPARState(**client, kLparResourceLifecycleSystem, lpar);
    // Errors come back as text, so a test can match a console code such as HSCL8012 instead of
    // handling a Result.
    return state ? *state : "error: " + state.error().message();
  }

  vantrel::testing::ManualClockEnv clock_{std::chrono::milliseconds(20)};
  vantrel::testing::TempDir dir_;
  std::unique_ptr<hmcsim::Server> server_;
  tf::ProviderData data_;
};

// linux-web-01 as Terraform would have it in state: running, with a SCSI client adapter
// served by vios1 slot 12 and a Fibre Channel one served by vios2 slot 22.
lparResourceModel WebState() {
  // The SCSI and FC client adapters name their server ends. Those ends are what a delete removes
  // from vios1 and vios2 after the partition itself is gone.
  lparResourceModel model{};
  // The ID has the form "<system>/<name>". A rename must rewrite it in the same form.
  model.ID = tf::String::Known(std::string(kLparResourceLifecycleSystem) + "/linux-web-01");
  model.SystemName = tf::String::Known(kLparResourceLifecycleSystem);
  model.Name = tf::String::Known("linux-web-01");
  model.ProfileName = tf::String::Known("default");
  model.Mem = tf::Int64::Known(8192);
  model.MinMem = tf::Int64::Known(2048);
  model.MaxMem = tf::Int64::Known(16384);
  model.AutoStart = tf::Bool::Known(false);
  model.ShutdownOnDestroy = tf::Bool::Known(true);
  model.LparID = tf::Int64::Known(4);
  virtualSCSIAdapterModel scsi{};
  scsi.VirtualSlotNumber = tf::Int64::Known(3);
  scsi.ClientOrServer = tf::String::Known("client");
  scsi.RemoteLparName = tf::String::Known("vios1");
  scsi.RemoteSlotNumber = tf::Int64::Known(12);
  virtualFCAdapterModel fc{};
  fc.VirtualSlotNumber = tf::Int64::Known(6);
  fc.ClientOrServer = tf::String::Known("client");
  fc.RemoteLparName = tf::String::Known("vios2");
  fc.RemoteSlotNumber = tf::Int64::Known(22);
  model.VirtualSCSIAdapters = tf::NestedList<virtualSCSIAdapterModel>::Known({scsi});
  model.VirtualFCAdapters = tf::NestedList<virtualFCAdapterModel>::Known({fc});
  return model;
}

// The model is encoded through the schema, so it reaches the resource in the same typed form the
// framework passes.
tf::Value Encode(const lparResourceModel& model) { return LPARResourceSchema().Encode(model); }

tf::Diagnostics Delete(lparResource& resource, const lparResourceModel& prior,
                       std::stop_token stop = {}) {
  tf::DeleteResponse response;
  resource.Delete({.prior_state = Encode(prior), .private_state = "", .stop = stop}, response);
  return response.diagnostics;
}

TEST_F(ResourceLifecycleTest, DeletePowersOffWaitsDeletesThenCleansTheServers) {
  auto resource = Configured<lparResource>();
  const tf::Diagnostics diagnostics = Delete(*resource, WebState());
  ASSERT_FALSE(diagnostics.HasError()) << diagnostics;
  // The order matters. The partition is shut down immediately and deleted only after the wait, and
  // only once it is gone are the server adapters removed and the servers' profiles saved.
  EXPECT_THAT(
      Changes(),
      ElementsAre(
          "chsysstate -r lpar -m Server-9009-22A-SN78C3200 -o shutdown -n linux-web-01 --immed",
          "rmvterm -m Server-9009-22A-SN78C3200 -p linux-web-01",
          "rmsyscfg -r lpar -m Server-9009-22A-SN78C3200 -n linux-web-01",
          StartsWith("chhwres -r virtualio -m Server-9009-22A-SN78C3200 -o r --id 2"),
          StartsWith("chhwres -r virtualio -m Server-9009-22A-SN78C3200 -o r --id 1"),
          StartsWith("mksyscfg -r prof -m Server-9009-22A-SN78C3200 -o save --id 1"),
          StartsWith("mksyscfg -r prof -m Server-9009-22A-SN78C3200 -o save --id 2")));
  // At least one sleep shows that the state was polled until it reached "Not Activated", rather
  // than read once.
  EXPECT_GE(clock_.Sleeps(), 1) << "the first reading came before the partition was down";
  // Reading the deleted partition afterwards fails with the console's HSCL8012.
  EXPECT_THAT(StateOf("linux-web-01"), HasSubstr("HSCL8012"));
}

// The wait limit is 2 minutes with a reading every 5 s, and the shutdown takes an hour. That gives
// 120 / 5 = 24 sleeps, then a timeout error and no rmsyscfg.
TEST_F(ResourceLifecycleTest, DeleteEndsItsWaitOnTheLimitOrOnStop) {
  StartConsole(std::chrono::hours(1));  // a power-off that never completes
  auto resource = Configured<lparResource>();
  const tf::Diagnostics timed_out = Delete(*resource, WebState());
  ASSERT_TRUE(timed_out.HasError());
  EXPECT_EQ(timed_out[0].summary, "Timeout waiting for LPAR shutdown");
  EXPECT_EQ(timed_out[0].detail,
            "LPAR linux-web-01 did not reach 'Not Activated' state within 2m0s (current: "
            "Shutting Down)");
  EXPECT_EQ(clock_.Sleeps(), 24) << "one reading at once, then one every 5 s for 2 minutes";
  EXPECT_THAT(Lines({"rmsyscfg"}), IsEmpty());

  // Terraform asked the provider to stop: the first reading is taken, the sleep after it is
  // not.
  StartConsole(std::chrono::hours(1));
  resource = Configured<lparResource>();
  std::stop_source stop;
  // Stop is requested before Delete even starts, so the wait ends after its first reading with a
  // distinct summary, and again nothing is deleted.
  stop.request_stop();
  const tf::Diagnostics stopped = Delete(*resource, WebState(), stop.get_token());
  ASSERT_TRUE(stopped.HasError());
  EXPECT_EQ(stopped[0].summary, "Stopped waiting for LPAR shutdown");
  EXPECT_THAT(Lines({"rmsyscfg"}), IsEmpty());
}

// An earlier destroy powered the partition off and was stopped while waiting: the console
// deletes it only once it is down, and it needs no second power-off.
TEST_F(ResourceLifecycleTest, DeleteOfAPartitionShuttingDownWaitsWithoutPoweringOffAgain) {
  // A 300 ms shutdown lets the earlier power-off still be running when the delete reads the state.
  StartConsole(std::chrono::milliseconds(300));
  auto client = console::NewClient(vantrel::testing::ConfigFor(*server_, dir_));
  ASSERT_TRUE(client && (*client)->Connect());
  ASSERT_TRUE(console::PowerOffLPAR(**client, kLparResourceLifecycleSystem, "linux-web-01"));
  // The record is cleared after this state read and the earlier power-off, so the checks below see
  // only the delete's own commands.
  ASSERT_EQ(StateOf("linux-web-01"), "Shutting Down");
  server_->ClearRecord();
  auto resource = Configured<lparResource>();
  const tf::Diagnostics diagnostics = Delete(*resource, WebState());
  ASSERT_FALSE(diagnostics.HasError()) << diagnostics;
  // Since the partition is already shutting down, no chsysstate is sent; the delete only waits,
  // then sends a single rmsyscfg.
  EXPECT_THAT(Lines({"chsysstate"}), IsEmpty());
  EXPECT_THAT(Lines({"rmsyscfg"}), SizeIs(1));
  EXPECT_GE(clock_.Sleeps(), 1) << "the delete did not wait for the partition to be down";
}

TEST_F(ResourceLifecycleTest, DeleteWithoutShutdownSendsTheDeleteAndKeepsTheServersOnRefusal) {
  lparResourceModel state = WebState();
  state.ShutdownOnDestroy = tf::Bool::Known(false);
  auto resource = Configured<lparResource>();
  // With ShutdownOnDestroy false, the delete skips both the state read and the wait and sends
  // rmsyscfg to a running partition. The console refuses it, and the error surfaces as "Failed to
  // delete LPAR".
  const tf::Diagnostics diagnostics = Delete(*resource, state);
  ASSERT_TRUE(diagnostics.HasError());
  EXPECT_EQ(diagnostics[0].summary, "Failed to delete LPAR");
  EXPECT_THAT(Lines({"lssyscfg"}), IsEmpty()) << "no state is read";
  // The partition stays, so its storage paths must stay too.
  EXPECT_THAT(Changes(), ElementsAre(StartsWith("rmvterm"), StartsWith("rmsyscfg")));
  EXPECT_EQ(StateOf("linux-web-01"), "Running");
}

TEST_F(ResourceLifecycleTest, DeleteOfAnInactivePartitionNeedsNoPowerOff) {
  lparResourceModel state = WebState();
  state.ID = tf::String::Known(std::string(kLparResourceLifecycleSystem) + "/aix test 02");
  state.Name = tf::String::Known("aix test 02");
  state.ShutdownOnDestroy = tf::Bool::Null();  // an imported state: true
  // Null adapter lists name no server ends, so no chhwres or profile saves follow the delete.
  state.VirtualSCSIAdapters = tf::NestedList<virtualSCSIAdapterModel>::Null();
  state.VirtualFCAdapters = tf::NestedList<virtualFCAdapterModel>::Null();
  auto resource = Configured<lparResource>();
  const tf::Diagnostics diagnostics = Delete(*resource, state);
  ASSERT_FALSE(diagnostics.HasError()) << diagnostics;
  EXPECT_THAT(Changes(), ElementsAre(StartsWith("rmvterm"), StartsWith("rmsyscfg")));
  // The partition is already inactive, so there is no power-off and no wait: zero sleeps.
  EXPECT_EQ(clock_.Sleeps(), 0);
}

// The state and the diagnostics are kept together, so tests can check what Update left in state
// even when it fails.
struct UpdateResult {
  tf::Value state;
  tf::Diagnostics diagnostics;
};

UpdateResult Update(lparResource& resource, const lparResourceModel& prior,
                    const lparResourceModel& plan) {
  // The response starts out holding the prior state, as the framework sends it. Whatever Update
  // writes over it, or leaves alone, is what gets recorded.
  tf::UpdateResponse response{Encode(prior), "", {}};
  resource.Update({.config = Encode(plan),
                   .plan = Encode(plan),
                   .prior_state = Encode(prior),
                   .private_state = "",
                   .stop = {}},
                  response);
  return {response.state, response.diagnostics};
}

TEST_F(ResourceLifecycleTest, UpdateRenamesAndChangesRunningMemory) {
  const lparResourceModel prior = WebState();
  lparResourceModel plan = prior;
  plan.Name = tf::String::Known("linux-web-02");
  plan.ID = tf::String::Known(std::string(kLparResourceLifecycleSystem) + "/linux-web-02");
  plan.Mem = tf::Int64::Known(10240);
  plan.DesiredMem = plan.Mem;  // the plan copies the alias into its canonical attribute
  plan.AutoStart = tf::Bool::Known(true);
  auto resource = Configured<lparResource>();
  const UpdateResult result = Update(*resource, prior, plan);
  ASSERT_FALSE(result.diagnostics.HasError()) << result.diagnostics;
  // The rename goes first, and every later command names linux-web-02. Running memory is added as
  // the difference, 10240 − 8192 = 2048, and then the profile gets the full 10240.
  EXPECT_THAT(
      Changes(),
      ElementsAre("chsyscfg -r lpar -m Server-9009-22A-SN78C3200 -i "
                  "\"name=linux-web-01,new_name=linux-web-02\"",
                  "chsyscfg -r lpar -m Server-9009-22A-SN78C3200 -i "
                  "\"name=linux-web-02,auto_start=1\"",
                  "chhwres -r mem -m Server-9009-22A-SN78C3200 -o a -p linux-web-02 -q 2048",
                  "chsyscfg -r prof -m Server-9009-22A-SN78C3200 -i "
                  "\"name=default,lpar_name=linux-web-02,desired_mem=10240\""));
  EXPECT_EQ(result.state.Attribute("id").AsString(),
            std::string(kLparResourceLifecycleSystem) + "/linux-web-02");
  EXPECT_EQ(result.state.Attribute("state").AsString(), "Running");
}

// Only chhwres -r mem fails. The rename before it already took effect, so the state must carry the
// new name and ID, even though the update as a whole fails.
TEST_F(ResourceLifecycleTest, AFailureAfterTheRenameStillRecordsTheNewName) {
  const lparResourceModel prior = WebState();
  lparResourceModel plan = prior;
  plan.Name = tf::String::Known("linux-web-02");
  plan.Mem = tf::Int64::Known(12288);
  plan.DesiredMem = plan.Mem;
  // The forced failure matches by prefix, so only the memory change fails. The console's text
  // still reaches the diagnostic.
  server_->AddForcedFailure({.line_prefix = "chhwres -r mem",
                             .exit_status = 1,
                             .stdout_text = "HSCL2957 The partition is not responding.",
                             .stderr_text = ""});
  auto resource = Configured<lparResource>();
  const UpdateResult result = Update(*resource, prior, plan);
  ASSERT_TRUE(result.diagnostics.HasError());
  EXPECT_EQ(result.diagnostics[0].summary, "Failed to change the running LPAR");
  EXPECT_EQ(result.state.Attribute("name").AsString(), "linux-web-02");
  EXPECT_EQ(result.state.Attribute("id").AsString(),
            std::string(kLparResourceLifecycleSystem) + "/linux-web-02");
  // The memory did not change, so the state keeps the old size.
  EXPECT_EQ(result.state.Attribute("mem"), tf::Value::Int64(8192));
}

// The connection is cut after the rename ran: the rename is not sent again, and the state
// follows the partition to whichever name the console knows it by.
TEST_F(ResourceLifecycleTest, ARenameOfUnknownOutcomeRecordsTheNameTheConsoleHas) {
  using Moment = hmcsim::Server::DropMoment;
  // Each moment gets a fresh console. kAfterRunning means the console did rename before the
  // connection dropped; kBeforeRunning means it did not. Either way the resource must read back
  // the name the console actually has.
  for (const Moment moment : {Moment::kAfterRunning, Moment::kBeforeRunning}) {
    StartConsole(std::chrono::milliseconds(60));
    const lparResourceModel prior = WebState();
    lparResourceModel plan = prior;
    plan.Name = tf::String::Known("linux-web-02");
    // Only the first chsyscfg -r lpar is dropped, and that is the rename, since the plan changes
    // nothing else.
    server_->DropConnectionOnce("chsyscfg -r lpar", moment);
    auto resource = Configured<lparResource>();
    const UpdateResult result = Update(*resource, prior, plan);
    ASSERT_TRUE(result.diagnostics.HasError());
    EXPECT_EQ(result.diagnostics[0].summary, "Failed to rename LPAR");
    EXPECT_THAT(result.diagnostics[0].detail, HasSubstr("outcome unknown"));
    // The record holds the one dropped rename in both cases. A second line would mean Update
    // retried a command whose outcome was unknown.
    EXPECT_THAT(Lines({"chsyscfg"}), SizeIs(1)) << "the rename was sent again";
    const std::string name = moment == Moment::kAfterRunning ? "linux-web-02" : "linux-web-01";
    EXPECT_EQ(result.state.Attribute("name").AsString(), name);
    EXPECT_EQ(result.state.Attribute("id").AsString(),
              std::string(kLparResourceLifecycleSystem) + "/" + name);
  }
}

TEST_F(ResourceLifecycleTest, RefusedChangesSendNothing) {
  const lparResourceModel prior = WebState();
  lparResourceModel plan = prior;
  plan.Name = tf::String::Known("linux-web-02");
  // Changes to lpar_id and lpar_env are refused as a whole. Even the rename planned alongside them
  // is not sent.
  plan.LparID = tf::Int64::Known(9);
  plan.LPAREnv = tf::String::Known("os400");
  auto resource = Configured<lparResource>();
  const UpdateResult result = Update(*resource, prior, plan);
  ASSERT_TRUE(result.diagnostics.HasError());
  EXPECT_EQ(result.diagnostics[0].summary, "In-place update not supported");
  EXPECT_EQ(result.diagnostics[0].detail,
            "Modifying the following LPAR attributes is not supported on an existing partition: "
            "lpar_env, lpar_id. Please delete and recreate the LPAR to change these values.");
  // Even reads are absent, so the refusal is decided from the plan and the prior state alone.
  EXPECT_THAT(server_->ExecutedCommands(), IsEmpty());
}

// A create's response as the framework starts it: no state yet.
tf::CreateResponse NewCreateResponse(const lparActionResourceModel& plan) {
  // A null of the schema's type is given, so a failed Create that writes nothing leaves no state
  // recorded.
  return {tf::Value::Null(LPARActionResourceSchema().Encode(plan).type()), "", {}};
}

// One action on one partition of the example world.
struct ActionCase {
  // The field holds a name as it appears in commands, with quotes when the name has spaces. The
  // loop strips the quotes before putting the name in the plan.
  std::string name;
  std::string lpar;
  std::string action;
  bool force = false;
  std::string profile;
  std::vector<std::string> changes;  // the change commands, each cut after `-n NAME` / -b mode
  std::string warning;               // the summary of the one warning, or empty
  std::string final_state;
};

TEST_F(ResourceLifecycleTest, EachActionDoesWhatItsStateCallsFor) {
  const std::string on = "chsysstate -r lpar -m Server-9009-22A-SN78C3200 -o on -n ";
  const std::string off = "chsysstate -r lpar -m Server-9009-22A-SN78C3200 -o shutdown -n ";
  const std::string os = "chsysstate -r lpar -m Server-9009-22A-SN78C3200 -o osshutdown -n ";
  // Each case names the commands expected for the action and the partition's state. Example: "Open
  // Firmware forced" on running linux-web-01 sends an immediate shutdown, then "-o on -b of", and
  // warns "Forcing Open Firmware boot".
  const ActionCase cases[] = {
      {"start an inactive partition", "\"aix test 02\"", "start", false, "",
       {on + "\"aix test 02\""}, "", "Running"},
      {"start with a profile", "\"aix test 02\"", "start", false, "aix test 02",
       {on + "\"aix test 02\" -f \"aix test 02\""}, "", "Running"},
      {"start a running partition", "linux-web-01", "start", false, "", {},
       "LPAR already running", "Running"},
      {"Open Firmware from inactive", "\"aix test 02\"", "of", false, "",
       {on + "\"aix test 02\" -b of"}, "", "Open Firmware"},
      {"Open Firmware on a running partition without force", "linux-web-01", "of", false, "",
       {}, "LPAR already running", "Running"},
      {"Open Firmware forced", "linux-web-01", "of", true, "",
       {off + "linux-web-01 --immed", on + "linux-web-01 -b of"}, "Forcing Open Firmware boot",
       "Open Firmware"},
      {"SMS forced", "linux-web-01", "sms", true, "",
       {off + "linux-web-01 --immed", on + "linux-web-01 -b sms"}, "Forcing SMS boot",
       "Open Firmware"},
      {"SMS from inactive", "\"aix test 02\"", "sms", false, "",
       {on + "\"aix test 02\" -b sms"}, "", "Open Firmware"},
      {"restart a running partition", "linux-web-01", "restart", false, "",
       {os + "linux-web-01 --immed --restart"}, "", "Running"},
      {"restart an inactive partition starts it", "\"aix test 02\"", "restart", false, "",
       {on + "\"aix test 02\""}, "LPAR not running", "Running"},
      {"shutdown", "linux-web-01", "shutdown", false, "", {os + "linux-web-01"}, "",
       "Not Activated"},
      {"shutdown of an inactive partition", "\"aix test 02\"", "shutdown", false, "", {},
       "LPAR already stopped", "Not Activated"},
      {"hard shutdown", "linux-web-01", "hard_shutdown", false, "",
       {off + "linux-web-01 --immed"}, "", "Not Activated"},
      {"hard shutdown of an inactive partition", "\"aix test 02\"", "hard_shutdown", false, "",
       {}, "LPAR already stopped", "Not Activated"},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh console, so earlier actions cannot change the starting state of a
    // later one.
    StartConsole(std::chrono::milliseconds(60));
    // A quoted name such as "\"aix test 02\"" becomes aix test 02 by dropping its first and last
    // characters.
    const std::string lpar = c.lpar.starts_with('"') ? c.lpar.substr(1, c.lpar.size() - 2) : c.lpar;
    lparActionResourceModel plan{};
    plan.SystemName = tf::String::Known(kLparResourceLifecycleSystem);
    plan.Name = tf::String::Known(lpar);
    plan.Action = tf::String::Known(c.action);
    plan.Force = tf::Bool::Known(c.force);
    if (!c.profile.empty()) plan.ProfileName = tf::String::Known(c.profile);
    // WaitForState is set to the expected final state, so Create returns only after the console
    // reports it. The state attribute is then compared against that same value.
    plan.WaitForState = tf::String::Known(c.final_state);
    plan.Timeout = tf::Int64::Known(300);
    plan.ID = tf::String::Unknown();
    plan.State = tf::String::Unknown();
    auto resource = Configured<lparActionResource>();
    tf::CreateResponse response = NewCreateResponse(plan);
    resource->Create({.config = LPARActionResourceSchema().Encode(plan),
                      .plan = LPARActionResourceSchema().Encode(plan),
                      .stop = {}},
                     response);
    ASSERT_FALSE(response.diagnostics.HasError()) << response.diagnostics;
    // Changes() are compared exactly. An action that needs no command must send none, and a
    // warning alone explains why.
    EXPECT_EQ(Changes(), c.changes);
    std::vector<std::string> warnings;
    for (const auto& item : response.diagnostics) warnings.push_back(item.summary);
    EXPECT_EQ(warnings, c.warning.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{c.warning});
    EXPECT_EQ(response.state.Attribute("state").AsString(), c.final_state);
    // An action's ID has the form "<system>/<partition>/<action>".
    EXPECT_EQ(response.state.Attribute("id").AsString(),
              std::string(kLparResourceLifecycleSystem) + "/" + lpar + "/" + c.action);
  }
}

// What an action's configuration alone decides, and the network boot with its addresses.
TEST_F(ResourceLifecycleTest, ActionSettingsDecideBeforeAnythingChanges) {
  // This builds a complete, valid network boot. Each case then alters one part of it, so any
  // refusal can be traced to that one change.
  const auto configure = [](lparActionResourceModel& m) {
    m.SystemName = tf::String::Known(kLparResourceLifecycleSystem);
    m.Name = tf::String::Known("linux-web-01");
    m.Action = tf::String::Known("netboot");
    m.Timeout = tf::Int64::Known(300);
    m.NetbootServerIP = tf::String::Known("10.0.0.1");
    m.NetbootGatewayIP = tf::String::Known("10.0.0.254");
    m.NetbootClientIP = tf::String::Known("10.0.0.50");
    m.NetbootSubnetMask = tf::String::Known("255.255.255.0");
    m.ID = tf::String::Unknown();
    m.State = tf::String::Unknown();
  };
  const struct {
    std::string name;
    std::function<void(lparActionResourceModel&)> change;
    std::string error;  // the summary of the error, or empty
    std::vector<std::string> changes;
  } cases[] = {
      {"the action's name is case-sensitive",
       [](lparActionResourceModel& m) { m.Action = tf::String::Known("Start"); },
       "Invalid action",
       {}},
      {"network parameters need all four addresses",
       [](lparActionResourceModel& m) { m.NetbootSubnetMask = tf::String::Null(); },
       "Missing netboot parameters",
       {}},
      {"a network boot without addresses is refused before anything is sent",
       [](lparActionResourceModel& m) {
         m.NetbootServerIP = tf::String::Null();
         m.NetbootGatewayIP = tf::String::Null();
         m.NetbootClientIP = tf::String::Null();
         m.NetbootSubnetMask = tf::String::Null();
       },
       "Missing netboot parameters",
       {}},
      {"without a profile the partition's default profile boots",
       [](lparActionResourceModel&) {},
       "",
       {"lpar_netboot -f -i -t ent -s auto -d auto -S 10.0.0.1 -G 10.0.0.254 -C 10.0.0.50 -K "
        "255.255.255.0 linux-web-01 default Server-9009-22A-SN78C3200"}},
      {"a MAC address and a location code exclude each other",
       [](lparActionResourceModel& m) {
         m.NetbootMACAddress = tf::String::Known("8A5E12040002");
         m.NetbootPhysicalLoc = tf::String::Known("U9009.22A.78C3200-V4-C2-T1");
       },
       "Invalid netboot configuration",
       {}},
      {"with its addresses the network boot runs whatever the state",
       [](lparActionResourceModel& m) { m.ProfileName = tf::String::Known("default"); },
       "",
       {"lpar_netboot -f -i -t ent -s auto -d auto -S 10.0.0.1 -G 10.0.0.254 -C 10.0.0.50 -K "
        "255.255.255.0 linux-web-01 default Server-9009-22A-SN78C3200"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartConsole(std::chrono::milliseconds(60));
    lparActionResourceModel plan{};
    configure(plan);
    c.change(plan);
    auto resource = Configured<lparActionResource>();
    tf::CreateResponse response = NewCreateResponse(plan);
    resource->Create({.config = LPARActionResourceSchema().Encode(plan),
                      .plan = LPARActionResourceSchema().Encode(plan),
                      .stop = {}},
                     response);
    // A refused action sends no change command and leaves the state null, so nothing is recorded
    // for it.
    if (c.error.empty()) {
      EXPECT_FALSE(response.diagnostics.HasError()) << response.diagnostics;
    } else {
      ASSERT_TRUE(response.diagnostics.HasError());
      EXPECT_EQ(response.diagnostics[0].summary, c.error);
      EXPECT_TRUE(response.state.IsNull());
    }
    EXPECT_EQ(Changes(), c.changes);
  }
}

TEST_F(ResourceLifecycleTest, ActionWaitsEndOnTheirLimitAndRefreshKeepsTheActionOnErrors) {
  // The one-hour shutdown never ends within the 10 s limit. With a reading at once and then one
  // every 5 s, that gives 10 / 5 = 2 sleeps before the timeout.
  StartConsole(std::chrono::hours(1));
  lparActionResourceModel plan{};
  plan.SystemName = tf::String::Known(kLparResourceLifecycleSystem);
  plan.Name = tf::String::Known("linux-web-01");
  plan.Action = tf::String::Known("hard_shutdown");
  plan.WaitForState = tf::String::Known("not activated");
  plan.Timeout = tf::Int64::Known(10);
  plan.ID = tf::String::Unknown();
  plan.State = tf::String::Unknown();
  auto resource = Configured<lparActionResource>();
  tf::CreateResponse created = NewCreateResponse(plan);
  resource->Create({.config = LPARActionResourceSchema().Encode(plan),
                    .plan = LPARActionResourceSchema().Encode(plan),
                    .stop = {}},
                   created);
  ASSERT_TRUE(created.diagnostics.HasError());
  EXPECT_EQ(created.diagnostics[0].summary, "Timeout waiting for state");
  EXPECT_EQ(created.diagnostics[0].detail,
            "timeout waiting for LPAR linux-web-01 to reach state 'not activated' (current: "
            "'Shutting Down')");
  EXPECT_EQ(clock_.Sleeps(), 2);
  // The power-off happened, so the resource is recorded (Terraform taints it).
  ASSERT_FALSE(created.state.IsNull());

  // A refresh over a console that cannot run the query keeps the action and says why.
  server_->AddForcedFailure({.line_prefix = "lssyscfg",
                             .exit_status = 255,
                             .stdout_text = "",
                             .stderr_text = "connection reset"});
  tf::ReadResponse read{created.state, "", {}};
  resource->Read({.state = created.state, .private_state = "", .stop = {}}, read);
  EXPECT_TRUE(read.diagnostics.HasError());
  EXPECT_FALSE(read.state.IsNull());

  // A partition that is gone takes the action with it.
  server_->ClearKnobs();
  lparActionResourceModel gone = plan;
  gone.Name = tf::String::Known("no-such-lpar");
  gone.ID = tf::String::Known("x");
  gone.State = tf::String::Known("Running");
  const tf::Value gone_state = LPARActionResourceSchema().Encode(gone);
  tf::ReadResponse dropped{gone_state, "", {}};
  resource->Read({.state = gone_state, .private_state = "", .stop = {}}, dropped);
  EXPECT_FALSE(dropped.diagnostics.HasError()) << dropped.diagnostics;
  EXPECT_TRUE(dropped.state.IsNull());
}

}  // namespace
}  // namespace vantrel::resource

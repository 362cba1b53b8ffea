// Partition mobility and the remote restart switch over SSH against the simulated console:
// the exact command lines, the console's refusals surfacing with its text, moves followed to
// their end (completed, failed, stopped, out of time), names that reach the console as one
// literal value, names refused before anything is sent, and the password of a move to another
// console kept out of every error.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/log.h"
#include "connected_sim_test.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/mobility/lpm_migrate.h"
#include "consoleclient/mobility/lpm_queries.h"
#include "consoleclient/mobility/lpm_status.h"
#include "consoleclient/mobility/lpm_validation.h"
#include "consoleclient/mobility/remote_restart.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/session/client.h"
#include "consoleclient/session/errors.h"
#include "hmcsim/ssh/server.h"
#include "manual_clock_env.h"
#include "test_support.h"

namespace vantrel::console {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// sys-a holds vios1 (a mover service partition, serving "web 01" SCSI adapters in its slots 11 and
// 13 to the client's slots 5 and 7, and a Fibre Channel one in its slot 12 to the client's slot 6),
// "web 01" (running with RMC), idle (not activated), flaky (running; its next move fails at 40%)
// and a\b$c`d e (running, a name for the shell to pass literally). sys-b holds the Virtual I/O
// Server "vios $2". The console at 10.9.9.9 manages far and takes the password "pa ss$1".
constexpr const char* kMobilityWorldJson = R"json({
  "console": {
    "hostname": "hmc9", "serial_num": "ABC1234", "type_model": "7063-CR1",
    "version": {"version": "10", "release": "3", "service_pack": "1050",
                "build_level": "2306080311", "base_version": "V10R3"}
  },
  "managed_systems": [
    {"name": "sys-a", "type_model": "9009-22A", "serial_num": "78C3200",
     "memory": {"installed_mb": 65536, "available_mb": 32768},
     "processors": {"installed_units": 16, "available_units": 8},
     "partitions": [
       {"name": "vios1", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
        "rmc_ipaddr": "10.0.0.1", "msp": true,
        "profiles": [{"name": "default", "virtual_adapters": {
          "scsi": [{"slot": 11, "adapter_type": "server", "remote_lpar_id": 2, "remote_slot": 5},
                   {"slot": 13, "adapter_type": "server", "remote_lpar_id": 2, "remote_slot": 7}],
          "fc": [{"slot": 12, "adapter_type": "server", "remote_lpar_id": 2,
                  "remote_slot": 6}]}}]},
       {"name": "web 01", "lpar_id": 2, "state": "Running", "rmc_ipaddr": "10.0.0.2",
        "profiles": [{"name": "normal", "virtual_adapters": {
          "scsi": [{"slot": 5, "remote_lpar_id": 1, "remote_slot": 11},
                   {"slot": 7, "remote_lpar_id": 1, "remote_slot": 13}],
          "fc": [{"slot": 6, "remote_lpar_id": 1, "remote_slot": 12}]}}]},
       {"name": "idle", "lpar_id": 3, "profiles": [{"name": "default"}]},
       {"name": "flaky", "lpar_id": 4, "state": "Running", "rmc_ipaddr": "10.0.0.4",
        "profiles": [{"name": "default"}]},
       {"name": "a\\b$c`d e", "lpar_id": 5, "state": "Running", "rmc_ipaddr": "10.0.0.5",
        "profiles": [{"name": "default"}]}
     ]},
    {"name": "sys-b", "type_model": "9105-42A", "serial_num": "7812345",
     "memory": {"installed_mb": 65536, "available_mb": 32768},
     "processors": {"installed_units": 16, "available_units": 8},
     "partitions": [
       {"name": "vios $2", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
        "rmc_ipaddr": "10.0.1.1", "profiles": [{"name": "default"}]}
     ]}
  ],
  "remote_consoles": [
    {"ipaddr": "10.9.9.9", "user": "hscroot", "password": "pa ss$1",
     "managed_systems": [{"name": "far", "type_model": "9080-HEX", "serial_num": "7899999",
                          "memory": {"installed_mb": 65536},
                          "processors": {"installed_units": 16}}]}
  ],
  "migration_failures": [
    {"system": "sys-a", "lpar_name": "flaky", "at_percent": 40,
     "message": "HSCLA318 The mover service partition lost its connection."}
  ]
})json";

// A console over kMobilityWorldJson whose moves take `migration`, and a connected client.
class MobilityTest : public ConnectedSimTest {
 protected:
  explicit MobilityTest(std::chrono::milliseconds migration = std::chrono::milliseconds(0))
      : ConnectedSimTest(kMobilityWorldJson), migration_(migration) {}

  void AdjustOptions(hmcsim::ServerOptions& options) override {
    options.migration_duration = migration_;
  }

  [[nodiscard]] std::string StateOn(const std::string& system, const std::string& lpar) const {
    const Result<std::string> state = GetLPARState(*client_, system, lpar);
    return state ? *state : "error: " + state.error().message();
  }

  const std::chrono::milliseconds migration_;
};

// Moves that are still running when the test ends.
class EndlessMobilityTest : public MobilityTest {
 protected:
  EndlessMobilityTest() : MobilityTest(std::chrono::hours(1)) {}
};

// Moves that take a little real time, so that a wait sees them run.
class TimedMobilityTest : public MobilityTest {
 protected:
  TimedMobilityTest() : MobilityTest(std::chrono::milliseconds(500)) {}
};

Error failure(const Status& status) { return status ? Error::New("<succeeded>") : status.error(); }

template <typename T>
Error failure(const Result<T>& result) {
  return result ? Error::New("<succeeded>") : result.error();
}

LPMOperation fullOperation() {
  LPMOperation lpm;
  lpm.LPARName = "web 01";
  lpm.SourceSystem = "sys-a";
  lpm.TargetSystem = "sys-b";
  lpm.TargetProfileName = "moved";
  lpm.VirtualSCSIMappings = {{.ClientSlot = 5,
                              .SourceVIOSName = "vios1",
                              .SourceVIOSSlot = 11,
                              .TargetVIOSName = "vios $2",
                              .TargetVIOSSlot = 30,
                              .TargetBackingDev = ""},
                             {.ClientSlot = 7,
                              .SourceVIOSName = "vios1",
                              .SourceVIOSSlot = 13,
                              .TargetVIOSName = "vios $2",
                              .TargetVIOSSlot = 0,
                              .TargetBackingDev = ""}};
  lpm.VirtualFCMappings = {{.ClientSlot = 6,
                            .SourceVIOSName = "vios1",
                            .SourceVIOSSlot = 12,
                            .TargetVIOSName = "vios $2",
                            .TargetVIOSSlot = 31,
                            .TargetPhysFCPort = "fcs0"}};
  lpm.OperationTimeout = 600;
  return lpm;
}

// fullOperation's line after "migrlpar -o <operation> ".
constexpr const char* kFullOperationLine =
    "-m sys-a -t sys-b -p \"web 01\" -n moved "
    "-i \"\\\"virtual_scsi_mappings=5/vios \\$2//30,7/vios \\$2/\\\","
    "virtual_fc_mappings=6/vios \\$2//31/fcs0\" -w 10";

// Each operation sends its command lines, whatever the console then answers; those with no
// console command send nothing.
TEST_F(EndlessMobilityTest, EachOperationSendsItsCommandLines) {
  const struct {
    std::function<void(const Client&)> operation;
    std::vector<std::string> lines;
  } cases[] = {
      {[](const Client& c) { (void)ValidateLPM(c, "sys-a", "sys-b", "web 01"); },
       {"migrlpar -o v -m sys-a -t sys-b -p \"web 01\""}},
      {[](const Client& c) { (void)ValidateLPMWithOptions(c, fullOperation()); },
       {std::string("migrlpar -o v ") + kFullOperationLine}},
      {[](const Client& c) { (void)MigrateLPAR(c, "sys-a", "sys-b", "no one"); },
       {"migrlpar -o m -m sys-a -t sys-b -p \"no one\""}},
      // An inactive move reads the partition's state first; the console decides by it.
      {[](const Client& c) { (void)MigrateLPARInactive(c, "sys-a", "sys-b", "idle"); },
       {"lssyscfg -r lpar -m sys-a --filter \"lpar_names=idle\" -F state",
        "migrlpar -o m -m sys-a -t sys-b -p idle"}},
      {[](const Client& c) {
         LPMOperation lpm;
         lpm.LPARName = "no one";
         lpm.SourceSystem = "sys-a";
         lpm.TargetSystem = "far";
         lpm.TargetHMC = "10.9.9.9";
         (void)MigrateLPARWithOptions(c, lpm);
       },
       {"migrlpar -o m -m sys-a -t far -p \"no one\" --ip 10.9.9.9"}},
      {[](const Client& c) { (void)GetLPMStatus(c, "sys-a", "sys-b", "web 01"); },
       {"lssyscfg -r lpar -m sys-a --filter \"lpar_names=web 01\" -F state"}},
      {[](const Client& c) { (void)RecoverLPM(c, "sys-a", "web 01"); },
       {"migrlpar -o r -m sys-a -p \"web 01\""}},
      {[](const Client& c) { (void)CancelLPM(c, "sys-a", "web 01"); },
       {"migrlpar -o s -m sys-a -p \"web 01\""}},
      {[](const Client& c) { (void)CleanupLPM(c, "sys-a", "web 01"); }, {}},
      {[](const Client& c) { (void)GetLPMMigrationHistory(c, "sys-a", "web 01"); }, {}},
      {[](const Client& c) { (void)GetRecommendedTargetVIOS(c, "sys-a", "sys-b", "web 01"); }, {}},
      {[](const Client& c) { (void)IsLPARMobileCapable(c, "sys-a", "web 01"); },
       {"lssyscfg -r lpar -m sys-a --filter \"lpar_names=web 01\" -F lpar_env",
        "lssyscfg -r sys -m sys-a -F active_lpar_mobility_capable,inactive_lpar_mobility_capable"}},
      // A Virtual I/O Server never moves: the system is not asked.
      {[](const Client& c) { (void)IsLPARMobileCapable(c, "sys-a", "vios1"); },
       {"lssyscfg -r lpar -m sys-a --filter \"lpar_names=vios1\" -F lpar_env"}},
      {[](const Client& c) { (void)ListMobileCapableLPARs(c, "sys-a"); },
       {"lssyscfg -r sys -m sys-a -F active_lpar_mobility_capable,inactive_lpar_mobility_capable",
        "lssyscfg -r lpar -m sys-a -F name,lpar_env"}},
      {[](const Client& c) { (void)GetSystemMobilityInfo(c, "sys-a"); },
       {"lssyscfg -r sys -m sys-a -F name,active_lpar_mobility_capable,"
        "inactive_lpar_mobility_capable",
        "lssyscfg -r lpar -m sys-a -F name,lpar_env,msp"}},
      {[](const Client& c) { (void)EnableSimplifiedRemoteRestart(c, "sys-a", "idle"); },
       {"chsyscfg -r lpar -m sys-a -i \"name=idle,simplified_remote_restart_capable=1\""}},
      {[](const Client& c) { (void)DisableSimplifiedRemoteRestart(c, "sys-a", "web 01"); },
       {"chsyscfg -r lpar -m sys-a -i \"name=web 01,simplified_remote_restart_capable=0\""}},
      {[](const Client& c) { (void)GetSRRStatus(c, "sys-a", "web 01"); },
       {"lssyscfg -r lpar -m sys-a --filter \"lpar_names=web 01\" -F "
        "simplified_remote_restart_capable,remote_restart_capable"}},
  };
  for (const auto& c : cases) {
    server_->ClearRecord();
    c.operation(*client_);
    EXPECT_EQ(Lines(), c.lines);
  }
}

// The console's refusal reaches the caller inside the operation's own text, with the
// runner's sentinel.
TEST_F(MobilityTest, TheConsolesRefusalsSurfaceWithItsText) {
  const struct {
    std::function<Error(const Client&)> operation;
    std::string prefix;
    std::string console_text;
  } cases[] = {
      {[](const Client& c) { return failure(MigrateLPAR(c, "sys-a", "sys-b", "vios1")); },
       "LPM migration failed for vios1 from sys-a to sys-b: HMC command failed: ",
       "HSCLA2C4 The partition vios1 is a Virtual I/O Server partition"},
      {[](const Client& c) { return failure(MigrateLPARInactive(c, "sys-a", "sys-b", "ghost")); },
       "inactive LPM migration failed for ghost from sys-a to sys-b: failed to get LPAR state "
       "for ghost on sys-a: ",
       "HSCL8012 The partition named ghost was not found."},
      {[](const Client& c) {
         LPMOperation lpm = fullOperation();
         lpm.VirtualSCSIMappings[1].TargetVIOSName = "vios9";
         return failure(MigrateLPARWithOptions(c, lpm));
       },
       "LPM migration failed for web 01: ",
       "HSCLA2CF The Virtual I/O Server vios9 was not found on the managed system sys-b."},
      {[](const Client& c) { return failure(RecoverLPM(c, "sys-a", "idle")); },
       "LPM recovery failed for idle on sys-a: ", "HSCLA2D2"},
      {[](const Client& c) { return failure(CancelLPM(c, "sys-a", "idle")); },
       "LPM cancel failed for idle on sys-a: ", "HSCLA2D2"},
      {[](const Client& c) { return failure(IsLPARMobileCapable(c, "sys-a", "ghost")); },
       "failed to check mobility capability for ghost: ",
       "HSCL8012 The partition named ghost was not found."},
      {[](const Client& c) { return failure(ListMobileCapableLPARs(c, "nope")); },
       "failed to list mobile capable LPARs on nope: ", "HSCL8012"},
      {[](const Client& c) { return failure(GetSystemMobilityInfo(c, "nope")); },
       "failed to get mobility info for nope: ", "HSCL8012"},
      {[](const Client& c) { return failure(EnableSimplifiedRemoteRestart(c, "sys-a", "web 01")); },
       "failed to enable SRR for web 01: ",
       "HSCLB0D3 The simplified remote restart capability of partition web 01 can only be "
       "changed while the partition is in the Not Activated state."},
      {[](const Client& c) { return failure(GetSRRStatus(c, "sys-a", "ghost")); },
       "failed to get SRR status for ghost: ", "HSCL8012"},
  };
  for (const auto& c : cases) {
    const Error error = c.operation(*client_);
    EXPECT_THAT(error.message(), StartsWith(c.prefix));
    EXPECT_THAT(error.message(), HasSubstr(c.console_text));
    EXPECT_TRUE(Is(error, ErrCommandFailed())) << error.message();
  }
}

TEST_F(MobilityTest, ValidationsReportTheConsolesVerdict) {
  const LPMValidationResult refused = ValidateLPM(*client_, "sys-a", "sys-b", "vios1");
  EXPECT_FALSE(refused.IsValid);
  EXPECT_THAT(refused.Errors, Not(IsEmpty()));
  EXPECT_EQ(refused.LPARName, "vios1");

  // The console moves a partition that is not activated inactive: nothing to ask for.
  EXPECT_TRUE(ValidateLPM(*client_, "sys-a", "sys-b", "idle").IsValid);

  const LPMValidationResult warned = ValidateLPM(*client_, "sys-a", "sys-b", "web 01");
  EXPECT_TRUE(warned.IsValid);
  EXPECT_THAT(warned.Errors, IsEmpty());
  EXPECT_THAT(warned.Warnings, Not(IsEmpty()));

  const LPMValidationResult clean = ValidateLPMWithOptions(*client_, fullOperation());
  EXPECT_TRUE(clean.IsValid);
  EXPECT_THAT(clean.Warnings, IsEmpty());
  EXPECT_THAT(clean.TargetVIOS, IsEmpty());

  // An unknown target prints no line that names an error: the runner's text stands in.
  const LPMValidationResult unknown = ValidateLPM(*client_, "sys-a", "nope", "web 01");
  EXPECT_FALSE(unknown.IsValid);
  ASSERT_EQ(unknown.Errors.size(), 1u);
  EXPECT_THAT(unknown.Errors[0], HasSubstr("HSCL8012 The managed system nope was not found."));
  EXPECT_THAT(unknown.Errors[0], StartsWith("HMC command failed: migrlpar -o v"));
}

TEST_F(MobilityTest, QueriesOfMobilityAndTheRemoteRestartSwitch) {
  EXPECT_EQ(IsLPARMobileCapable(*client_, "sys-a", "web 01"), true);
  EXPECT_EQ(IsLPARMobileCapable(*client_, "sys-a", "vios1"), false);
  EXPECT_EQ(ListMobileCapableLPARs(*client_, "sys-a"),
            (std::vector<std::string>{"web 01", "idle", "flaky", "a\\b$c`d e"}));
  EXPECT_EQ(ListMobileCapableLPARs(*client_, "sys-b"), std::vector<std::string>{});
  const Result<AttributeMap> info = GetSystemMobilityInfo(*client_, "sys-a");
  ASSERT_TRUE(info) << info.error().message();
  EXPECT_EQ(*info, (AttributeMap{{"name", "sys-a"},
                                 {"active_lpar_mobility_capable", "1"},
                                 {"inactive_lpar_mobility_capable", "1"},
                                 {"mobility_capable", "1"},
                                 {"mover_service_lpar", "vios1"}}));
  const Result<AttributeMap> no_movers = GetSystemMobilityInfo(*client_, "sys-b");
  ASSERT_TRUE(no_movers) << no_movers.error().message();
  EXPECT_EQ(no_movers->Get("mover_service_lpar"), "none");

  ASSERT_TRUE(EnableSimplifiedRemoteRestart(*client_, "sys-a", "idle"));
  EXPECT_EQ(GetSRRStatus(*client_, "sys-a", "idle"),
            (std::map<std::string, bool>{{"simplified_remote_restart_capable", true},
                                         {"remote_restart_capable", false}}));
  ASSERT_TRUE(DisableSimplifiedRemoteRestart(*client_, "sys-a", "idle"));
  EXPECT_EQ(GetSRRStatus(*client_, "sys-a", "idle")->at("simplified_remote_restart_capable"),
            false);
}

// A move the console ends before the first reading: the wait returns at once, having read
// that the source no longer lists the partition and the target does, where the mappings put
// its storage.
TEST_F(MobilityTest, AMoveThatIsDoneAtTheFirstReadingEndsTheWaitAtOnce) {
  ASSERT_TRUE(MigrateLPARWithOptions(*client_, fullOperation()));
  server_->ClearRecord();
  const vantrel::testing::ManualClockEnv env;
  const LPMWaitOutcome waited =
      WaitForLPMCompletion(*client_, env, "sys-a", "sys-b", "web 01", std::chrono::seconds(10),
                           std::chrono::minutes(30));
  ASSERT_TRUE(waited.Outcome) << waited.Outcome.error().message();
  EXPECT_EQ(env.Sleeps(), 0);
  EXPECT_THAT(Lines(), ElementsAre("lssyscfg -r lpar -m sys-a --filter \"lpar_names=web 01\" -F "
                                   "state",
                                   "lssyscfg -r lpar -m sys-b -F name"));
  EXPECT_EQ(waited.LastStatus, (LPMStatus{.State = "Completed",
                                          .PercentComplete = 100,
                                          .RemainingTime = "",
                                          .SourceSystem = "sys-a",
                                          .TargetSystem = "sys-b",
                                          .LPARName = "web 01",
                                          .StartTime = kZeroTime,
                                          .EndTime = kZeroTime,
                                          .ErrorMessage = "",
                                          .CurrentPhase = "",
                                          .BytesTransferred = 0,
                                          .TotalBytes = 0}));
  EXPECT_EQ(StateOn("sys-b", "web 01"), "Running");
  EXPECT_THAT(StateOn("sys-a", "web 01"), HasSubstr("HSCL8012"));
  for (const std::string kind : {"scsi", "fc"}) {
    EXPECT_EQ(client_
                  ->Run("lshwres -r virtualio --rsubtype " + kind +
                        " -m sys-b --level lpar --filter \"lpar_names=vios \\$2\" "
                        "-F slot_num,remote_lpar_name,remote_slot_num")
                  .value_or("<failed>"),
              kind == "scsi" ? "2,web 01,7\n30,web 01,5" : "31,web 01,6");
  }
  EXPECT_EQ(client_->Run("lssyscfg -r lpar -m sys-b --filter \"lpar_names=web 01\" -F curr_profile")
                .value_or("<failed>"),
            "moved");
}

// A move that runs a while: the wait reads the partition's state (on its own clock, with a
// real pause so that the console's clock moves) until the target has it. Reading sends
// nothing but listings, so the move is never stopped by its own wait.
TEST_F(TimedMobilityTest, AWaitFollowsAMoveToItsEndWithoutStoppingIt) {
  ASSERT_TRUE(MigrateLPAR(*client_, "sys-a", "sys-b", "web 01"));
  server_->ClearRecord();
  // At least 20 ms of real time pass between readings, so the 500 ms move ends long before
  // the limit (360 readings, 7.2 s at the least) is reached.
  const vantrel::testing::ManualClockEnv env(std::chrono::milliseconds(20));
  const LPMWaitOutcome waited = WaitForLPMCompletion(
      *client_, env, "sys-a", "sys-b", "web 01", std::chrono::seconds(10), std::chrono::hours(1));
  ASSERT_TRUE(waited.Outcome) << waited.Outcome.error().message();
  ASSERT_TRUE(waited.LastStatus);
  EXPECT_EQ(waited.LastStatus->State, "Completed");
  EXPECT_GT(env.Sleeps(), 0);
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 3u);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(lines[i], "lssyscfg -r lpar -m sys-a --filter \"lpar_names=web 01\" -F state");
  }
  EXPECT_EQ(lines.back(), "lssyscfg -r lpar -m sys-b -F name");
  EXPECT_EQ(StateOn("sys-b", "web 01"), "Running");
}

// A failed move leaves the partition migrating on its source until it is recovered: a wait
// sees it moving until its limit, and once the partition is recovered, ends at once.
TEST_F(MobilityTest, AFailedMoveIsSeenMovingUntilItIsRecovered) {
  ASSERT_TRUE(MigrateLPAR(*client_, "sys-a", "sys-b", "flaky"));
  const vantrel::testing::ManualClockEnv env;
  const LPMWaitOutcome stuck = WaitForLPMCompletion(
      *client_, env, "sys-a", "sys-b", "flaky", std::chrono::seconds(10), std::chrono::minutes(1));
  ASSERT_FALSE(stuck.Outcome);
  EXPECT_EQ(stuck.Outcome.error().message(), "LPM timeout after 1m0s");
  ASSERT_TRUE(stuck.LastStatus);
  EXPECT_EQ(stuck.LastStatus->State, "Migrating - Running");

  ASSERT_TRUE(RecoverLPM(*client_, "sys-a", "flaky"));
  EXPECT_EQ(StateOn("sys-a", "flaky"), "Running");
  const LPMWaitOutcome ended = WaitForLPMCompletion(
      *client_, env, "sys-a", "sys-b", "flaky", std::chrono::seconds(10), std::chrono::minutes(1));
  ASSERT_FALSE(ended.Outcome);
  EXPECT_EQ(ended.Outcome.error().message(),
            "LPM failed: flaky is Running on sys-a, not moving to sys-b");
}

// The console's stop (-o s) ends a move under way: the partition is back as it was, and a
// wait for the move then ends at once without it.
TEST_F(EndlessMobilityTest, AStoppedMoveLeavesThePartitionWhereItWas) {
  ASSERT_TRUE(MigrateLPAR(*client_, "sys-a", "sys-b", "web 01"));
  const Result<LPMStatus> running = GetLPMStatus(*client_, "sys-a", "sys-b", "web 01");
  ASSERT_TRUE(running) << running.error().message();
  EXPECT_EQ(running->State, "Migrating - Running");
  EXPECT_EQ(running->SourceSystem, "sys-a");
  EXPECT_EQ(running->TargetSystem, "sys-b");
  EXPECT_EQ(running->LPARName, "web 01");
  EXPECT_EQ(running->PercentComplete, 0);

  ASSERT_TRUE(CancelLPM(*client_, "sys-a", "web 01"));
  EXPECT_EQ(GetLPMStatus(*client_, "sys-a", "sys-b", "web 01")->State, "Running");
  EXPECT_EQ(StateOn("sys-a", "web 01"), "Running");
  const vantrel::testing::ManualClockEnv env;
  const LPMWaitOutcome waited = WaitForLPMCompletion(
      *client_, env, "sys-a", "sys-b", "web 01", std::chrono::seconds(10), std::chrono::minutes(1));
  ASSERT_FALSE(waited.Outcome);
  EXPECT_EQ(waited.Outcome.error().message(),
            "LPM failed: web 01 is Running on sys-a, not moving to sys-b");
  EXPECT_EQ(env.Sleeps(), 0);
  EXPECT_THAT(failure(CancelLPM(*client_, "sys-a", "web 01")).message(), HasSubstr("HSCLA2D9"));
}

// The limit is tested after each reading: readings at 0, 10 ... 70 s of the wait's clock, the
// last one past the one-minute limit.
TEST_F(EndlessMobilityTest, AWaitEndsOnItsTimeLimitWithTheLastStatus) {
  ASSERT_TRUE(MigrateLPAR(*client_, "sys-a", "sys-b", "web 01"));
  const vantrel::testing::ManualClockEnv env;
  server_->ClearRecord();
  const LPMWaitOutcome waited = WaitForLPMCompletion(
      *client_, env, "sys-a", "sys-b", "web 01", std::chrono::seconds(10), std::chrono::minutes(1));
  ASSERT_FALSE(waited.Outcome);
  EXPECT_EQ(waited.Outcome.error().message(), "LPM timeout after 1m0s");
  ASSERT_TRUE(waited.LastStatus);
  EXPECT_EQ(waited.LastStatus->State, "Migrating - Running");
  EXPECT_EQ(env.Sleeps(), 7);
  EXPECT_EQ(Lines().size(), 8u);
  EXPECT_EQ(StateOn("sys-a", "web 01"), "Migrating - Running");
}

// A reading that fails ends the wait with its error: a partition on neither system, a name
// no filter can carry (refused before anything is sent), a target this console cannot list.
TEST_F(MobilityTest, AWaitPassesAFailedReadingOnUnchanged) {
  const struct {
    std::string lpar;
    std::string target;
    std::string text;
  } cases[] = {
      {"ghost", "sys-b",
       "failed to get LPM status for ghost on sys-a: LPAR ghost is on neither sys-a nor sys-b"},
      {"web 01,idle", "sys-b",
       "failed to get LPM status for web 01,idle on sys-a: partition name holds a comma"},
      {"ghost", "far", "HSCL8012 The managed system far was not found."},
  };
  for (const auto& c : cases) {
    const vantrel::testing::ManualClockEnv env;
    const LPMWaitOutcome waited =
        WaitForLPMCompletion(*client_, env, "sys-a", c.target, c.lpar, std::chrono::seconds(10),
                             std::chrono::minutes(1));
    EXPECT_FALSE(waited.LastStatus) << c.lpar;
    ASSERT_FALSE(waited.Outcome) << c.lpar;
    EXPECT_THAT(waited.Outcome.error().message(), HasSubstr(c.text));
    EXPECT_EQ(env.Sleeps(), 0);
  }
}

// The console moves a partition that is not activated inactive and a running one live: an
// inactive move reads the state first and refuses a running partition, sending no move.
TEST_F(MobilityTest, AnInactiveMoveIsMadeOnlyOfAPartitionThatIsNotActivated) {
  const Error error = failure(MigrateLPARInactive(*client_, "sys-a", "sys-b", "web 01"));
  EXPECT_EQ(error.message(),
            "inactive LPM migration failed for web 01 from sys-a to sys-b: LPAR web 01 is "
            "Running on sys-a: an inactive move needs it Not Activated");
  EXPECT_THAT(Lines(),
              ElementsAre("lssyscfg -r lpar -m sys-a --filter \"lpar_names=web 01\" -F state"));
  EXPECT_EQ(StateOn("sys-a", "web 01"), "Running");

  LPMOperation lpm;
  lpm.LPARName = "idle";
  lpm.SourceSystem = "sys-a";
  lpm.TargetSystem = "sys-b";
  lpm.LPMType = "inactive";
  lpm.TargetProfileName = "parked";
  ASSERT_TRUE(MigrateLPARWithOptions(*client_, lpm));
  EXPECT_EQ(StateOn("sys-b", "idle"), "Not Activated");
}

// Names with blanks, quotes and shell characters reach the console as one literal word each,
// and the partition arrives under exactly its name.
TEST_F(MobilityTest, NamesReachTheConsoleLiterally) {
  LPMOperation lpm;
  lpm.LPARName = "a\\b$c`d e";
  lpm.SourceSystem = "sys-a";
  lpm.TargetSystem = "sys-b";
  lpm.TargetProfileName = "p \"1\" 'q' $x";
  ASSERT_TRUE(MigrateLPARWithOptions(*client_, lpm));
  const std::vector<hmcsim::CommandRecord> executed = server_->ExecutedCommands();
  ASSERT_EQ(executed.size(), 1u);
  EXPECT_THAT(executed[0].words, ElementsAre("migrlpar", "-o", "m", "-m", "sys-a", "-t", "sys-b",
                                             "-p", "a\\b$c`d e", "-n", "p \"1\" 'q' $x"));
  EXPECT_EQ(StateOn("sys-b", "a\\b$c`d e"), "Running");
}

// A name the console would split is refused before anything is sent.
TEST_F(MobilityTest, SeparatorsAreRefusedBeforeAnyCommandIsSent) {
  const struct {
    std::function<Error(const Client&)> operation;
    std::string text;
  } cases[] = {
      {[](const Client& c) {
         LPMOperation lpm = fullOperation();
         lpm.VirtualSCSIMappings[1].TargetVIOSName = "vios1,vios $2";
         return failure(MigrateLPARWithOptions(c, lpm));
       },
       "LPM migration failed for web 01: target VIOS name holds a comma"},
      {[](const Client& c) {
         LPMOperation lpm = fullOperation();
         lpm.VirtualSCSIMappings[0].TargetVIOSName = "vios/2";
         return failure(MigrateLPARWithOptions(c, lpm));
       },
       "target VIOS name holds a slash"},
      {[](const Client& c) {
         LPMOperation lpm = fullOperation();
         lpm.VirtualFCMappings[0].TargetPhysFCPort = "fcs:0";
         const LPMValidationResult result = ValidateLPMWithOptions(c, lpm);
         return Error::New(result.IsValid ? "<valid>" : result.Errors.at(0));
       },
       "target physical FC port holds a colon"},
      {[](const Client& c) {
         LPMOperation lpm = fullOperation();
         lpm.VirtualFCMappings[0].TargetVIOSName = "vios \"2\"";
         return failure(MigrateLPARWithOptions(c, lpm));
       },
       "target VIOS name holds a double quote"},
      {[](const Client& c) { return failure(EnableSimplifiedRemoteRestart(c, "sys-a", "a,b")); },
       "failed to enable SRR for a,b: partition name holds a comma"},
      {[](const Client& c) { return failure(GetSRRStatus(c, "sys-a", "a\"b")); },
       "failed to get SRR status for a\"b: partition name holds a double quote"},
      {[](const Client& c) { return failure(IsLPARMobileCapable(c, "sys-a", "web 01,idle")); },
       "failed to check mobility capability for web 01,idle: partition name holds a comma"},
  };
  for (const auto& c : cases) {
    const Error error = c.operation(*client_);
    EXPECT_THAT(error.message(), HasSubstr(c.text));
  }
  EXPECT_THAT(server_->ExecutedCommands(), IsEmpty());
}

// Every message of the chain, outermost first.
std::vector<std::string> chainTexts(const Error& error) {
  std::vector<std::string> texts;
  for (const Error* link = &error; link != nullptr; link = link->cause()) {
    texts.push_back(link->message());
  }
  return texts;
}

// A move to another console whose keys cannot be set up (a wrong password, an address no
// console answers at): the console's reason comes back, the password in none of its forms,
// and no move is sent.
TEST_F(MobilityTest, APasswordNeverAppearsInTheErrorOfAFailedRemoteMove) {
  const std::string password = "p\"a s$s\\w`d";
  const struct {
    std::string address;
    std::string console_text;
    bool password_sent;
  } cases[] = {
      {"10.9.9.9", "HSCLA2B1 The user hscroot could not log in", true},
      // The key test fails otherwise than for missing keys: no password is sent.
      {"10.9.9.8", "HSCLA2B0 The management console 10.9.9.8 could not be reached.", false},
  };
  for (const auto& c : cases) {
    server_->ClearRecord();
    const Error error = failure(
        MigrateLPARToRemoteHMC(*client_, "sys-a", "far", "web 01", c.address, "hscroot", password));
    const std::vector<hmcsim::CommandRecord> executed = server_->ExecutedCommands();
    ASSERT_EQ(executed.size(), c.password_sent ? 2u : 1u) << c.address;
    EXPECT_EQ(executed[0].line, "mkauthkeys --ip " + c.address + " -u hscroot --test");
    if (c.password_sent) {
      // The console did receive the password, as one word.
      EXPECT_EQ(executed[1].words.back(), password);
      EXPECT_THAT(error.message(),
                  HasSubstr("mkauthkeys --ip 10.9.9.9 -u hscroot --passwd ********"));
    }
    EXPECT_THAT(error.message(), StartsWith("remote HMC LPM migration failed for web 01: "));
    EXPECT_THAT(error.message(), HasSubstr(c.console_text));
    EXPECT_TRUE(Is(error, ErrCommandFailed()));
    for (const std::string& text : chainTexts(error)) {
      EXPECT_THAT(text, Not(HasSubstr(password))) << c.address;
      EXPECT_THAT(text, Not(HasSubstr(quoteArg(password)))) << c.address;
      EXPECT_THAT(text, Not(HasSubstr(escapeForDoubleQuotes(password)))) << c.address;
    }
  }
  EXPECT_EQ(StateOn("sys-a", "web 01"), "Running");
}

// The same failed key set-up through a client that logs everything it may (TRACE): the log
// shows the commands and the console's answers, and neither the remote password nor the
// client's own login password in any form.
TEST_F(MobilityTest, APasswordNeverAppearsInTheTraceLogOfAFailedRemoteMove) {
  const std::string password = "p\"a s$s\\w`d";
  std::vector<std::string> lines;
  auto config = vantrel::testing::ConfigFor(*server_, dir_);
  config->Log = Logger(
      LogLevel::kTrace, [&lines](std::string_view line) { lines.emplace_back(line); },
      Env::Default());
  auto logging_client = NewClient(config);
  ASSERT_TRUE(logging_client) << logging_client.error().message();
  ASSERT_TRUE((*logging_client)->Connect());
  (void)failure(MigrateLPARToRemoteHMC(**logging_client, "sys-a", "far", "web 01", "10.9.9.9",
                                       "hscroot", password));
  (void)(*logging_client)->Disconnect();

  std::string log;
  for (const std::string& line : lines) log += line;
  EXPECT_THAT(log, HasSubstr("mkauthkeys --ip 10.9.9.9 -u hscroot --passwd ********"));
  EXPECT_THAT(log, HasSubstr("HSCL3653"));
  EXPECT_THAT(log, HasSubstr("HSCLA2B1"));
  EXPECT_THAT(log, HasSubstr(R"("exit_status":1)"));
  for (const std::string& secret : {password, std::string("abc123")}) {
    for (const std::string& form :
         {secret, quoteArg(secret), escapeForDoubleQuotes(secret),
          // as a JSON string writes it
          nlohmann::json(secret).dump().substr(1, nlohmann::json(secret).dump().size() - 2)}) {
      EXPECT_THAT(log, Not(HasSubstr(form))) << form;
    }
  }
}

// A move to another console sets up the keys there with the password once (the test fails
// with HSCL3653 until then), then moves without it; once the partition has left for that
// console's system, which this console cannot list, only the reading told of that console
// sees the move completed.
TEST_F(MobilityTest, AMoveToAnotherConsoleSetsUpKeysAndTakesThePartitionAway) {
  ASSERT_TRUE(
      MigrateLPARToRemoteHMC(*client_, "sys-a", "far", "web 01", "10.9.9.9", "hscroot", "pa ss$1"));
  EXPECT_THAT(Lines(),
              ElementsAre("mkauthkeys --ip 10.9.9.9 -u hscroot --test",
                          "mkauthkeys --ip 10.9.9.9 -u hscroot --passwd \"pa ss\\$1\"",
                          "migrlpar -o m -m sys-a -t far -p \"web 01\" --ip 10.9.9.9 -u hscroot"));
  server_->ClearRecord();
  const Result<LPMStatus> status = GetLPMStatus(*client_, "sys-a", "far", "web 01", "10.9.9.9");
  ASSERT_TRUE(status) << status.error().message();
  EXPECT_EQ(status->State, "Completed");
  EXPECT_EQ(status->TargetSystem, "far");
  EXPECT_THAT(Lines(),
              ElementsAre("lssyscfg -r lpar -m sys-a --filter \"lpar_names=web 01\" -F state"));
  EXPECT_THAT(failure(GetLPMStatus(*client_, "sys-a", "far", "web 01")).message(),
              HasSubstr("HSCL8012 The managed system far was not found."));
  EXPECT_THAT(StateOn("sys-a", "web 01"), HasSubstr("HSCL8012"));

  // The keys stay: the next move's test passes, and no password is needed or sent.
  server_->ClearRecord();
  const std::string other = "a\\b$c`d e";
  ASSERT_TRUE(MigrateLPARToRemoteHMC(*client_, "sys-a", "far", other, "10.9.9.9", "hscroot", ""));
  EXPECT_THAT(Lines(), ElementsAre("mkauthkeys --ip 10.9.9.9 -u hscroot --test",
                                   "migrlpar -o m -m sys-a -t far -p " + quoteArg(other) +
                                       " --ip 10.9.9.9 -u hscroot"));
}

// Without keys and without a password, nothing is sent after the test.
TEST_F(MobilityTest, MissingKeysWithoutAPasswordAreAnError) {
  const Error error = failure(
      MigrateLPARToRemoteHMC(*client_, "sys-a", "far", "web 01", "10.9.9.9", "hscroot", ""));
  EXPECT_THAT(error.message(),
              StartsWith("remote HMC LPM migration failed for web 01: no SSH keys for hscroot on "
                         "HMC 10.9.9.9 and no password to set them up: HMC command failed: "));
  EXPECT_THAT(error.message(), HasSubstr("HSCL3653"));
  EXPECT_THAT(Lines(), ElementsAre("mkauthkeys --ip 10.9.9.9 -u hscroot --test"));
}

}  // namespace
}  // namespace vantrel::console

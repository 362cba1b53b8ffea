// The partition commands that change a partition (power, settings, memory and processing
// units, delete) over SSH against the simulated console: the exact command lines, the
// console's refusals surfacing with its text, and the partition's state afterwards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/lpar_changes/lpar_dlpar.h"
#include "consoleclient/lpar_changes/lpar_power.h"
#include "consoleclient/lpar_changes/lpar_settings.h"
#include "consoleclient/session/client.h"
#include "hmcsim/ssh/server.h"
#include "test_support.h"

namespace vantrel::console {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// sys1 holds run1 (running, with RMC, profile "default" with 1-8 GB and 0.1-2.0 units, an
// Ethernet adapter with MAC 0A1B2C3D4E5F) and "web 01" (not activated, no RMC address).
constexpr const char* kLparLifecycleWorldJson = R"json({
  "console": {
    "hostname": "hmc9", "serial_num": "ABC1234", "type_model": "7063-CR1",
    "version": {"version": "10", "release": "3", "service_pack": "1050",
                "build_level": "2306080311", "base_version": "V10R3"}
  },
  "managed_systems": [
    {"name": "sys1", "type_model": "9009-22A", "serial_num": "78C3200",
     "memory": {"installed_mb": 65536}, "processors": {"installed_units": 8},
     "partitions": [
       {"name": "run1", "lpar_id": 2, "state": "Running", "rmc_ipaddr": "10.0.0.2",
        "profiles": [{"name": "default",
                      "memory": {"min_mb": 1024, "desired_mb": 4096, "max_mb": 8192},
                      "processors": {"min_proc_units": 0.1, "desired_proc_units": 0.5,
                                     "max_proc_units": 2.0},
                      "virtual_adapters": {"eth": [{"slot": 2, "mac_addr": "0A1B2C3D4E5F"}]}}]},
       {"name": "web 01", "lpar_id": 3, "profiles": [{"name": "default"}]}
     ]}
  ]
})json";

// This simulator shortens activation and shutdown to 50 ms each, so the state changes the tests
// wait for land well inside WaitForState's polling.
class LparLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hmcsim::ServerOptions options = vantrel::testing::SimOptions();
    options.world_json = kLparLifecycleWorldJson;
    options.activation_duration = std::chrono::milliseconds(50);
    options.shutdown_duration = std::chrono::milliseconds(50);
    server_ = vantrel::testing::StartSim(std::move(options));
    ASSERT_NE(server_, nullptr);
    auto client = NewClient(vantrel::testing::ConfigFor(*server_, dir_));
    ASSERT_TRUE(client) << client.error().message();
    client_ = std::move(*client);
    ASSERT_TRUE(client_->Connect());
    // Cleared after Connect so Lines starts with the test's own commands.
    server_->ClearRecord();
  }
  void TearDown() override {
    if (server_) server_->Stop();
  }

  // Whole command lines are compared rather than words, so the client's quoting and escaping, such
  // as \"web 01\" and a\\$b, show exactly.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const hmcsim::CommandRecord& record : server_->ExecutedCommands())
      lines.push_back(record.line);
    return lines;
  }

  // The state word of `lpar` once it is `wanted`, or the last one read within a few seconds.
  std::string WaitForState(const std::string& lpar, const std::string& wanted) const {
    // Polls GetLPARState up to 100 times, 50 ms apart, about five seconds in all. A failed read
    // ends the wait at once with "error: " and the message; the delete test uses this to see the
    // console's text for a vanished partition.
    std::string state;
    for (int attempt = 0; attempt < 100; ++attempt) {
      auto read = GetLPARState(*client_, "sys1", lpar);
      if (!read) return "error: " + read.error().message();
      state = *read;
      if (state == wanted) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // On a timeout the last state read is returned, so a failing EXPECT_EQ shows the state the
    // partition was actually in.
    return state;
  }

  // Errors come back as text, so an EXPECT_EQ against expected output prints the console's message
  // when it fails.
  std::string Run(const std::string& command) const {
    auto output = client_->Run(command);
    return output ? *output : "error: " + output.error().message();
  }

  vantrel::testing::TempDir dir_;
  std::unique_ptr<hmcsim::Server> server_;
  std::unique_ptr<Client> client_;
};

// Each operation sends exactly one command line, whatever the console then answers.
TEST_F(LparLifecycleTest, EachOperationSendsItsCommandLine) {
  // Each case pairs one client call with the single command line it must produce.
  const struct {
    std::function<Status(const Client&)> operation;
    std::string line;
  } cases[] = {
      {[](const Client& c) { return ActivateLPAR(c, "sys1", "web 01"); },
       "chsysstate -r lpar -m sys1 -o on -n \"web 01\""},
      {[](const Client& c) { return ActivateLPARWithProfile(c, "sys1", "web 01", "p 1"); },
       "chsysstate -r lpar -m sys1 -o on -n \"web 01\" -f \"p 1\""},
      {[](const Client& c) { return ActivateLPARWithBootMode(c, "sys1", "lp1", "p1", "norm"); },
       "chsysstate -r lpar -m sys1 -o on -n lp1 -f p1 -b norm"},
      {[](const Client& c) { return ActivateLPARWithBootMode(c, "sys1", "lp1", "", "net"); },
       "chsysstate -r lpar -m sys1 -o on -n lp1 -b net"},
      {[](const Client& c) { return ActivateLPARToOpenFirmware(c, "sys1", "lp1"); },
       "chsysstate -r lpar -m sys1 -o on -n lp1 -b of"},
      {[](const Client& c) { return ActivateLPARToSMS(c, "sys1", "lp1"); },
       "chsysstate -r lpar -m sys1 -o on -n lp1 -b sms"},
      {[](const Client& c) { return ShutdownLPAR(c, "sys1", "lp1"); },
       "chsysstate -r lpar -m sys1 -o osshutdown -n lp1"},
      {[](const Client& c) { return ShutdownLPARImmediate(c, "sys1", "lp1"); },
       "chsysstate -r lpar -m sys1 -o osshutdown -n lp1 --immed"},
      {[](const Client& c) { return ShutdownLPARAndRestart(c, "sys1", "lp1"); },
       "chsysstate -r lpar -m sys1 -o osshutdown -n lp1 --immed --restart"},
      {[](const Client& c) { return PowerOffLPAR(c, "sys1", "lp1"); },
       "chsysstate -r lpar -m sys1 -o shutdown -n lp1 --immed"},
      {[](const Client& c) { return RestartLPAR(c, "sys1", "lp1"); },
       "chsysstate -r lpar -m sys1 -o shutdown -n lp1 --immed --restart"},
      {[](const Client& c) { return DumpRestartLPAR(c, "sys1", "lp1"); },
       "chsysstate -r lpar -m sys1 -o dumprestart -n lp1"},
      {[](const Client& c) { return CloseVterm(c, "sys1", "web 01"); },
       "rmvterm -m sys1 -p \"web 01\""},
      {[](const Client& c) { return DeleteLPARByID(c, "sys1", 9); },
       "rmsyscfg -r lpar -m sys1 --id 9"},
      {[](const Client& c) { return RenameLPAR(c, "sys1", "web 01", "a$b"); },
       "chsyscfg -r lpar -m sys1 -i \"name=web 01,new_name=a\\$b\""},
      {[](const Client& c) { return SetLPARAutoStart(c, "sys1", "lp1", false); },
       "chsyscfg -r lpar -m sys1 -i \"name=lp1,auto_start=0\""},
      {[](const Client& c) { return SetLPARKeylock(c, "sys1", "lp1", "manual"); },
       "chsyscfg -r lpar -m sys1 -i \"name=lp1,keylock=manual\""},
      {[](const Client& c) { return SetLPARDefaultProfile(c, "sys1", "lp1", "p2"); },
       "chsyscfg -r lpar -m sys1 -i \"name=lp1,default_profile=p2\""},
      {[](const Client& c) { return SetLPARProfileMemory(c, "sys1", "lp1", "p1", 4096, 0, 8192); },
       "chsyscfg -r prof -m sys1 -i \"name=p1,lpar_name=lp1,desired_mem=4096,max_mem=8192\""},
      {[](const Client& c) { return SetLPARProfileMemory(c, "sys1", "lp1", "p1", 0, -1, 0); },
       "chsyscfg -r prof -m sys1 -i \"name=p1,lpar_name=lp1\""},
      {[](const Client& c) { return DLPARAddMemory(c, "sys1", "lp1", 1024); },
       "chhwres -r mem -m sys1 -o a -p lp1 -q 1024"},
      {[](const Client& c) { return DLPARRemoveMemory(c, "sys1", "lp1", 512); },
       "chhwres -r mem -m sys1 -o r -p lp1 -q 512"},
      {[](const Client& c) { return DLPARAddProcUnits(c, "sys1", "lp1", 0.25); },
       "chhwres -r proc -m sys1 -o a -p lp1 --procunits 0.25"},
      {[](const Client& c) { return DLPARRemoveProcUnits(c, "sys1", "lp1", 0.6000000000000001); },
       "chhwres -r proc -m sys1 -o r -p lp1 --procunits 0.60"},
  };
  // Cleared per case so Lines holds just this operation's commands. ElementsAre with one line also
  // proves nothing else, such as a lookup, went out.
  for (const auto& test_case : cases) {
    server_->ClearRecord();
    (void)test_case.operation(*client_);
    // Traces from the table: a name with a blank is double-quoted and one without is not. An empty
    // profile drops -f, and the 0 and -1 memory arguments leave their attributes out.
    // 0.6000000000000001 goes out as 0.60, and the $ in a new name is escaped inside the quoted -i
    // value.
    EXPECT_THAT(Lines(), ElementsAre(test_case.line));
  }
}

// Takes web 01 from Not Activated to Running and back, then deletes it.
TEST_F(LparLifecycleTest, StartsStopsAndDeletesAPartition) {
  ASSERT_TRUE(ActivateLPARWithProfile(*client_, "sys1", "web 01", "default"));
  EXPECT_EQ(WaitForState("web 01", "Running"), "Running");

  // No RMC address, so the operating system cannot be asked to shut down.
  const Status shutdown = ShutdownLPAR(*client_, "sys1", "web 01");
  ASSERT_FALSE(shutdown);
  EXPECT_THAT(shutdown.error().message(),
              StartsWith("failed to shutdown LPAR web 01 on sys1: "));
  // The console's error code is kept in the client's message.
  EXPECT_THAT(shutdown.error().message(), HasSubstr("HSCL0DB4"));

  // The hard power-off succeeds where the operating-system shutdown was refused.
  ASSERT_TRUE(PowerOffLPAR(*client_, "sys1", "web 01"));
  EXPECT_EQ(WaitForState("web 01", "Not Activated"), "Not Activated");

  // The console refuses to close a terminal that is not open on some levels; the delete
  // goes on regardless.
  server_->AddForcedFailure({.line_prefix = "rmvterm",
                             .exit_status = 1,
                             .stdout_text = "HSCL0000 No terminal session is open.",
                             .stderr_text = ""});
  // Cleared after the forced failure is registered, so Lines shows only the delete's commands.
  server_->ClearRecord();
  const Status deleted = DeleteLPAR(*client_, "sys1", "web 01");
  // The forced rmvterm failure does not fail the delete.
  ASSERT_TRUE(deleted) << deleted.error().message();
  // The terminal is closed before the partition is removed.
  EXPECT_THAT(Lines(), ElementsAre("rmvterm -m sys1 -p \"web 01\"",
                                   "rmsyscfg -r lpar -m sys1 -n \"web 01\""));
  // "gone" is never a state. Once the partition is deleted the first GetLPARState fails, and
  // WaitForState returns the error text, which carries HSCL8012.
  EXPECT_THAT(WaitForState("web 01", "gone"), HasSubstr("HSCL8012"));
}

TEST_F(LparLifecycleTest, RefusalsCarryTheConsolesText) {
  // run1 is already Running in the world, so activation is refused with HSCL05EA.
  const Status activated = ActivateLPAR(*client_, "sys1", "run1");
  ASSERT_FALSE(activated);
  EXPECT_THAT(activated.error().message(), StartsWith("failed to activate LPAR run1 on sys1: "));
  EXPECT_THAT(activated.error().message(), HasSubstr("HSCL05EA"));

  const Status deleted = DeleteLPAR(*client_, "sys1", "run1");
  ASSERT_FALSE(deleted);
  EXPECT_THAT(deleted.error().message(), StartsWith("failed to delete LPAR run1 on sys1: "));
  // The refused delete leaves run1 in place and still running.
  EXPECT_EQ(WaitForState("run1", "Running"), "Running");

  // web 01 is not activated in this world; the add is refused, and its message uses the DLPAR
  // prefix rather than the "failed to" form.
  const Status added = DLPARAddMemory(*client_, "sys1", "web 01", 1024);
  ASSERT_FALSE(added);
  EXPECT_THAT(added.error().message(),
              StartsWith("DLPAR add memory failed for web 01 on sys1: "));
}

TEST_F(LparLifecycleTest, ListValuesTheConsoleWouldSplitAreRefusedBeforeSending) {
  // The comma would start a further attribute, here auto_start=1; the double quote would break the
  // quoted -i value.
  for (const std::string name : {"web,auto_start=1", "web\"01"}) {
    const Status renamed = RenameLPAR(*client_, "sys1", "web 01", name);
    ASSERT_FALSE(renamed) << name;
    EXPECT_THAT(renamed.error().message(),
                StartsWith("failed to rename LPAR web 01 to " + name + " on sys1: new_name holds"));
  }
  // Both renames were refused before anything was sent.
  EXPECT_THAT(Lines(), IsEmpty());
}

// run1 starts at 4096 MB, as the first step shows. 6144 adds 2048, asking 6144 again sends
// nothing, 2048 removes 4096, and 0 sends nothing.
TEST_F(LparLifecycleTest, SetLPARMemoryMovesTheRunningPartitionToTheTarget) {
  const struct {
    std::int64_t target;
    std::vector<std::string> changes;  // the chhwres lines sent
    std::string curr_mem;
  } steps[] = {
      {6144, {"chhwres -r mem -m sys1 -o a -p run1 -q 2048"}, "6144"},
      {6144, {}, "6144"},
      {2048, {"chhwres -r mem -m sys1 -o r -p run1 -q 4096"}, "2048"},
      // 0 is "not given": sent as a difference it would take every MB the partition has.
      {0, {}, "2048"},
  };
  // The steps run in order on one partition, each starting from the memory the previous step left.
  for (const auto& step : steps) {
    server_->ClearRecord();
    const Status set = SetLPARMemory(*client_, "sys1", "run1", step.target);
    ASSERT_TRUE(set) << step.target << ": " << set.error().message();
    std::vector<std::string> changes;
    // Only chhwres lines are compared; any other commands the call sends are not checked.
    for (const std::string& line : Lines())
      if (line.starts_with("chhwres")) changes.push_back(line);
    EXPECT_EQ(changes, step.changes) << step.target;
    // The console's own reading confirms curr_mem after each step.
    EXPECT_EQ(Run("lshwres -r mem -m sys1 --level lpar --filter lpar_names=run1 -F curr_mem"),
              step.curr_mem)
        << step.target;
  }
}

// run1 starts at 0.5 units: 0.75 adds 0.25, then 0.15 removes 0.60, both sent with two decimals.
TEST_F(LparLifecycleTest, SetLPARProcUnitsMovesTheRunningPartitionToTheTarget) {
  ASSERT_TRUE(SetLPARProcUnits(*client_, "sys1", "run1", 0.75));
  ASSERT_TRUE(SetLPARProcUnits(*client_, "sys1", "run1", 0.15));
  std::vector<std::string> changes;
  // Both calls share one record, cleared last in SetUp.
  for (const std::string& line : Lines())
    if (line.starts_with("chhwres")) changes.push_back(line);
  EXPECT_THAT(changes, ElementsAre("chhwres -r proc -m sys1 -o a -p run1 --procunits 0.25",
                                   "chhwres -r proc -m sys1 -o r -p run1 --procunits 0.60"));
  // The console reports 0.15 units at the end.
  EXPECT_EQ(
      Run("lshwres -r proc -m sys1 --level lpar --filter lpar_names=run1 -F curr_proc_units"),
      "0.15");
}

TEST_F(LparLifecycleTest, NetbootFailsOnTheConsolesComplaintEvenWithExitStatusZero) {
  NetbootLPARConfig config;
  config.SystemName = "sys1";
  config.LPARName = "run1";
  config.ProfileName = "default";
  config.ServerIP = "10.0.0.1";
  config.GatewayIP = "10.0.0.254";
  config.ClientIP = "10.0.0.50";
  config.SubnetMask = "255.255.255.0";
  config.MACAddress = "0A1B2C3D4E5F";
  // The forced answer exits with status 0, so the failure can only be seen in the output text.
  server_->AddForcedFailure({.line_prefix = "lpar_netboot",
                             .exit_status = 0,
                             .stdout_text = "# Connecting to run1.\n# Connected\n"
                                            "lpar_netboot: bootp operation failed.\n",
                             .stderr_text = ""});
  const Status failed = NetbootLPAR(*client_, config);
  ASSERT_FALSE(failed);
  // The message holds only the complaining line, not the "#" progress lines before it.
  EXPECT_EQ(failed.error().message(),
            "failed to netboot LPAR run1 on sys1: lpar_netboot: bootp operation failed.");
  // ClearKnobs drops the forced answer so the next calls reach the simulated netboot.
  server_->ClearKnobs();

  // A MAC that matches none of run1's adapters.
  config.MACAddress = "FFFFFFFFFFFF";
  const Status unknown_mac = NetbootLPAR(*client_, config);
  ASSERT_FALSE(unknown_mac);
  EXPECT_THAT(unknown_mac.error().message(), HasSubstr("can not find mac address"));

  // run1's adapter MAC 0A1B2C3D4E5F written in lower case is still found, so the match ignores
  // case.
  config.MACAddress = "0a1b2c3d4e5f";
  const Status booted = NetbootLPAR(*client_, config);
  ASSERT_TRUE(booted) << booted.error().message();
  EXPECT_EQ(WaitForState("run1", "Running"), "Running");
}

}  // namespace
}  // namespace vantrel::console

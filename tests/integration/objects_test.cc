// The object layer (the handle's managed-system objects and their partition objects) over
// SSH against the simulated console: what the objects hold after each kind of read, the
// command lines their operations send, waits on a manual clock, and many threads sharing
// the same objects.

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "consoleclient/console/hmc.h"
#include "consoleclient/dlpar/dlpar_adapters.h"
#include "consoleclient/dlpar/dlpar_io_slots.h"
#include "consoleclient/dlpar/dlpar_queries.h"
#include "consoleclient/dlpar/dlpar_resources.h"
#include "consoleclient/firmware/firmware_queries.h"
#include "consoleclient/firmware/firmware_report.h"
#include "consoleclient/lpar/lpar_profiles.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/lpar_changes/lpar_dlpar.h"
#include "consoleclient/lpar_changes/lpar_power.h"
#include "consoleclient/lpar_changes/lpar_settings.h"
#include "consoleclient/mobility/lpm_migrate.h"
#include "consoleclient/mobility/lpm_queries.h"
#include "consoleclient/mobility/lpm_status.h"
#include "consoleclient/mobility/lpm_validation.h"
#include "consoleclient/mobility/remote_restart.h"
#include "consoleclient/objects/lpar_obj.h"
#include "consoleclient/objects/managed_system_obj.h"
#include "consoleclient/profile_changes/profile_lifecycle.h"
#include "consoleclient/session/errors.h"
#include "consoleclient/system/managed_systems.h"
#include "manual_clock_env.h"
#include "test_support.h"

namespace vantrel::console {
namespace {

using std::chrono::seconds;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// "sys 1" (a name the shell must get quoted) holds vios1 (its service partition), run1
// (running, with RMC) and "web 01" (not activated, no RMC address); sys2 is powered off and
// has no partitions.
constexpr const char* kObjectsWorldJson = R"json({
  "console": {
    "hostname": "hmc9", "serial_num": "ABC1234", "type_model": "7063-CR1",
    "version": {"version": "10", "release": "3", "service_pack": "1050",
                "build_level": "2306080311", "base_version": "V10R3"}
  },
  "managed_systems": [
    {"name": "sys 1", "type_model": "9009-22A", "serial_num": "78C3200",
     "ipaddr": "10.1.1.1", "ipaddr_secondary": "10.1.1.2",
     "service_lpar_id": 1, "service_lpar_name": "vios1",
     "memory": {"installed_mb": 65536}, "processors": {"installed_units": 8},
     "partitions": [
       {"name": "vios1", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
        "rmc_ipaddr": "10.0.0.1", "profiles": [{"name": "default"}]},
       {"name": "run1", "lpar_id": 2, "state": "Running", "rmc_ipaddr": "10.0.0.2",
        "profiles": [{"name": "default"}]},
       {"name": "web 01", "lpar_id": 3, "profiles": [{"name": "default"}]}
     ]},
    {"name": "sys2", "type_model": "9105-42A", "serial_num": "7812345", "state": "Power Off"}
  ]
})json";

// A refusal for every command, so that no operation changes the world and each sends the
// same lines however often it runs.
const hmcsim::ForcedFailure kRefuseEverything{.line_prefix = "",
                                              .exit_status = 1,
                                              .stdout_text = "HSCL9999 Refused for the test.",
                                              .stderr_text = ""};

// How an operation ended, as text that two runs can be compared by.
template <typename T>
std::string outcome(const Result<T>& result) {
  // A success becomes "ok" whatever its value, so only failures are compared in detail; under
  // kRefuseEverything each call fails, and the comparison falls to the two error messages,
  // prefixes included.
  return result ? "ok" : result.error().message();
}
// RunningResources comes back as a plain collection rather than a Result, so two runs are compared
// by how many figures they hold; an empty answer gives "0 figures".
std::string outcome(const RunningResources& figures) {
  return fmt::format("{} figures", figures.size());
}
// Validation returns a verdict with a list of errors instead of a Result. Joining the list keeps
// order and count in one string: IsValid false with errors "a" and "b" gives "valid=false errors=a
// | b".
std::string outcome(const LPMValidationResult& result) {
  return fmt::format("valid={} errors={}", result.IsValid, fmt::join(result.Errors, " | "));
}

// Each test gets its own simulator loaded with kObjectsWorldJson and a connected handle whose
// clock is the manual one, so tests share no console state.
class ObjectsTest : public ::testing::Test {
 protected:
  // The order matters. The handle's config is built from the running server, and Connect must
  // succeed before any object call. The record is cleared last so that the lines Connect sends
  // never reach a test's TakeLines.
  void SetUp() override {
    hmcsim::ServerOptions options = vantrel::testing::SimOptions();
    options.world_json = kObjectsWorldJson;
    // Both take real time on the simulator. Each manual sleep spends 20 ms of real time, so a wait
    // polls about ten times before a started partition reports Running.
    options.activation_duration = std::chrono::milliseconds(200);
    options.shutdown_duration = std::chrono::milliseconds(200);
    server_ = vantrel::testing::StartSim(std::move(options));
    // A fatal failure here skips the test body, but TearDown still runs, which is why it checks
    // server_.
    ASSERT_NE(server_, nullptr);
    auto hmc = NewHMC(vantrel::testing::ConfigFor(*server_, dir_), clock_);
    ASSERT_TRUE(hmc) << hmc.error().message();
    hmc_ = std::move(*hmc);
    // Status is checked like a Result: false on failure, with the error's message streamed into
    // the assertion.
    const Status connected = hmc_->Connect();
    ASSERT_TRUE(connected) << connected.error().message();
    server_->ClearRecord();
  }
  void TearDown() override {
    // The handle goes first, while the simulator still listens, so its session ends against a live
    // server.
    hmc_.reset();
    // server_ is null when StartSim failed and the SetUp assertion stopped early.
    if (server_) server_->Stop();
  }

  // The lines the console received since the record was last cleared, which is cleared.
  std::vector<std::string> TakeLines() const {
    // Only the command text of each record is kept, in the order the console received it.
    std::vector<std::string> lines;
    for (const hmcsim::CommandRecord& record : server_->ExecutedCommands()) {
      lines.push_back(record.line);
    }
    // Clearing here makes consecutive calls give disjoint slices. The comparison loops rely on
    // this to pair one call with its own lines.
    server_->ClearRecord();
    return lines;
  }

  // The system object of "sys 1", refreshed.
  ManagedSystemObj& Sys1() {
    // System reads "sys 1" with a single read, filling fields a listing leaves out. A failure is
    // recorded with EXPECT because a reference must still be returned.
    Result<ManagedSystemObj*> system = hmc_->System("sys 1");
    EXPECT_TRUE(system) << system.error().message();
    // getOrCreateSystem hands back the object stored under that name, the same one System just
    // refreshed, or an empty one if none exists.
    return hmc_->getOrCreateSystem("sys 1");
  }

  // Passed with the server to ConfigFor; declared before server_ and hmc_, so it is destroyed
  // after them.
  vantrel::testing::TempDir dir_;
  // Sleeps pass the manual clock at once and spend a little real time, so that the
  // simulated console, on the real clock, gets on while a wait polls it.
  vantrel::testing::ManualClockEnv clock_{std::chrono::milliseconds(20)};
  std::unique_ptr<hmcsim::Server> server_;
  // Owns the objects that the tests hold references to; those references stay valid only while
  // hmc_ lives.
  std::unique_ptr<HMC> hmc_;
};

// A listing and a single read fill one object per system name, and each read replaces the fields
// the last one set.
TEST_F(ObjectsTest, SystemsAreOneObjectPerNameWhicheverWayTheyAreAskedFor) {
  const Result<std::vector<ManagedSystemObj*>> systems = hmc_->Systems();
  ASSERT_TRUE(systems) << systems.error().message();
  ASSERT_EQ(systems->size(), 2u);
  // Listing order follows the world: "sys 1" first, sys2 second.
  ManagedSystemObj& sys1 = *(*systems)[0];
  ManagedSystemObj& sys2 = *(*systems)[1];
  // "sys 1" has no state in the world yet reads Operating, so that value comes from the simulator.
  // The text in parentheses is type_model and serial joined by '*'.
  EXPECT_EQ(sys1.String(), "ManagedSystem[sys 1 (9009-22A*78C3200) - Operating]");
  EXPECT_EQ(sys2.String(), "ManagedSystem[sys2 (9105-42A*7812345) - Power Off]");
  EXPECT_TRUE(sys2.IsPoweredOff());
  // The listing carries no service partition or second address.
  EXPECT_EQ(sys1.ServicePartition(), "");
  // The listing asks for five named fields, which is why the service partition and second address
  // stay empty after it.
  EXPECT_THAT(TakeLines(),
              ElementsAre("lssyscfg -r sys -F name,type_model,serial_num,state,ipaddr"));

  const Result<ManagedSystemObj*> read = hmc_->System("sys 1");
  ASSERT_TRUE(read) << read.error().message();
  // Same address as the listed object: the single read updated it in place rather than making a
  // second one.
  EXPECT_EQ(*read, &sys1);
  EXPECT_EQ(sys1.ServicePartition(), "vios1");
  EXPECT_EQ(sys1.SecondaryIPAddress(), "10.1.1.2");
  // The name holds a space, so it is sent in double quotes.
  EXPECT_THAT(TakeLines(), ElementsAre("lssyscfg -r sys -m \"sys 1\""));

  // A later listing takes back what only the single read carried.
  ASSERT_TRUE(hmc_->Systems());
  // A listing overwrites the whole stored record, so fields that only the single read supplies go
  // back to empty.
  EXPECT_EQ(sys1.ServicePartition(), "");
  EXPECT_EQ(sys1.SecondaryIPAddress(), "");

  // The key is the same type_model*serial text that String shows for sys2.
  const Result<ManagedSystemObj*> by_mtms = hmc_->SystemByMTMS("9105-42A*7812345");
  ASSERT_TRUE(by_mtms) << by_mtms.error().message();
  EXPECT_EQ(*by_mtms, &sys2);

  const Result<std::int64_t> count = hmc_->SystemCount();
  ASSERT_TRUE(count) << count.error().message();
  // Two systems, matching the listing above.
  EXPECT_EQ(*count, 2);
}

// An unknown name fails, yet the object made for it stays in the handle's store through listings
// and cache clears.
TEST_F(ObjectsTest, AnUnknownSystemFailsAndLeavesAnEmptyObjectThatListingsKeep) {
  const Result<ManagedSystemObj*> unknown = hmc_->System("nosuch");
  ASSERT_FALSE(unknown);
  // The prefix carries the name that was asked for; the console's own reply follows the colon.
  EXPECT_THAT(unknown.error().message(), StartsWith("failed to get managed system nosuch: "));
  // Is looks through the wrapping prefix to the cause, so callers can tell a console refusal from
  // other failures.
  EXPECT_TRUE(Is(unknown.error(), ErrCommandFailed()));

  ManagedSystemObj* const kept = &hmc_->getOrCreateSystem("nosuch");
  // Empty type, serial and state: nothing was ever read into this object.
  EXPECT_EQ(kept->String(), "ManagedSystem[nosuch () - ]");
  ASSERT_TRUE(hmc_->Systems());
  hmc_->ClearCache();
  // Neither a listing that lacks the name nor ClearCache removes the object; its address is
  // unchanged.
  EXPECT_EQ(&hmc_->getOrCreateSystem("nosuch"), kept);
  EXPECT_EQ(kept->State(), "");

  // A failed lookup by MTMS has its own prefix naming the MTMS text.
  const Result<ManagedSystemObj*> by_mtms = hmc_->SystemByMTMS("1234-567*NOSUCH");
  ASSERT_FALSE(by_mtms);
  EXPECT_THAT(by_mtms.error().message(),
              StartsWith("failed to get managed system by MTMS 1234-567*NOSUCH: "));
}

// Partitions follow the same rule as systems: a listing, a read by name and a read by ID all lead
// to one object per name.
TEST_F(ObjectsTest, PartitionsAreOneObjectPerNameWhicheverWayTheyAreAskedFor) {
  ManagedSystemObj& sys1 = Sys1();
  const Result<std::vector<LPARObj*>> lpars = sys1.LPARs();
  ASSERT_TRUE(lpars) << lpars.error().message();
  std::vector<std::string> listed;
  for (const LPARObj* lpar : *lpars) listed.push_back(lpar->String());
  // "web 01" has no state in the world and lists as Not Activated; the ID in parentheses is
  // lpar_id.
  EXPECT_THAT(listed, ElementsAre("LPAR[vios1 (ID:1) on sys 1 - Running]",
                                  "LPAR[run1 (ID:2) on sys 1 - Running]",
                                  "LPAR[web 01 (ID:3) on sys 1 - Not Activated]"));
  // vios1 has lpar_env vioserver; run1 is Running with an RMC address, unlike "web 01".
  EXPECT_TRUE((*lpars)[0]->IsVIOS());
  EXPECT_TRUE((*lpars)[1]->IsRMCActive());
  LPARObj& run1 = *(*lpars)[1];
  EXPECT_EQ(run1.ToLPAR().KeylockPosition, "");  // not in the listing

  // The single read returns the listed object and adds fields the listing omitted, such as keylock
  // and the current profile.
  const Result<LPARObj*> read = sys1.LPAR("run1");
  ASSERT_TRUE(read) << read.error().message();
  EXPECT_EQ(*read, &run1);
  // The world sets no keylock, so "norm" is the simulator's value.
  EXPECT_EQ(run1.ToLPAR().KeylockPosition, "norm");
  EXPECT_EQ(run1.CurrentProfile(), "default");
  EXPECT_EQ(run1.ToLPAR().ProfileName, "default");

  // ID 3 resolves to the object listed third, "web 01", not a new one.
  const Result<LPARObj*> by_id = sys1.LPARByID(3);
  ASSERT_TRUE(by_id) << by_id.error().message();
  EXPECT_EQ(*by_id, (*lpars)[2]);

  const Result<std::int64_t> count = sys1.LPARCount();
  ASSERT_TRUE(count) << count.error().message();
  EXPECT_EQ(*count, 3);

  // Only the two Running partitions, in listing order; "web 01" is left out.
  const Result<std::vector<LPARObj*>> running = sys1.RunningLPARs();
  ASSERT_TRUE(running) << running.error().message();
  EXPECT_THAT(*running, ElementsAre((*lpars)[0], (*lpars)[1]));

  const Result<LPARObj*> unknown = sys1.LPAR("nosuch");
  ASSERT_FALSE(unknown);
  EXPECT_THAT(unknown.error().message(), StartsWith("failed to get LPAR nosuch on sys 1: "));
  // The console's error code is kept inside the wrapped message.
  EXPECT_THAT(unknown.error().message(), HasSubstr("HSCL8012"));
  // Asking by name afterwards gives the empty object, with ID 0 and no state.
  EXPECT_EQ(sys1.getOrCreateLPAR("nosuch").String(), "LPAR[nosuch (ID:0) on sys 1 - ]");
}

// After creation the partition is read back, so the returned object already holds its ID and
// state.
TEST_F(ObjectsTest, CreateLPARReturnsTheNewPartitionsObjectRead) {
  ManagedSystemObj& sys1 = Sys1();
  CreateLPARConfig config;
  config.Name = "new 1";
  config.LPAREnv = "aixlinux";
  config.MinMemory = 1024;
  config.DesiredMemory = 2048;
  config.MaxMemory = 4096;
  config.MinProcessors = 1;
  config.DesiredProcessors = 1;
  config.MaxProcessors = 2;
  config.ProcMode = "ded";
  const Result<LPARObj*> created = sys1.CreateLPAR(config);
  ASSERT_TRUE(created) << created.error().message();
  // The world's highest ID is 3, so the new partition gets 4.
  EXPECT_EQ((*created)->String(), "LPAR[new 1 (ID:4) on sys 1 - Not Activated]");
  // The returned pointer is the object stored under the new name.
  EXPECT_EQ(*created, &sys1.getOrCreateLPAR("new 1"));

  // The same name again is refused; the error names the partition and system and carries the
  // console's code.
  const Result<LPARObj*> again = sys1.CreateLPAR(config);
  ASSERT_FALSE(again);
  EXPECT_THAT(again.error().message(), StartsWith("failed to create LPAR new 1 on sys 1: "));
  EXPECT_THAT(again.error().message(), HasSubstr("HSCL05DE"));
}

// An object is keyed by the name it was first asked for, but its commands use the partition's
// current name.
TEST_F(ObjectsTest, ARenamedPartitionIsAddressedByItsNewNameUnderItsOldKey) {
  ManagedSystemObj& sys1 = Sys1();
  const Result<LPARObj*> got = sys1.LPAR("web 01");
  ASSERT_TRUE(got) << got.error().message();
  LPARObj& web = **got;
  // Drops the read's lines so the next check sees only the rename.
  TakeLines();

  const Status renamed = web.Rename("web 02");
  ASSERT_TRUE(renamed) << renamed.error().message();
  EXPECT_EQ(web.Name(), "web 02");
  // Old name and new name go inside one quoted -i value, since each holds a space.
  EXPECT_THAT(TakeLines(),
              ElementsAre("chsyscfg -r lpar -m \"sys 1\" -i \"name=web 01,new_name=web 02\""));

  ASSERT_TRUE(web.SetAutoStart(true));
  // The next command already uses the new name; true is sent as 1.
  EXPECT_THAT(TakeLines(),
              ElementsAre("chsyscfg -r lpar -m \"sys 1\" -i \"name=web 02,auto_start=1\""));
  const Status refreshed = web.Refresh();
  ASSERT_TRUE(refreshed) << refreshed.error().message();
  // Refresh reads by the current name and finds the same partition, with ID 3 unchanged.
  EXPECT_EQ(web.ID(), 3);

  // The old key still gives the same object, which reads the partition by its new name;
  // the new name is a key of its own.
  const Result<LPARObj*> by_old_key = sys1.LPAR("web 01");
  ASSERT_TRUE(by_old_key) << by_old_key.error().message();
  EXPECT_EQ(*by_old_key, &web);
  // getOrCreateLPAR by the new name makes a separate object, since lookup is by key and not by
  // Name.
  EXPECT_NE(&sys1.getOrCreateLPAR("web 02"), &web);

  // A refused rename leaves the name.
  const Status refused = web.Rename("run1");
  ASSERT_FALSE(refused);
  // run1 already exists on sys 1, so the console refuses and the object keeps its name.
  EXPECT_EQ(web.Name(), "web 02");
}

// Each object method runs beside the free function it stands for, and both must send the same
// lines and end the same way.
TEST_F(ObjectsTest, PartitionOperationsSendWhatTheClientSendsWithTheCurrentNames) {
  ManagedSystemObj& sys1 = Sys1();
  LPARObj& web = sys1.getOrCreateLPAR("web 01");
  // The rename happens before the forced failure is added, so it succeeds. Every direct call below
  // must then use "web 02", which shows that the object sends its current name rather than its
  // key.
  ASSERT_TRUE(web.Rename("web 02"));  // the object's key stays "web 01"
  // From here every command is refused, so no case changes the world, and the order of cases
  // cannot affect the lines that later cases send.
  server_->AddForcedFailure(kRefuseEverything);
  // The handle's own client, so both paths go through the same client.
  const Client& client = hmc_->GetClient();
  const std::string sys = "sys 1";
  const std::string lp = "web 02";

  CreateLPARProfileConfig profile;
  profile.ProfileName = "p2";
  // The object is expected to replace the config's partition name with its own; profile_for_web
  // spells that result out for the direct call.
  profile.LPARName = "someone else";
  CreateLPARProfileConfig profile_for_web = profile;
  profile_for_web.LPARName = lp;
  LPMOperation move;
  move.LPARName = "someone else";
  // Likewise for moves: the object fills in its own name and system, which move_of_web spells out
  // for the direct call; the target system is kept.
  move.SourceSystem = "elsewhere";
  move.TargetSystem = "sys2";
  LPMOperation move_of_web = move;
  move_of_web.LPARName = lp;
  move_of_web.SourceSystem = sys;

  // name labels a failing case; the loop below runs through_object and direct in turn.
  const struct {
    const char* name;
    std::function<std::string(const LPARObj&)> through_object;
    std::function<std::string()> direct;
  } cases[] = {
      {"Activate", [](const LPARObj& o) { return outcome(o.Activate()); },
       [&] { return outcome(ActivateLPAR(client, sys, lp)); }},
      {"ActivateWithProfile",
       [](const LPARObj& o) { return outcome(o.ActivateWithProfile("p 1")); },
       [&] { return outcome(ActivateLPARWithProfile(client, sys, lp, "p 1")); }},
      {"ActivateToOpenFirmware",
       [](const LPARObj& o) { return outcome(o.ActivateToOpenFirmware()); },
       [&] { return outcome(ActivateLPARToOpenFirmware(client, sys, lp)); }},
      {"ActivateToSMS", [](const LPARObj& o) { return outcome(o.ActivateToSMS()); },
       [&] { return outcome(ActivateLPARToSMS(client, sys, lp)); }},
      {"Shutdown", [](const LPARObj& o) { return outcome(o.Shutdown()); },
       [&] { return outcome(ShutdownLPAR(client, sys, lp)); }},
      {"ShutdownImmediate", [](const LPARObj& o) { return outcome(o.ShutdownImmediate()); },
       [&] { return outcome(ShutdownLPARImmediate(client, sys, lp)); }},
      {"ShutdownAndRestart", [](const LPARObj& o) { return outcome(o.ShutdownAndRestart()); },
       [&] { return outcome(ShutdownLPARAndRestart(client, sys, lp)); }},
      {"PowerOff", [](const LPARObj& o) { return outcome(o.PowerOff()); },
       [&] { return outcome(PowerOffLPAR(client, sys, lp)); }},
      {"Restart", [](const LPARObj& o) { return outcome(o.Restart()); },
       [&] { return outcome(RestartLPAR(client, sys, lp)); }},
      {"DumpRestart", [](const LPARObj& o) { return outcome(o.DumpRestart()); },
       [&] { return outcome(DumpRestartLPAR(client, sys, lp)); }},
      {"Delete", [](const LPARObj& o) { return outcome(o.Delete()); },
       [&] { return outcome(DeleteLPAR(client, sys, lp)); }},
      {"SetAutoStart", [](const LPARObj& o) { return outcome(o.SetAutoStart(false)); },
       [&] { return outcome(SetLPARAutoStart(client, sys, lp, false)); }},
      {"SetKeylock", [](const LPARObj& o) { return outcome(o.SetKeylock("manual")); },
       [&] { return outcome(SetLPARKeylock(client, sys, lp, "manual")); }},
      {"SetDefaultProfile", [](const LPARObj& o) { return outcome(o.SetDefaultProfile("p 2")); },
       [&] { return outcome(SetLPARDefaultProfile(client, sys, lp, "p 2")); }},
      {"SetMemory", [](const LPARObj& o) { return outcome(o.SetMemory(6144)); },
       [&] { return outcome(SetLPARMemory(client, sys, lp, 6144)); }},
      {"SetProcUnits", [](const LPARObj& o) { return outcome(o.SetProcUnits(0.75)); },
       [&] { return outcome(SetLPARProcUnits(client, sys, lp, 0.75)); }},
      {"ProcessorAllocation", [](const LPARObj& o) { return outcome(o.ProcessorAllocation()); },
       [&] { return outcome(GetLPARProcessorAllocation(client, sys, lp)); }},
      {"MemoryAllocation", [](const LPARObj& o) { return outcome(o.MemoryAllocation()); },
       [&] { return outcome(GetLPARMemoryAllocation(client, sys, lp)); }},
      {"Profiles", [](const LPARObj& o) { return outcome(o.Profiles()); },
       [&] { return outcome(ListLPARProfiles(client, sys, lp)); }},
      {"Profile", [](const LPARObj& o) { return outcome(o.Profile("p 1")); },
       [&] { return outcome(GetLPARProfile(client, sys, lp, "p 1")); }},
      {"DeleteProfile", [](const LPARObj& o) { return outcome(o.DeleteProfile("p 1")); },
       [&] { return outcome(DeleteLPARProfile(client, sys, lp, "p 1")); }},
      {"CopyProfile", [](const LPARObj& o) { return outcome(o.CopyProfile("p 1", "p 2")); },
       [&] { return outcome(CopyLPARProfile(client, sys, lp, "p 1", "p 2")); }},
      {"CreateProfile", [&](const LPARObj& o) { return outcome(o.CreateProfile(profile)); },
       [&] { return outcome(CreateLPARProfile(client, sys, profile_for_web)); }},
      {"RunningResources", [](const LPARObj& o) { return outcome(o.RunningResources()); },
       [&] { return outcome(GetRunningLPARResources(client, sys, lp)); }},
      {"DLPARCapability", [](const LPARObj& o) { return outcome(o.DLPARCapability()); },
       [&] { return outcome(GetLPARDLPARCapability(client, sys, lp)); }},
      {"AddMemory", [](const LPARObj& o) { return outcome(o.AddMemory(512)); },
       [&] { return outcome(DLPARAddMemory(client, sys, lp, 512)); }},
      {"RemoveMemory", [](const LPARObj& o) { return outcome(o.RemoveMemory(256)); },
       [&] { return outcome(DLPARRemoveMemory(client, sys, lp, 256)); }},
      {"AddProcessor", [](const LPARObj& o) { return outcome(o.AddProcessor(2)); },
       [&] { return outcome(DLPARAddProcessor(client, sys, lp, 2)); }},
      {"RemoveProcessor", [](const LPARObj& o) { return outcome(o.RemoveProcessor(1)); },
       [&] { return outcome(DLPARRemoveProcessor(client, sys, lp, 1)); }},
      {"AddProcUnits", [](const LPARObj& o) { return outcome(o.AddProcUnits(0.25)); },
       [&] { return outcome(DLPARAddProcUnits(client, sys, lp, 0.25)); }},
      {"RemoveProcUnits", [](const LPARObj& o) { return outcome(o.RemoveProcUnits(0.1)); },
       [&] { return outcome(DLPARRemoveProcUnits(client, sys, lp, 0.1)); }},
      {"SetUncappedWeight", [](const LPARObj& o) { return outcome(o.SetUncappedWeight(64)); },
       [&] { return outcome(DLPARSetUncappedWeight(client, sys, lp, 64)); }},
      {"SetSharingMode", [](const LPARObj& o) { return outcome(o.SetSharingMode("cap")); },
       [&] { return outcome(DLPARSetSharingMode(client, sys, lp, "cap")); }},
      {"AddVirtualEthAdapter",
       [](const LPARObj& o) { return outcome(o.AddVirtualEthAdapter(5, 100, true)); },
       [&] { return outcome(DLPARAddVirtualEthAdapter(client, sys, lp, 5, 100, true)); }},
      {"RemoveVirtualEthAdapter",
       [](const LPARObj& o) { return outcome(o.RemoveVirtualEthAdapter(5)); },
       [&] { return outcome(DLPARRemoveVirtualEthAdapter(client, sys, lp, 5)); }},
      {"AddVirtualSCSIClientAdapter",
       [](const LPARObj& o) { return outcome(o.AddVirtualSCSIClientAdapter(6, 1, 16)); },
       [&] { return outcome(DLPARAddVirtualSCSIClientAdapter(client, sys, lp, 6, 1, 16)); }},
      {"RemoveVirtualSCSIAdapter",
       [](const LPARObj& o) { return outcome(o.RemoveVirtualSCSIAdapter(6)); },
       [&] { return outcome(DLPARRemoveVirtualSCSIAdapter(client, sys, lp, 6)); }},
      {"AddVirtualFCClientAdapter",
       [](const LPARObj& o) { return outcome(o.AddVirtualFCClientAdapter(7, 1, 17)); },
       [&] { return outcome(DLPARAddVirtualFCClientAdapter(client, sys, lp, 7, 1, 17)); }},
      {"RemoveVirtualFCAdapter",
       [](const LPARObj& o) { return outcome(o.RemoveVirtualFCAdapter(7)); },
       [&] { return outcome(DLPARRemoveVirtualFCAdapter(client, sys, lp, 7)); }},
      {"AddIOSlot", [](const LPARObj& o) { return outcome(o.AddIOSlot("21010018")); },
       [&] { return outcome(DLPARAddIOSlot(client, sys, lp, "21010018")); }},
      {"RemoveIOSlot", [](const LPARObj& o) { return outcome(o.RemoveIOSlot("21010018")); },
       [&] { return outcome(DLPARRemoveIOSlot(client, sys, lp, "21010018")); }},
      {"IsMobileCapable", [](const LPARObj& o) { return outcome(o.IsMobileCapable()); },
       [&] { return outcome(IsLPARMobileCapable(client, sys, lp)); }},
      {"MigrationStatus", [](const LPARObj& o) { return outcome(o.MigrationStatus("sys2")); },
       [&] { return outcome(GetLPMStatus(client, sys, "sys2", lp)); }},
      {"CancelMigration", [](const LPARObj& o) { return outcome(o.CancelMigration()); },
       [&] { return outcome(CancelLPM(client, sys, lp)); }},
      {"RecoverMigration", [](const LPARObj& o) { return outcome(o.RecoverMigration()); },
       [&] { return outcome(RecoverLPM(client, sys, lp)); }},
      {"EnableSRR", [](const LPARObj& o) { return outcome(o.EnableSRR()); },
       [&] { return outcome(EnableSimplifiedRemoteRestart(client, sys, lp)); }},
      {"DisableSRR", [](const LPARObj& o) { return outcome(o.DisableSRR()); },
       [&] { return outcome(DisableSimplifiedRemoteRestart(client, sys, lp)); }},
      {"SRRStatus", [](const LPARObj& o) { return outcome(o.SRRStatus()); },
       [&] { return outcome(GetSRRStatus(client, sys, lp)); }},
      {"ValidateMigration", [](const LPARObj& o) { return outcome(o.ValidateMigration("sys2")); },
       [&] { return outcome(ValidateLPM(client, sys, "sys2", lp)); }},
      {"MigrateTo", [](const LPARObj& o) { return outcome(o.MigrateTo("sys2")); },
       [&] { return outcome(MigrateLPAR(client, sys, "sys2", lp)); }},
      {"MigrateInactive", [](const LPARObj& o) { return outcome(o.MigrateInactive("sys2")); },
       [&] { return outcome(MigrateLPARInactive(client, sys, "sys2", lp)); }},
      {"MigrateToWithOptions",
       [&](const LPARObj& o) { return outcome(o.MigrateToWithOptions(move)); },
       [&] { return outcome(MigrateLPARWithOptions(client, move_of_web)); }},
      {"Run", [](const LPARObj& o) { return outcome(o.Run("lshmc -V")); },
       [&] { return outcome(client.Run("lshmc -V")); }},
  };
  // Drops the lines of the read and rename above, so the first case sees only its own.
  TakeLines();
  for (const auto& c : cases) {
    // Object first, then client, each followed by TakeLines, so the two slices never mix.
    const std::string by_object = c.through_object(web);
    const std::vector<std::string> object_lines = TakeLines();
    const std::string by_client = c.direct();
    const std::vector<std::string> client_lines = TakeLines();
    // A case must reach the console at all, or two empty lists would compare equal without testing
    // anything.
    EXPECT_THAT(object_lines, ::testing::Not(IsEmpty())) << c.name;
    EXPECT_EQ(object_lines, client_lines) << c.name;
    // Equal outcomes mean the object wraps the client's error in the same message.
    EXPECT_EQ(by_object, by_client) << c.name;
  }
  // The console has no history of moves: both ways fail alike and send nothing.
  EXPECT_EQ(outcome(web.MigrationHistory()), outcome(GetLPMMigrationHistory(client, sys, lp)));
  EXPECT_THAT(TakeLines(), IsEmpty());
}

// The same pairing for the system object, which sends its name, "sys 1", on each command.
TEST_F(ObjectsTest, SystemOperationsSendWhatTheClientSendsWithTheCurrentName) {
  ManagedSystemObj& sys1 = Sys1();
  // There is no rename here; the refusal keeps power and switch commands from changing the world
  // between cases.
  server_->AddForcedFailure(kRefuseEverything);
  const Client& client = hmc_->GetClient();
  const std::string sys = "sys 1";
  const struct {
    const char* name;
    std::function<std::string(const ManagedSystemObj&)> through_object;
    std::function<std::string()> direct;
  } cases[] = {
      {"PowerOn", [](const ManagedSystemObj& o) { return outcome(o.PowerOn()); },
       [&] { return outcome(PowerOnSystem(client, sys)); }},
      {"PowerOnToStandby", [](const ManagedSystemObj& o) { return outcome(o.PowerOnToStandby()); },
       [&] { return outcome(PowerOnSystemToStandby(client, sys)); }},
      {"PowerOff", [](const ManagedSystemObj& o) { return outcome(o.PowerOff()); },
       [&] { return outcome(PowerOffSystem(client, sys)); }},
      {"PowerOffImmediate",
       [](const ManagedSystemObj& o) { return outcome(o.PowerOffImmediate()); },
       [&] { return outcome(PowerOffSystemImmediate(client, sys)); }},
      {"Restart", [](const ManagedSystemObj& o) { return outcome(o.Restart()); },
       [&] { return outcome(RestartSystem(client, sys)); }},
      {"Rebuild", [](const ManagedSystemObj& o) { return outcome(o.Rebuild()); },
       [&] { return outcome(RebuildManagedSystem(client, sys)); }},
      {"ProcessorInfo", [](const ManagedSystemObj& o) { return outcome(o.ProcessorInfo()); },
       [&] { return outcome(GetSystemProcessorInfo(client, sys)); }},
      {"MemoryInfo", [](const ManagedSystemObj& o) { return outcome(o.MemoryInfo()); },
       [&] { return outcome(GetSystemMemoryInfo(client, sys)); }},
      {"IOSlots", [](const ManagedSystemObj& o) { return outcome(o.IOSlots()); },
       [&] { return outcome(GetSystemIOSlots(client, sys)); }},
      {"IOAdapters", [](const ManagedSystemObj& o) { return outcome(o.IOAdapters()); },
       [&] { return outcome(ListIOAdapters(client, sys)); }},
      {"VirtualIOInfo", [](const ManagedSystemObj& o) { return outcome(o.VirtualIOInfo()); },
       [&] { return outcome(GetSystemVirtualIOInfo(client, sys)); }},
      {"VirtualSwitches", [](const ManagedSystemObj& o) { return outcome(o.VirtualSwitches()); },
       [&] { return outcome(GetVirtualSwitches(client, sys)); }},
      {"CreateVirtualSwitch",
       [](const ManagedSystemObj& o) { return outcome(o.CreateVirtualSwitch("vs 1")); },
       [&] { return outcome(CreateVirtualSwitch(client, sys, "vs 1")); }},
      {"DeleteVirtualSwitch",
       [](const ManagedSystemObj& o) { return outcome(o.DeleteVirtualSwitch("vs 1")); },
       [&] { return outcome(DeleteVirtualSwitch(client, sys, "vs 1")); }},
      {"ValidateConnection",
       [](const ManagedSystemObj& o) { return outcome(o.ValidateConnection()); },
       [&] { return outcome(ValidateManagedSystemConnection(client, sys)); }},
      {"MobilityInfo", [](const ManagedSystemObj& o) { return outcome(o.MobilityInfo()); },
       [&] { return outcome(GetSystemMobilityInfo(client, sys)); }},
      {"MobileCapableLPARs",
       [](const ManagedSystemObj& o) { return outcome(o.MobileCapableLPARs()); },
       [&] { return outcome(ListMobileCapableLPARs(client, sys)); }},
      {"FirmwareLevel", [](const ManagedSystemObj& o) { return outcome(o.FirmwareLevel()); },
       [&] { return outcome(GetSystemFirmwareLevel(client, sys)); }},
      {"FirmwareReport", [](const ManagedSystemObj& o) { return outcome(o.FirmwareReport()); },
       [&] { return outcome(GenerateFirmwareReport(client, sys, hmc_->GetEnv())); }},
      {"MicrocodeLevels", [](const ManagedSystemObj& o) { return outcome(o.MicrocodeLevels()); },
       [&] { return outcome(GetAllMicrocodeLevels(client, sys)); }},
      {"VPD", [](const ManagedSystemObj& o) { return outcome(o.VPD()); },
       [&] { return outcome(GetSystemVPD(client, sys)); }},
      {"IOAdapterVPD", [](const ManagedSystemObj& o) { return outcome(o.IOAdapterVPD()); },
       [&] { return outcome(GetIOAdapterVPD(client, sys)); }},
      {"Run", [](const ManagedSystemObj& o) { return outcome(o.Run("lshmc -V")); },
       [&] { return outcome(client.Run("lshmc -V")); }},
  };
  // Clears the lines of the Sys1 read before the first case.
  TakeLines();
  for (const auto& c : cases) {
    const std::string by_object = c.through_object(sys1);
    const std::vector<std::string> object_lines = TakeLines();
    const std::string by_client = c.direct();
    const std::vector<std::string> client_lines = TakeLines();
    // The same three checks as for partitions.
    EXPECT_THAT(object_lines, ::testing::Not(IsEmpty())) << c.name;
    EXPECT_EQ(object_lines, client_lines) << c.name;
    EXPECT_EQ(by_object, by_client) << c.name;
  }

  // The few lines whose names a reader can check by eye.
  ASSERT_FALSE(sys1.PowerOn());
  ASSERT_FALSE(sys1.getOrCreateLPAR("web 01").Activate());
  EXPECT_THAT(TakeLines(), ElementsAre("chsysstate -r sys -m \"sys 1\" -o on",
                                       "chsysstate -r lpar -m \"sys 1\" -o on -n \"web 01\""));
}

// Waits sleep on the handle's clock, so long intervals cost no real time, and each reading is a
// command that the record counts.
TEST_F(ObjectsTest, WaitsPollOnTheHandlesClock) {
  ManagedSystemObj& sys1 = Sys1();
  LPARObj& web = sys1.getOrCreateLPAR("web 01");
  // A light read: filtered to one partition and asking only for its state.
  const std::string state_query =
      "lssyscfg -r lpar -m \"sys 1\" --filter \"lpar_names=web 01\" -F state";
  TakeLines();

  // Not Activated, and nothing starts it: readings at 0, 10, 20 and 30 s, then the limit.
  const auto start = clock_.MonotonicNow();
  // The arguments are the state, the interval between readings and the limit.
  const Status timed_out = web.WaitForState("Running", seconds(10), seconds(25));
  ASSERT_FALSE(timed_out);
  EXPECT_EQ(timed_out.error().message(),
            "timeout waiting for LPAR web 01 to reach state Running (current: Not Activated)");
  // Exactly 30 s, not 25: the last interval is not shortened to the limit.
  EXPECT_EQ(clock_.MonotonicNow() - start, seconds(30));
  EXPECT_THAT(TakeLines(), ElementsAre(state_query, state_query, state_query, state_query));

  // A limit of zero: one reading.
  const Status at_once = web.WaitForRunning(seconds(0));
  ASSERT_FALSE(at_once);
  EXPECT_EQ(at_once.error().message(),
            "timeout waiting for LPAR web 01 to reach state Running (current: Not Activated)");
  // One query and no sleep.
  EXPECT_THAT(TakeLines(), ElementsAre(state_query));

  // Started, it is Running within the limit however slowly the console goes.
  ASSERT_TRUE(web.Activate());
  const Status running = web.WaitForRunning(std::chrono::hours(1));
  ASSERT_TRUE(running) << running.error().message();
  EXPECT_TRUE(web.IsRunning());

  // No RMC address: RMC never becomes active. Each reading is a full read.
  TakeLines();
  // A 5 s interval with a 10 s limit gives three readings here.
  const Status no_rmc = web.WaitForRMC(seconds(5), seconds(10));
  ASSERT_FALSE(no_rmc);
  // Unlike the state wait, this message gives no current value.
  EXPECT_EQ(no_rmc.error().message(), "timeout waiting for RMC to become active on LPAR web 01");
  // The full read has no -F field list, unlike the state query above.
  const std::string full_read = "lssyscfg -r lpar -m \"sys 1\" --filter \"lpar_names=web 01\"";
  EXPECT_THAT(TakeLines(), ElementsAre(full_read, full_read, full_read));

  LPARObj& run1 = sys1.getOrCreateLPAR("run1");
  // run1 is Running with an RMC address, so even a zero limit succeeds on the first reading.
  ASSERT_TRUE(run1.WaitForRMC(seconds(5), seconds(0)));
  EXPECT_TRUE(run1.IsRMCActive());
  // One full read for run1, then success.
  EXPECT_THAT(TakeLines(),
              ElementsAre("lssyscfg -r lpar -m \"sys 1\" --filter \"lpar_names=run1\""));
}

// Under ThreadSanitizer: threads read, refresh, clear and act on the same objects at once.
TEST_F(ObjectsTest, ManyThreadsShareTheSameObjects) {
  // Rounds per thread; kept small since every round sends several commands to the simulator.
  constexpr int kRounds = 8;
  // Each of the five threads arrives once, so none starts its loop until all have been created.
  std::latch start(5);
  // Each slot is written by one thread only and read after the join, so the vector is not shared
  // between running threads.
  std::vector<ManagedSystemObj*> seen(5, nullptr);
  const auto readers = [&](int slot) {
    start.arrive_and_wait();
    for (int i = 0; i < kRounds; ++i) {
      const Result<std::vector<ManagedSystemObj*>> systems = hmc_->Systems();
      // The front of the listing is "sys 1", the first system in the world. The slot is set only
      // on success, so if every listing failed it stays null and the final check fails.
      if (systems && !systems->empty()) seen[slot] = systems->front();
      // The name lookup returns the stored object even while the clearer empties caches.
      ManagedSystemObj& sys1 = hmc_->getOrCreateSystem("sys 1");
      (void)sys1.String();
      (void)sys1.IsOperating();
      if (Result<std::vector<LPARObj*>> lpars = sys1.LPARs(); lpars) {
        for (const LPARObj* lpar : *lpars) {
          (void)lpar->String();
          (void)lpar->ToLPAR();
          (void)lpar->IsRunning();
        }
      }
    }
  };
  const auto refresher = [&](int slot) {
    start.arrive_and_wait();
    for (int i = 0; i < kRounds; ++i) {
      // Only a successful read records the pointer; if every read failed, the slot stays null and
      // the final check fails.
      if (Result<ManagedSystemObj*> sys1 = hmc_->System("sys 1"); sys1) {
        seen[slot] = *sys1;
        LPARObj& run1 = (*sys1)->getOrCreateLPAR("run1");
        (void)run1.Refresh();
        (void)run1.RefreshState();
        (void)(*sys1)->RefreshState();
        (void)(*sys1)->LPAR("web 01");
      }
    }
  };
  const auto clearer = [&](int slot) {
    start.arrive_and_wait();
    for (int i = 0; i < kRounds; ++i) {
      // Clearing caches must keep every object in place: the same name must give the same address
      // afterwards.
      hmc_->ClearCache();
      ManagedSystemObj& sys1 = hmc_->getOrCreateSystem("sys 1");
      seen[slot] = &sys1;
      sys1.ClearCache();
      sys1.getOrCreateLPAR("run1").ClearCache();
    }
  };
  // Renames "web 01" away and back while the others read, list and refresh it. Reads and
  // renames of one partition from several threads are not atomic together (a listing read
  // before a rename may store the old name after it), so their outcomes are not checked.
  const auto actor = [&](int slot) {
    start.arrive_and_wait();
    // The actor looks the objects up once and holds the references across all rounds, relying on
    // cache clears never freeing them.
    ManagedSystemObj& sys1 = hmc_->getOrCreateSystem("sys 1");
    seen[slot] = &sys1;
    LPARObj& web = sys1.getOrCreateLPAR("web 01");
    // Mixes writes to "web 01" (renames, auto-start) with reads of run1 and of the system while
    // the other threads run.
    for (int i = 0; i < kRounds; ++i) {
      (void)web.Rename("web 01b");
      (void)web.SetAutoStart(i % 2 == 0);
      (void)web.Rename("web 01");
      (void)sys1.getOrCreateLPAR("run1").ProcessorAllocation();
      (void)sys1.VirtualSwitches();
    }
  };
  std::vector<std::jthread> threads;
  threads.emplace_back(readers, 0);
  threads.emplace_back(readers, 1);
  threads.emplace_back(refresher, 2);
  threads.emplace_back(clearer, 3);
  threads.emplace_back(actor, 4);
  // A jthread joins in its destructor, so clearing the vector waits for all five.
  threads.clear();  // joins

  ManagedSystemObj& sys1 = hmc_->getOrCreateSystem("sys 1");
  // Whether through a listing, a read or a name lookup, every thread must have seen one and the
  // same object for "sys 1".
  for (ManagedSystemObj* got : seen) EXPECT_EQ(got, &sys1);
  LPARObj& run1 = sys1.getOrCreateLPAR("run1");
  // No thread renames or stops run1, so a fresh read gives the world's values.
  ASSERT_TRUE(run1.Refresh());
  EXPECT_EQ(run1.String(), "LPAR[run1 (ID:2) on sys 1 - Running]");
}

}  // namespace
}  // namespace vantrel::console

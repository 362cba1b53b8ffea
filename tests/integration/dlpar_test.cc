// Dynamic reconfiguration over SSH against the simulated console: the exact command lines,
// the running partitions' resources afterwards, the console's refusals surfacing with its
// text, and values the console would misread refused before anything is sent.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "consoleclient/dlpar/dlpar_adapters.h"
#include "consoleclient/dlpar/dlpar_io_slots.h"
#include "consoleclient/dlpar/dlpar_queries.h"
#include "consoleclient/dlpar/dlpar_resources.h"
#include "consoleclient/session/client.h"
#include "consoleclient/session/errors.h"
#include "hmcsim/ssh/server.h"
#include "test_support.h"

namespace vantrel::console {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// sys1 holds vios1 (ID 1), the shared-processor partitions run1 (ID 2; owns I/O slot
// 21010010) and run2 (ID 3), the dedicated-processor partitions ded1 (ID 4) and ded2 (ID 5),
// all running with RMC, and "web 01" (ID 6), not activated. Slot 21010018 is free.
constexpr const char* kDlparWorldJson = R"json({
  "console": {
    "hostname": "hmc9", "serial_num": "ABC1234", "type_model": "7063-CR1",
    "version": {"version": "10", "release": "3", "service_pack": "1050",
                "build_level": "2306080311", "base_version": "V10R3"}
  },
  "managed_systems": [
    {"name": "sys1", "type_model": "9009-22A", "serial_num": "78C3200",
     "memory": {"installed_mb": 131072}, "processors": {"installed_units": 16},
     "io_slots": [
       {"drc_index": "21010010", "drc_name": "U78D2.001.WZS0A1B-P1-C2",
        "lpar_id": 2, "lpar_name": "run1"},
       {"drc_index": "21010018", "drc_name": "U78D2.001.WZS0A1B-P1-C3"}],
     "partitions": [
       {"name": "vios1", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
        "rmc_ipaddr": "10.0.0.1", "profiles": [{"name": "default"}]},
       {"name": "run1", "lpar_id": 2, "state": "Running", "rmc_ipaddr": "10.0.0.2",
        "profiles": [{"name": "default", "max_virtual_slots": 20,
                      "memory": {"min_mb": 1024, "desired_mb": 4096, "max_mb": 8192},
                      "processors": {"min_proc_units": 0.1, "desired_proc_units": 1.0,
                                     "max_proc_units": 3.0, "min_procs": 1,
                                     "desired_procs": 2, "max_procs": 4},
                      "virtual_adapters": {"eth": [{"slot": 2}]}}]},
       {"name": "run2", "lpar_id": 3, "state": "Running", "rmc_ipaddr": "10.0.0.3",
        "profiles": [{"name": "default", "max_virtual_slots": 20,
                      "memory": {"min_mb": 1024, "desired_mb": 4096, "max_mb": 8192},
                      "processors": {"min_proc_units": 0.1, "desired_proc_units": 0.5,
                                     "max_proc_units": 3.0, "min_procs": 1,
                                     "desired_procs": 1, "max_procs": 4}}]},
       {"name": "ded1", "lpar_id": 4, "state": "Running", "rmc_ipaddr": "10.0.0.4",
        "profiles": [{"name": "default",
                      "processors": {"proc_mode": "ded", "min_procs": 1, "desired_procs": 2,
                                     "max_procs": 4}}]},
       {"name": "ded2", "lpar_id": 5, "state": "Running", "rmc_ipaddr": "10.0.0.5",
        "profiles": [{"name": "default",
                      "processors": {"proc_mode": "ded", "min_procs": 1, "desired_procs": 1,
                                     "max_procs": 4}}]},
       {"name": "web 01", "lpar_id": 6, "profiles": [{"name": "default"}]}
     ]}
  ]
})json";

// SetUp builds the world from kDlparWorldJson, connects, and clears the record. Each test's
// Lines() then begins with that test's own commands.
class DlparTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hmcsim::ServerOptions options = vantrel::testing::SimOptions();
    options.world_json = kDlparWorldJson;
    server_ = vantrel::testing::StartSim(std::move(options));
    ASSERT_NE(server_, nullptr);
    auto client = NewClient(vantrel::testing::ConfigFor(*server_, dir_));
    ASSERT_TRUE(client) << client.error().message();
    client_ = std::move(*client);
    ASSERT_TRUE(client_->Connect());
    // Drops whatever Connect sent, so it never shows up in Lines().
    server_->ClearRecord();
  }
  void TearDown() override {
    if (server_) server_->Stop();
  }

  // Each command line the console received since the last ClearRecord, in the order it was sent.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const hmcsim::CommandRecord& record : server_->ExecutedCommands())
      lines.push_back(record.line);
    return lines;
  }
  // Reads through the client, so every call itself sends a command and adds to the record.
  RunningResources Resources(const std::string& lpar) const {
    return GetRunningLPARResources(*client_, "sys1", lpar);
  }
  // Returns -1 when the attribute is absent. std::get throws if the value is held as another
  // alternative, such as a double.
  std::int64_t Count(const std::string& lpar, const std::string& name) const {
    const RunningResources resources = Resources(lpar);
    const auto found = resources.find(name);
    return found == resources.end() ? -1 : std::get<std::int64_t>(found->second);
  }
  // Same as Count, but for processing units, which are held as a double.
  double Units(const std::string& lpar) const {
    const RunningResources resources = Resources(lpar);
    const auto found = resources.find("curr_proc_units");
    return found == resources.end() ? -1 : std::get<double>(found->second);
  }
  // The line of I/O slot `drc_index` in the console's slot listing: "<drc>,<owner>", the
  // owner "null" when the slot is free.
  std::string SlotOwner(const std::string& drc_index) const {
    // Reads the raw slot listing. On failure it returns the error text instead of failing, so a
    // comparison shows what went wrong.
    auto output = client_->Run("lshwres -r io -m sys1 --rsubtype slot -F drc_index,lpar_name");
    if (!output) return "error: " + output.error().message();
    std::istringstream lines(*output);
    for (std::string line; std::getline(lines, line);) {
      // Matching the drc index followed by a comma keeps "21010010" from matching a longer index
      // that begins with it.
      if (line.starts_with(drc_index + ",")) return line;
    }
    // A distinct text for a slot that is not listed, so it never equals a real line.
    return "no slot " + drc_index;
  }

  vantrel::testing::TempDir dir_;
  std::unique_ptr<hmcsim::Server> server_;
  std::unique_ptr<Client> client_;
};

// Each operation sends its one command line and the console takes it. The steps run in
// order on one world.
TEST_F(DlparTest, EachOperationSendsItsLineAndTheConsoleTakesIt) {
  // The steps share one world, so each one depends on those before it. Slot 5 is added, modified
  // and removed in turn, and slot 21010018 is added to run2 before it is moved to run1. The
  // expected lines also fix the formatting: 0.5 processing units become "0.50", weights 0 and 255
  // are both taken, and each -a list is quoted.
  const struct {
    std::function<Status(const Client&)> operation;
    std::string line;
  } steps[] = {
      {[](const Client& c) { return DLPARMoveMemory(c, "sys1", "run1", "run2", 1024); },
       "chhwres -r mem -m sys1 -o m -p run1 -t run2 -q 1024"},
      {[](const Client& c) { return DLPARMoveProcUnits(c, "sys1", "run1", "run2", 0.5); },
       "chhwres -r proc -m sys1 -o m -p run1 -t run2 --procunits 0.50"},
      {[](const Client& c) { return DLPARAddVirtualProcs(c, "sys1", "run1", 1); },
       "chhwres -r proc -m sys1 -o a -p run1 --procs 1"},
      {[](const Client& c) { return DLPARRemoveVirtualProcs(c, "sys1", "run1", 2); },
       "chhwres -r proc -m sys1 -o r -p run1 --procs 2"},
      {[](const Client& c) { return DLPARModifyProcConfig(c, "sys1", "run1", "a", 0.25, 1); },
       "chhwres -r proc -m sys1 -o a -p run1 --procunits 0.25 --procs 1"},
      {[](const Client& c) { return DLPARSetUncappedWeight(c, "sys1", "run1", 0); },
       "chhwres -r proc -m sys1 -o s -p run1 -a \"uncap_weight=0\""},
      {[](const Client& c) { return DLPARSetUncappedWeight(c, "sys1", "run1", 255); },
       "chhwres -r proc -m sys1 -o s -p run1 -a \"uncap_weight=255\""},
      {[](const Client& c) { return DLPARSetSharingMode(c, "sys1", "run2", "cap"); },
       "chhwres -r proc -m sys1 -o s -p run2 -a \"sharing_mode=cap\""},
      {[](const Client& c) { return DLPARAddProcessor(c, "sys1", "ded1", 1); },
       "chhwres -r proc -m sys1 -o a -p ded1 -q 1"},
      {[](const Client& c) { return DLPARRemoveProcessor(c, "sys1", "ded1", 1); },
       "chhwres -r proc -m sys1 -o r -p ded1 -q 1"},
      {[](const Client& c) { return DLPARMoveProcessor(c, "sys1", "ded1", "ded2", 1); },
       "chhwres -r proc -m sys1 -o m -p ded1 -t ded2 -q 1"},
      {[](const Client& c) { return DLPARAddVirtualEthAdapter(c, "sys1", "run1", 5, 10, true); },
       "chhwres -r virtualio -m sys1 -o a -p run1 --rsubtype eth -s 5 -a "
       "\"ieee_virtual_eth=1,port_vlan_id=10\""},
      {[](const Client& c) {
         // Modification takes a map of attribute to value and sends it as one quoted -a list.
         return DLPARModifyVirtualEthAdapter(c, "sys1", "run1", 5, {{"addl_vlan_ids", "200"}});
       },
       "chhwres -r virtualio -m sys1 -o s -p run1 --rsubtype eth -s 5 -a \"addl_vlan_ids=200\""},
      {[](const Client& c) { return DLPARRemoveVirtualEthAdapter(c, "sys1", "run1", 5); },
       "chhwres -r virtualio -m sys1 -o r -p run1 --rsubtype eth -s 5"},
      {[](const Client& c) {
         // The attributes appear in the line in the order given here.
         return DLPARAddVirtualEthAdapterAdvanced(
             c, "sys1", "run1", 6, {{"ieee_virtual_eth", "0"}, {"port_vlan_id", "30"}});
       },
       "chhwres -r virtualio -m sys1 -o a -p run1 --rsubtype eth -s 6 -a "
       "\"ieee_virtual_eth=0,port_vlan_id=30\""},
      {[](const Client& c) {
         // Server adapter on vios1 slot 30 pointing at partition ID 2 (run1) slot 8. The next step
         // adds the matching client on run1 slot 8 pointing back at ID 1, slot 30.
         return DLPARAddVirtualSCSIServerAdapter(c, "sys1", "vios1", 30, 2, 8);
       },
       "chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype scsi -s 30 -a "
       "\"adapter_type=server,remote_lpar_id=2,remote_slot_num=8\""},
      {[](const Client& c) {
         return DLPARAddVirtualSCSIClientAdapter(c, "sys1", "run1", 8, 1, 30);
       },
       "chhwres -r virtualio -m sys1 -o a -p run1 --rsubtype scsi -s 8 -a "
       "\"adapter_type=client,remote_lpar_id=1,remote_slot_num=30\""},
      {[](const Client& c) { return DLPARRemoveVirtualSCSIAdapter(c, "sys1", "run1", 8); },
       "chhwres -r virtualio -m sys1 -o r -p run1 --rsubtype scsi -s 8"},
      {[](const Client& c) { return DLPARAddVirtualFCServerAdapter(c, "sys1", "vios1", 31, 2, 9); },
       "chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype fc -s 31 -a "
       "\"adapter_type=server,remote_lpar_id=2,remote_slot_num=9\""},
      {[](const Client& c) { return DLPARAddVirtualFCClientAdapter(c, "sys1", "run1", 9, 1, 31); },
       "chhwres -r virtualio -m sys1 -o a -p run1 --rsubtype fc -s 9 -a "
       "\"adapter_type=client,remote_lpar_id=1,remote_slot_num=31\""},
      {[](const Client& c) { return DLPARRemoveVirtualFCAdapter(c, "sys1", "run1", 9); },
       "chhwres -r virtualio -m sys1 -o r -p run1 --rsubtype fc -s 9"},
      {[](const Client& c) { return DLPARAddVirtualFCServerAdapter(c, "sys1", "vios1", 32, 3, 9); },
       "chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype fc -s 32 -a "
       "\"adapter_type=server,remote_lpar_id=3,remote_slot_num=9\""},
      {[](const Client& c) {
         // The two WWPNs are appended after the remote slot as wwpn1 and wwpn2.
         return DLPARAddVirtualFCClientAdapterWithWWPN(c, "sys1", "run2", 9, 1, 32,
                                                       "c050760431670010", "c050760431670011");
       },
       "chhwres -r virtualio -m sys1 -o a -p run2 --rsubtype fc -s 9 -a "
       "\"adapter_type=client,remote_lpar_id=1,remote_slot_num=32,wwpn1=c050760431670010,"
       "wwpn2=c050760431670011\""},
      {[](const Client& c) { return DLPARAddIOSlot(c, "sys1", "run2", "21010018"); },
       "chhwres -r io -m sys1 -o a -p run2 -l 21010018"},
      {[](const Client& c) { return DLPARMoveIOSlot(c, "sys1", "run2", "run1", "21010018"); },
       "chhwres -r io -m sys1 -o m -p run2 -t run1 -l 21010018"},
      {[](const Client& c) { return DLPARRemoveIOSlot(c, "sys1", "run1", "21010010"); },
       "chhwres -r io -m sys1 -o r -p run1 -l 21010010"},
  };
  // Clears the record per step, so each step must send exactly its one line and no extra query.
  for (const auto& step : steps) {
    server_->ClearRecord();
    const Status done = step.operation(*client_);
    EXPECT_TRUE(done) << step.line << ": " << done.error().message();
    EXPECT_THAT(Lines(), ElementsAre(step.line));
  }
}

// run1 and run2 both start with 4096 MB. Moving 1024 leaves 3072 and 5120, which shows the amount
// is taken from the source and given to the target.
TEST_F(DlparTest, MovesChangeBothPartitions) {
  ASSERT_TRUE(DLPARMoveMemory(*client_, "sys1", "run1", "run2", 1024));
  EXPECT_EQ(Count("run1", "curr_mem_mb"), 3072);
  EXPECT_EQ(Count("run2", "curr_mem_mb"), 5120);

  // Units start at 1.0 and 0.5. Moving 0.5 gives 0.5 and 1.0.
  ASSERT_TRUE(DLPARMoveProcUnits(*client_, "sys1", "run1", "run2", 0.5));
  EXPECT_DOUBLE_EQ(Units("run1"), 0.5);
  EXPECT_DOUBLE_EQ(Units("run2"), 1.0);

  // Dedicated processors start at 2 and 1. Moving one gives 1 and 2.
  ASSERT_TRUE(DLPARMoveProcessor(*client_, "sys1", "ded1", "ded2", 1));
  EXPECT_EQ(Count("ded1", "curr_procs"), 1);
  EXPECT_EQ(Count("ded2", "curr_procs"), 2);

  // The slot begins owned by run1. After the move its listing line names run2, and after removal
  // no "run" owner remains.
  ASSERT_TRUE(DLPARMoveIOSlot(*client_, "sys1", "run1", "run2", "21010010"));
  EXPECT_EQ(SlotOwner("21010010"), "21010010,run2");
  ASSERT_TRUE(DLPARRemoveIOSlot(*client_, "sys1", "run2", "21010010"));
  EXPECT_THAT(SlotOwner("21010010"), Not(HasSubstr("run")));
}

TEST_F(DlparTest, QueriesReadCapabilityAndRunningResources) {
  // run1 is running with RMC, so all three capabilities come back true.
  const Result<DLPARCapability> running = GetLPARDLPARCapability(*client_, "sys1", "run1");
  ASSERT_TRUE(running) << running.error().message();
  EXPECT_EQ(*running, (DLPARCapability{{"memory", true}, {"processor", true}, {"io", true}}));
  // back() is used because the record also holds earlier commands. The partition name is filtered
  // in quotes, and the three capability flags are asked for in a fixed order.
  EXPECT_EQ(Lines().back(),
            "lssyscfg -r lpar -m sys1 --filter \"lpar_names=run1\" -F "
            "dlpar_mem_capable,dlpar_proc_capable,dlpar_io_capable");
  // "web 01" has never been activated, so every capability reads false rather than failing.
  const Result<DLPARCapability> off = GetLPARDLPARCapability(*client_, "sys1", "web 01");
  ASSERT_TRUE(off) << off.error().message();
  EXPECT_EQ(*off, (DLPARCapability{{"memory", false}, {"processor", false}, {"io", false}}));
  // An unknown partition is an error, prefixed with the partition and system.
  const Result<DLPARCapability> missing = GetLPARDLPARCapability(*client_, "sys1", "nope");
  ASSERT_FALSE(missing);
  EXPECT_THAT(missing.error().message(),
              StartsWith("failed to get DLPAR capability for nope on sys1: "));

  // Values follow run1's default profile: memory 1024/4096/8192 MB, 2 of at most 4 virtual
  // processors, and 0.1/1.0/3.0 processing units.
  const RunningResources resources = Resources("run1");
  EXPECT_EQ(std::get<std::int64_t>(resources.at("curr_mem_mb")), 4096);
  EXPECT_EQ(std::get<std::int64_t>(resources.at("min_mem_mb")), 1024);
  EXPECT_EQ(std::get<std::int64_t>(resources.at("max_mem_mb")), 8192);
  EXPECT_EQ(std::get<std::int64_t>(resources.at("curr_procs")), 2);
  EXPECT_EQ(std::get<std::int64_t>(resources.at("max_procs")), 4);
  EXPECT_DOUBLE_EQ(std::get<double>(resources.at("curr_proc_units")), 1.0);
  EXPECT_DOUBLE_EQ(std::get<double>(resources.at("min_proc_units")), 0.1);
  EXPECT_DOUBLE_EQ(std::get<double>(resources.at("max_proc_units")), 3.0);
  EXPECT_EQ(std::get<std::string>(resources.at("sharing_mode")), "uncap");
  // An unknown partition yields an empty map, not an error.
  EXPECT_THAT(Resources("nope"), IsEmpty());
}

// The console's refusals come back wrapped in the operation's message with its text at the
// end, and the world is as before.
TEST_F(DlparTest, ConsoleRefusalsSurfaceAndChangeNothing) {
  const struct {
    std::string name;
    std::function<Status(const Client&)> operation;
    std::string message;
  } cases[] = {
      {"a partition that is not running",
       [](const Client& c) { return DLPARAddProcessor(c, "sys1", "web 01", 1); },
       "DLPAR add processor failed for web 01 on sys1: "},
      {"more memory than the source has",
       [](const Client& c) { return DLPARMoveMemory(c, "sys1", "run1", "run2", 100000); },
       "DLPAR move memory failed from run1 to run2 on sys1: "},
      {"a slot another partition owns",
       [](const Client& c) { return DLPARAddIOSlot(c, "sys1", "run2", "21010010"); },
       "DLPAR add I/O slot failed for run2 on sys1: "},
      {"a virtual slot already taken",
       [](const Client& c) { return DLPARAddVirtualEthAdapter(c, "sys1", "run1", 2, 1, false); },
       "DLPAR add virtual Ethernet adapter failed for run1 on sys1: "},
      {"processing units beyond the maximum",
       [](const Client& c) { return DLPARModifyProcConfig(c, "sys1", "run2", "a", 5, 0); },
       "DLPAR modify proc config failed for run2 on sys1: "},
  };
  // Snapshots are taken before ClearRecord, because Resources and SlotOwner send commands of their
  // own that would otherwise count in Lines().
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunningResources run1 = Resources("run1");
    const RunningResources run2 = Resources("run2");
    const std::string slot = SlotOwner("21010010");
    server_->ClearRecord();
    const Status result = c.operation(*client_);
    ASSERT_FALSE(result);
    EXPECT_THAT(result.error().message(), StartsWith(c.message));
    // The refusal is classified as a failed command, not as a transport or validation error.
    EXPECT_TRUE(Is(result.error(), ErrCommandFailed())) << result.error().message();
    // Exactly one line shows the console did the refusing; no client-side check stopped the call
    // first.
    EXPECT_EQ(Lines().size(), 1U);
    // Comparing whole maps and the slot line confirms the refused operation left both partitions
    // and the slot as they were.
    EXPECT_EQ(Resources("run1"), run1);
    EXPECT_EQ(Resources("run2"), run2);
    EXPECT_EQ(SlotOwner("21010010"), slot);
  }
  // The name with a blank reached the console as one word.
  server_->ClearRecord();
  // The record was just cleared, so the first command recorded is this one.
  ASSERT_FALSE(DLPARAddProcessor(*client_, "sys1", "web 01", 1));
  // The words as the console split them show "web 01" arrived as a single argument.
  EXPECT_THAT(
      server_->ExecutedCommands().at(0).words,
      ElementsAre("chhwres", "-r", "proc", "-m", "sys1", "-o", "a", "-p", "web 01", "-q", "1"));
}

// Each value here is refused by the client, and the console never sees a command.
TEST_F(DlparTest, RefusesBadValuesBeforeAnythingIsSent) {
  const struct {
    std::string name;
    std::function<Status(const Client&)> operation;
    std::string message;
  } cases[] = {
      {"weight above 255",
       [](const Client& c) { return DLPARSetUncappedWeight(c, "sys1", "run1", 256); },
       "uncapped weight must be between 0 and 255"},
      {"negative weight",
       [](const Client& c) { return DLPARSetUncappedWeight(c, "sys1", "run1", -1); },
       "uncapped weight must be between 0 and 255"},
      {"comma in a sharing mode",
       [](const Client& c) { return DLPARSetSharingMode(c, "sys1", "run1", "cap,uncap_weight=9"); },
       "DLPAR set sharing mode failed for run1 on sys1: sharing_mode holds a comma"},
      {"comma in an adapter value",
       [](const Client& c) {
         // A comma in a value would split the -a list into an extra attribute, so the client
         // refuses it.
         return DLPARModifyVirtualEthAdapter(c, "sys1", "run1", 2, {{"addl_vlan_ids", "3,4"}});
       },
       "DLPAR modify virtual Ethernet adapter failed for run1 on sys1: addl_vlan_ids holds a "
       "comma"},
      {"quote in a WWPN",
       [](const Client& c) {
         // A double quote in a WWPN would end the quoted -a list early.
         return DLPARAddVirtualFCClientAdapterWithWWPN(c, "sys1", "run1", 9, 1, 31, "c0\"", "c1");
       },
       "DLPAR add virtual FC client adapter failed for run1 on sys1: wwpn1 holds a double quote"},
  };
  for (const auto& c : cases) {
    server_->ClearRecord();
    const Status result = c.operation(*client_);
    ASSERT_FALSE(result) << c.name;
    EXPECT_THAT(result.error().message(), StartsWith(c.message)) << c.name;
    // An empty record shows the check ran before anything was sent.
    EXPECT_THAT(Lines(), IsEmpty()) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::console

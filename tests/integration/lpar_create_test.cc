// Partition creation (lpar_create.h) over SSH against the simulated console: the attribute
// list as the console receives it, the new partition as the client's reads find it, and the
// console's refusals.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "consoleclient/lpar/lpar_profiles.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/lpar_changes/lpar_create.h"
#include "consoleclient/session/client.h"
#include "consoleclient/session/errors.h"
#include "test_support.h"

namespace vantrel::console {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

using Words = std::vector<std::string>;

// "sys $1" has two free physical slots and one its Virtual I/O Server owns; "db 01" takes
// ID 2, so a new partition gets ID 3.
constexpr const char* kCreateWorldJson = R"json({
  "console": {
    "hostname": "hmc9", "serial_num": "ABC1234", "type_model": "7063-CR1",
    "version": {"version": "10", "release": "3", "service_pack": "1050",
                "build_level": "2306080311", "base_version": "V10R3"}
  },
  "managed_systems": [
    {"name": "sys $1", "type_model": "9009-22A", "serial_num": "78C3200",
     "io_slots": [
       {"drc_index": "21010018", "drc_name": "U78D2.001.WZS0A1B-P1-C7"},
       {"drc_index": "21010020", "drc_name": "U78D2.001.WZS0A1B-P1-C8"},
       {"drc_index": "21010030", "drc_name": "U78D2.001.WZS0A1B-P1-C9",
        "lpar_id": 1, "lpar_name": "vios1"}],
     "partitions": [
       {"name": "vios1", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
        "rmc_ipaddr": "10.1.2.31",
        "profiles": [{"name": "default",
                      "virtual_adapters": {
                        "scsi": [{"slot": 12, "adapter_type": "server"}],
                        "fc": [{"slot": 30, "adapter_type": "server"}]}}]},
       {"name": "db 01", "lpar_id": 2, "state": "Running", "rmc_ipaddr": "10.1.2.41",
        "profiles": [{"name": "normal"}]}
     ]}
  ]
})json";

// A partition name with a blank and characters the shell would expand.
constexpr const char* kOddPartitionName = "a b$c`d";

// Each test gets its own simulated console built from kCreateWorldJson and one connected client.
// The tests inspect the console's record of executed commands, so the fixture empties that record
// once setup is done.
class CreateConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hmcsim::ServerOptions options = testing::SimOptions();
    // The world must be set before StartSim, since options is moved into it.
    options.world_json = kCreateWorldJson;
    server_ = testing::StartSim(std::move(options));
    // A failed ASSERT inside SetUp only returns from SetUp. gtest then skips the test body but
    // still calls TearDown, which is why TearDown checks server_ for null.
    ASSERT_NE(server_, nullptr);
    auto client = NewClient(testing::ConfigFor(*server_, dir_));
    ASSERT_TRUE(client) << client.error().message();
    client_ = std::move(*client);
    // Connect is checked apart from NewClient, so a failure shows whether building the client or
    // reaching the server went wrong.
    const auto connected = client_->Connect();
    ASSERT_TRUE(connected) << connected.error().message();
    // Clearing after Connect keeps any commands run while connecting out of ExecutedWords. The
    // tests that expect exactly three commands, or none, depend on this.
    server_->ClearRecord();
  }
  void TearDown() override {
    // Stop runs while client_ still exists. The members are destroyed afterwards in reverse order
    // of declaration: client_ first, dir_ last.
    if (server_) server_->Stop();
  }

  // The words of every command the console ran since the last ClearRecord.
  [[nodiscard]] std::vector<Words> ExecutedWords() const {
    // Only the argument words are kept, as the console split them, so a test can see whether a
    // value with blanks or $ stayed one word.
    std::vector<Words> words;
    for (const hmcsim::CommandRecord& record : server_->ExecutedCommands()) {
      words.push_back(record.words);
    }
    return words;
  }

  // A shared-processor AIX partition with slots, adapters and text the shell would expand.
  static CreateLPARConfig WebConfig(std::string name) {
    // Fields left unset keep CreateLPARConfig's defaults; the first test's expected list shows
    // allow_perf_collection=0 among them.
    CreateLPARConfig c;
    c.Name = std::move(name);
    // The "$1" here, like the one in "sys $1", would be expanded by an unquoted shell, so finding
    // the profile by this name in the second test proves it arrived literally.
    c.ProfileName = "p $1";
    c.LPAREnv = "aixlinux";
    c.MinMemory = 1024;
    c.DesiredMemory = 2048;
    c.MaxMemory = 4096;
    c.MinProcessors = 1;
    c.DesiredProcessors = 2;
    c.MaxProcessors = 4;
    // Processing units are written with two decimals: 0.1, 0.5 and 2 go out as 0.10, 0.50 and
    // 2.00.
    c.MinProcUnits = 0.1;
    c.DesiredProcUnits = 0.5;
    c.MaxProcUnits = 2;
    c.ProcMode = "shared";
    c.SharingMode = "uncap";
    c.UncappedWeight = 64;
    c.MaxVirtualSlots = 20;
    // A true AutoStart goes out as auto_start=1.
    c.AutoStart = true;
    c.BootMode = "norm";
    c.LparAvailPriority = 127;
    // The blank, $, backticks and & pass into the attribute list unchanged; only commas and double
    // quotes are refused, as the last test shows.
    c.Description = "costs $5 `x` & more";
    // Both slots are free in the world; the empty middle field of each entry is read back as none
    // in the second test.
    c.IOSlots = "21010018//1,21010020//0";
    // Two Ethernet entries joined by the entry separator; the second holds a VLAN list.
    c.VirtualEthAdapters = R"(2/0/1//0/1\"\",\"\"3/1/5/10,20/0/1)";
    // Slot 5 is a client adapter whose server end is slot 12, the SCSI server adapter the world
    // gives vios1.
    c.VirtualSCSIAdapters = "5/client/1/vios1/12/1";
    // The two WWPNs are joined by a comma inside one entry, one reason the whole list must reach
    // the console quoted.
    c.VirtualFCAdapters = "6/client/1/vios1/30/c050760431670010,c050760431670011/1";
    return c;
  }

  // Declared before server_ and client_, so it is built first and destroyed last, outliving both.
  testing::TempDir dir_;
  std::unique_ptr<hmcsim::Server> server_;
  std::unique_ptr<Client> client_;
};

TEST_F(CreateConsoleTest, TheConsoleReceivesEachAttributeAsOneValue) {
  const Status created = CreateLPAR(*client_, "sys $1", WebConfig(kOddPartitionName));
  // Besides the quoting, the expected list shows the order the client writes attributes in: the
  // scalar attributes first, then io_slots, then the adapter lists as Ethernet, FC, SCSI.
  ASSERT_TRUE(created) << created.error().message();

  // The -i word after the console's shell: the slot list is one quoted attribute, the
  // adapter lists quoted with their entries in doubled quotes, and the text literal.
  EXPECT_THAT(
      ExecutedWords(),
      ElementsAre(Words{
          "mksyscfg", "-r", "lpar", "-m", "sys $1", "-i",
          "name=a b$c`d,profile_name=p $1,lpar_env=aixlinux,min_mem=1024,desired_mem=2048,"
          "max_mem=4096,min_procs=1,desired_procs=2,max_procs=4,min_proc_units=0.10,"
          "desired_proc_units=0.50,max_proc_units=2.00,proc_mode=shared,sharing_mode=uncap,"
          "uncap_weight=64,max_virtual_slots=20,auto_start=1,boot_mode=norm,"
          "allow_perf_collection=0,lpar_avail_priority=127,description=costs $5 `x` & more,"
          R"("io_slots=21010018//1,21010020//0",)"
          R"("virtual_eth_adapters=""2/0/1//0/1"",""3/1/5/10,20/0/1""",)"
          R"("virtual_fc_adapters=""6/client/1/vios1/30/c050760431670010,c050760431670011/1""",)"
          R"("virtual_scsi_adapters=""5/client/1/vios1/12/1""")"}));
}

// Creation is checked only through the client's own reads and raw lssyscfg queries, not through
// the command record.
TEST_F(CreateConsoleTest, TheNewPartitionIsReadBackWithItsProfile) {
  const Status created = CreateLPAR(*client_, "sys $1", WebConfig(kOddPartitionName));
  ASSERT_TRUE(created) << created.error().message();

  const Result<LPAR> lpar = GetLPAR(*client_, "sys $1", kOddPartitionName);
  ASSERT_TRUE(lpar) << lpar.error().message();
  EXPECT_EQ(lpar->Name, kOddPartitionName);
  EXPECT_EQ(lpar->ID, 3);
  // Although AutoStart is true, the partition is Not Activated straight after creation.
  EXPECT_EQ(lpar->State, "Not Activated");
  EXPECT_EQ(lpar->Environment, "aixlinux");
  // ProfileName becomes the partition's default profile.
  EXPECT_EQ(lpar->DefaultProfile, "p $1");

  // The lookup by "p $1" succeeding shows the profile name was stored without expansion.
  const Result<LPARProfile> profile = GetLPARProfile(*client_, "sys $1", kOddPartitionName, "p $1");
  ASSERT_TRUE(profile) << profile.error().message();
  EXPECT_EQ(profile->MinMem, 1024);
  EXPECT_EQ(profile->DesiredMem, 2048);
  EXPECT_EQ(profile->MaxMem, 4096);
  EXPECT_EQ(profile->DesiredProcs, 2);
  EXPECT_DOUBLE_EQ(profile->MinProcUnits, 0.1);
  EXPECT_DOUBLE_EQ(profile->DesiredProcUnits, 0.5);
  EXPECT_DOUBLE_EQ(profile->MaxProcUnits, 2.0);
  EXPECT_EQ(profile->SharingMode, "uncap");
  EXPECT_EQ(profile->UncappedWeight, 64);
  EXPECT_EQ(profile->MaxVirtualSlots, 20);
  EXPECT_TRUE(profile->AutoStart);
  ASSERT_EQ(profile->VirtualEthAdapters.size(), 2U);
  EXPECT_EQ(profile->VirtualEthAdapters[0].SlotNum, 2);
  // Trace of the second Ethernet entry "3/1/5/10,20/0/1": slot 3, port VLAN 5 and the additional
  // VLANs 10 and 20 survive the round trip through the doubled-quote list.
  EXPECT_EQ(profile->VirtualEthAdapters[1].SlotNum, 3);
  EXPECT_EQ(profile->VirtualEthAdapters[1].PortVLANID, 5);
  EXPECT_THAT(profile->VirtualEthAdapters[1].AdditionalVLANs, ElementsAre(10, 20));
  // The entry "5/client/1/vios1/12/1" maps field by field onto slot, side, remote ID, remote name,
  // remote slot and required flag.
  EXPECT_THAT(profile->VirtualSCSIAdapters,
              ElementsAre(VirtualSCSIAdapter{.SlotNum = 5,
                                             .ClientOrServer = "client",
                                             .RemoteLPARID = 1,
                                             .RemoteLPARName = "vios1",
                                             .RemoteSlotNum = 12,
                                             .IsRequired = true}));
  ASSERT_EQ(profile->VirtualFCAdapters.size(), 1U);
  EXPECT_EQ(profile->VirtualFCAdapters[0].RemoteSlotNum, 30);
  // The comma between the WWPNs is read back as a separator inside the FC entry, not between
  // entries.
  EXPECT_THAT(profile->VirtualFCAdapters[0].WWPNs,
              ElementsAre("c050760431670010", "c050760431670011"));

  // Both slots of the list, and the description exactly as given.
  const Result<std::string> slots =
      client_->Run(R"(lssyscfg -r prof -m "sys \$1" --filter "lpar_ids=3" -F io_slots)");
  ASSERT_TRUE(slots) << slots.error().message();
  // Run goes through the console's shell, hence the \$ inside the double quotes. The slot list
  // prints quoted because it holds a comma, and each empty middle field comes back as none.
  EXPECT_EQ(*slots, R"("21010018/none/1,21010020/none/0")");
  const Result<std::string> description =
      client_->Run(R"(lssyscfg -r lpar -m "sys \$1" --filter "lpar_ids=3" -F description)");
  ASSERT_TRUE(description) << description.error().message();
  // The description keeps $5, the backticks and & exactly.
  EXPECT_EQ(*description, "costs $5 `x` & more");
}

TEST_F(CreateConsoleTest, TheConsolesRefusalsCarryItsText) {
  // With only Name set, the console names the memory and processor attributes it lacks.
  CreateLPARConfig name_only;
  name_only.Name = "lp9";
  CreateLPARConfig owned_slot = WebConfig("lp9");
  // Slot 21010030 belongs to vios1 in the world.
  owned_slot.IOSlots = "21010030//1";
  const struct {
    const char* what;
    CreateLPARConfig config;
    const char* prefix;
    const char* console_text;
  } cases[] = {
      {"required attributes missing", name_only, "failed to create LPAR lp9 on sys $1: ",
       "HSCL3411 Attributes required for this operation are missing.  The missing attributes "
       "are min_mem,desired_mem,max_mem,min_procs,desired_procs,max_procs"},
      {"a name in use", WebConfig("db 01"), "failed to create LPAR db 01 on sys $1: ",
       "HSCL05DE A partition in the managed system already uses the name db 01."},
      {"a slot another partition owns", owned_slot, "failed to create LPAR lp9 on sys $1: ",
       "HSCL059A The I/O slot 21010030 is assigned to partition vios1."},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE names the case in any failure, since the loop body is the same for all three.
    SCOPED_TRACE(c.what);
    const Status created = CreateLPAR(*client_, "sys $1", c.config);
    ASSERT_FALSE(created);
    // The message is the client's prefix with partition and system names, then the console's text.
    // The text is matched as a substring because more may surround it.
    EXPECT_THAT(created.error().message(), StartsWith(c.prefix));
    EXPECT_THAT(created.error().message(), HasSubstr(c.console_text));
    // Is matches the error against ErrCommandFailed, so a caller can tell a console refusal from
    // other failures.
    EXPECT_TRUE(Is(created.error(), ErrCommandFailed()));
  }
  // Three cases gave three commands in all. They are counted before ListLPARs so the listing is
  // not included.
  EXPECT_EQ(ExecutedWords().size(), 3U);
  const Result<std::vector<LPAR>> lpars = ListLPARs(*client_, "sys $1");
  ASSERT_TRUE(lpars) << lpars.error().message();
  // Still only vios1 and db 01.
  EXPECT_EQ(lpars->size(), 2U);  // nothing was created
}

// These values are refused by the client itself; the empty record at the end shows not even a
// lookup went out.
TEST_F(CreateConsoleTest, ValuesTheListCannotCarryAreRefusedBeforeAnyCommand) {
  CreateLPARConfig comma = WebConfig("lp9");
  comma.Description = "big, fast";
  CreateLPARConfig quote = WebConfig("lp9");
  quote.IOSlots = R"(21010018//1,"21010020//0)";
  // An empty name fails with a message that has no "failed to create" prefix, since there is no
  // name to put in it.
  CreateLPARConfig unnamed = WebConfig("");
  const struct {
    const char* what;
    CreateLPARConfig config;
    const char* message;
  } cases[] = {
      {"a comma in the description", comma,
       "failed to create LPAR lp9 on sys $1: description holds a comma, which the console "
       "reads as a separator between attributes"},
      {"a double quote in the slot list", quote,
       "failed to create LPAR lp9 on sys $1: io_slots holds a double quote, which the console "
       "reads as quoting in the attribute list"},
      {"no name", unnamed, "LPAR name is required"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Status created = CreateLPAR(*client_, "sys $1", c.config);
    ASSERT_FALSE(created);
    EXPECT_EQ(created.error().message(), c.message);
    // None of these refusals may read as a system or partition that could not be found.
    EXPECT_THAT(created.error().message(), Not(HasSubstr("not found")));
  }
  EXPECT_THAT(ExecutedWords(), IsEmpty());
}

}  // namespace
}  // namespace vantrel::console

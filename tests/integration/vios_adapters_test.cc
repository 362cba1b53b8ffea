// VIOS server adapters and Fibre Channel mapping (vios_adapters.h) over SSH against the
// simulated console: the exact command lines, the order the provisioning steps depend on,
// and the console's and the server's refusals.

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "consoleclient/lpar/lpar_profiles.h"
#include "consoleclient/session/client.h"
#include "consoleclient/session/errors.h"
#include "consoleclient/vios/vios_adapters.h"
#include "test_support.h"

namespace vantrel::console {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

using Words = std::vector<std::string>;

// "sys $1" holds:
// - the running Virtual I/O Server a b$c`d (ID 1) with profile "normal $p", a SCSI server
//   adapter in slot 12 (vhost0) and a Fibre Channel one in slot 30 (vfchost0, mapped to
//   fcs0), and the ports fcs0 and fcs1;
// - "client 1" (ID 2), running with profile "web `prod`";
// - vios2 (ID 3), a Virtual I/O Server that is not activated;
// - idle (ID 4), not activated, so it has no current profile.
constexpr const char* kViosWorldJson = R"json({
  "console": {
    "hostname": "hmc9", "serial_num": "ABC1234", "type_model": "7063-CR1",
    "version": {"version": "10", "release": "3", "service_pack": "1050",
                "build_level": "2306080311", "base_version": "V10R3"}
  },
  "managed_systems": [
    {"name": "sys $1", "type_model": "9009-22A", "serial_num": "78C3200",
     "partitions": [
       {"name": "a b$c`d", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
        "rmc_ipaddr": "10.1.2.31", "fc_ports": ["fcs0", "fcs1"],
        "npiv_mappings": [{"slot": 30, "fc_port": "fcs0"}],
        "profiles": [{"name": "normal $p",
                      "virtual_adapters": {
                        "scsi": [{"slot": 12, "adapter_type": "server", "remote_lpar_id": 2,
                                  "remote_slot": 3}],
                        "fc": [{"slot": 30, "adapter_type": "server", "remote_lpar_id": 2,
                                "remote_slot": 4}]}}]},
       {"name": "client 1", "lpar_id": 2, "state": "Running", "rmc_ipaddr": "10.1.2.41",
        "profiles": [{"name": "web `prod`",
                      "virtual_adapters": {
                        "scsi": [{"slot": 3, "remote_lpar_id": 1, "remote_slot": 12}],
                        "fc": [{"slot": 4, "remote_lpar_id": 1, "remote_slot": 30}]}}]},
       {"name": "vios2", "lpar_id": 3, "lpar_env": "vioserver",
        "profiles": [{"name": "default"}]},
       {"name": "idle", "lpar_id": 4, "profiles": [{"name": "normal"}]}
     ]}
  ]
})json";

// Partition name with a space, a dollar sign and a backtick, so every command line must quote it
// and escape $ and ` inside the double quotes, as the expected lines show with \$ and \`.
constexpr const char* kVios = "a b$c`d";
// The managed system name also carries a $, escaped the same way on each command line.
constexpr const char* kViosAdaptersSystem = "sys $1";

class ViosConsoleTest : public ::testing::Test {
 protected:
  // Starts the simulated console on the world above and connects the client; the record is cleared
  // last, so whatever connecting ran is absent from every test's expected commands.
  void SetUp() override {
    hmcsim::ServerOptions options = testing::SimOptions();
    options.world_json = kViosWorldJson;
    server_ = testing::StartSim(std::move(options));
    ASSERT_NE(server_, nullptr);
    auto client = NewClient(testing::ConfigFor(*server_, dir_));
    ASSERT_TRUE(client) << client.error().message();
    client_ = std::move(*client);
    const auto connected = client_->Connect();
    ASSERT_TRUE(connected) << connected.error().message();
    server_->ClearRecord();
  }
  // server_ stays null when StartSim failed and the ASSERT_NE in SetUp returned early, hence the
  // check.
  void TearDown() override {
    if (server_) server_->Stop();
  }

  // The exec lines of every command the console ran since the last ClearRecord.
  [[nodiscard]] std::vector<std::string> ExecutedLines() const {
    std::vector<std::string> lines;
    for (const hmcsim::CommandRecord& record : server_->ExecutedCommands()) {
      lines.push_back(record.line);
    }
    return lines;
  }

  // The words of every command the console ran since the last ClearRecord.
  [[nodiscard]] std::vector<Words> ExecutedWords() const {
    std::vector<Words> words;
    for (const hmcsim::CommandRecord& record : server_->ExecutedCommands()) {
      // Words hold each command split into arguments with quoting undone; the expectations compare
      // them with the raw "sys $1" and "a b$c`d".
      words.push_back(record.words);
    }
    return words;
  }

  // The server adapters of the VIOS profile "normal $p", as "<kind> <slot>/<client>/<slot>".
  [[nodiscard]] std::vector<std::string> SavedServerAdapters() const {
    // Reads the profile back through the console, so these calls add commands to the record; tests
    // check ExecutedLines before calling this.
    const Result<LPARProfile> profile =
        GetLPARProfile(*client_, kViosAdaptersSystem, kVios, "normal $p");
    // EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a value;
    // on failure the empty list makes the caller's ElementsAre fail as well.
    EXPECT_TRUE(profile) << profile.error().message();
    std::vector<std::string> adapters;
    if (!profile) return adapters;
    // SCSI adapters come before FC ones, each kind in profile order, which is the order the
    // expectations use.
    for (const VirtualSCSIAdapter& a : profile->VirtualSCSIAdapters) {
      adapters.push_back(fmt::format("scsi {}/{}/{}", a.SlotNum, a.RemoteLPARID, a.RemoteSlotNum));
    }
    for (const VirtualFCAdapter& a : profile->VirtualFCAdapters) {
      adapters.push_back(fmt::format("fc {}/{}/{}", a.SlotNum, a.RemoteLPARID, a.RemoteSlotNum));
    }
    return adapters;
  }

  testing::TempDir dir_;
  std::unique_ptr<hmcsim::Server> server_;
  std::unique_ptr<Client> client_;
};

// The steps of serving a new client's Fibre Channel adapter, in the order they depend on:
// the new vfchost exists only once cfgdev has run.
TEST_F(ViosConsoleTest, FibreChannelServerAdapterFromAddToMapping) {
  // Adds an FC server adapter in slot 31 of VIOS ID 1 for client partition 2, slot 5; the server
  // has no vfchost device for it yet.
  ASSERT_TRUE(AddVIOSFCServerAdapter(*client_, kViosAdaptersSystem, 1, 31, 2, 5));

  // Before cfgdev the lookup must fail, and its message carries the listing it searched.
  const Result<std::string> before =
      VIOSFindVfchostBySlot(*client_, kViosAdaptersSystem, kVios, 31);
  ASSERT_FALSE(before) << *before;
  EXPECT_THAT(before.error().message(),
              StartsWith("vfchost device not found for slot 31 on VIOS a b$c`d (output: "));

  // Only after cfgdev does the same lookup find a device for slot 31.
  ASSERT_TRUE(VIOSRunCfgdev(*client_, kViosAdaptersSystem, kVios));
  const Result<std::string> vfchost =
      VIOSFindVfchostBySlot(*client_, kViosAdaptersSystem, kVios, 31);
  ASSERT_TRUE(vfchost) << vfchost.error().message();
  EXPECT_EQ(*vfchost, "vfchost1");  // vfchost0 serves slot 30
  const Status mapped = VIOSMapVfchost(*client_, kViosAdaptersSystem, kVios, *vfchost, "fcs1");
  ASSERT_TRUE(mapped) << mapped.error().message();
  // Saving writes the running adapters into "normal $p"; without it the profile keeps only slots
  // 12 and 30.
  const Status saved = SaveVIOSProfile(*client_, kViosAdaptersSystem, 1, "normal $p");
  ASSERT_TRUE(saved) << saved.error().message();

  // Each lookup runs lsdev -slots, so it appears twice, once on each side of cfgdev.
  EXPECT_THAT(
      ExecutedLines(),
      ElementsAre(
          R"(chhwres -r virtualio -m "sys \$1" -o a --id 1 --rsubtype fc -s 31 -a )"
          R"("adapter_type=server,remote_lpar_id=2,remote_slot_num=5")",
          R"(viosvrcmd -m "sys \$1" -p "a b\$c\`d" -c "lsdev -slots")",
          R"(viosvrcmd -m "sys \$1" -p "a b\$c\`d" -c "cfgdev")",
          R"(viosvrcmd -m "sys \$1" -p "a b\$c\`d" -c "lsdev -slots")",
          R"(viosvrcmd -m "sys \$1" -p "a b\$c\`d" -c "vfcmap -vadapter vfchost1 -fcp fcs1")",
          R"(mksyscfg -r prof -m "sys \$1" -o save --id 1 -n "normal \$p" --force)"));
  // Split into arguments, escaping is undone and the whole vfcmap command stays one argument to
  // -c.
  const std::vector<Words> words = ExecutedWords();
  ASSERT_EQ(words.size(), 6U);
  EXPECT_THAT(words[4], ElementsAre("viosvrcmd", "-m", kViosAdaptersSystem, "-p", kVios, "-c",
                                    "vfcmap -vadapter vfchost1 -fcp fcs1"));
  EXPECT_THAT(words[5], ElementsAre("mksyscfg", "-r", "prof", "-m", kViosAdaptersSystem, "-o",
                                    "save", "--id", "1", "-n", "normal $p", "--force"));

  // The saved profile now holds the new FC adapter after the two it started with.
  EXPECT_THAT(SavedServerAdapters(), ElementsAre("scsi 12/2/3", "fc 30/2/4", "fc 31/2/5"));
  // The raw lsmap listing confirms that the mapping reached the server, not only the profile.
  const Result<std::string> npiv =
      client_->Run(R"(viosvrcmd -m "sys \$1" -p "a b\$c\`d" -c "lsmap -all -npiv")");
  ASSERT_TRUE(npiv) << npiv.error().message();
  EXPECT_THAT(*npiv, HasSubstr("vfchost1"));
  EXPECT_THAT(*npiv, HasSubstr("fcs1"));
}

TEST_F(ViosConsoleTest, ServerAdaptersComeAndGoUntilTheProfileIsSaved) {
  // Removes FC slot 30 and SCSI slot 12, then adds SCSI slot 20 for client 2 slot 3; "-o r"
  // removes and "-o a" adds.
  ASSERT_TRUE(RemoveVIOSFCServerAdapter(*client_, kViosAdaptersSystem, 1, 30));
  ASSERT_TRUE(RemoveVIOSSCSIServerAdapter(*client_, kViosAdaptersSystem, 1, 12));
  ASSERT_TRUE(AddVIOSSCSIServerAdapter(*client_, kViosAdaptersSystem, 1, 20, 2, 3));
  EXPECT_THAT(
      ExecutedLines(),
      ElementsAre(
          R"(chhwres -r virtualio -m "sys \$1" -o r --id 1 --rsubtype fc -s 30)",
          R"(chhwres -r virtualio -m "sys \$1" -o r --id 1 --rsubtype scsi -s 12)",
          R"(chhwres -r virtualio -m "sys \$1" -o a --id 1 --rsubtype scsi -s 20 -a )"
          R"("adapter_type=server,remote_lpar_id=2,remote_slot_num=3")"));

  // The running server changed; its profile still holds what it was activated with.
  EXPECT_THAT(SavedServerAdapters(), ElementsAre("scsi 12/2/3", "fc 30/2/4"));
  // After saving, the profile holds exactly what the running server has: the one SCSI adapter in
  // slot 20.
  ASSERT_TRUE(SaveVIOSProfile(*client_, kViosAdaptersSystem, 1, "normal $p"));
  EXPECT_THAT(SavedServerAdapters(), ElementsAre("scsi 20/2/3"));
}

TEST_F(ViosConsoleTest, CurrentProfileOfAPartition) {
  const struct {
    const char* lpar;
    const char* want;
  } cases[] = {
      {"client 1", "web `prod`"},
      {kVios, "normal $p"},
      {"idle", ""},  // not activated: no current profile
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lpar);
    const Result<std::string> profile =
        GetLPARCurrentProfile(*client_, kViosAdaptersSystem, c.lpar);
    ASSERT_TRUE(profile) << profile.error().message();
    EXPECT_EQ(*profile, c.want);
  }
  // Each lookup runs one command, so front() is the client 1 query and index 1 the kVios one; the
  // filter value is quoted whole, space included.
  EXPECT_EQ(ExecutedLines().front(),
            R"(lssyscfg -r lpar -m "sys \$1" --filter "lpar_names=client 1" -F curr_profile)");
  // Split into words, the filter keeps the raw name with $ and ` as a single argument.
  EXPECT_THAT(ExecutedWords()[1],
              ElementsAre("lssyscfg", "-r", "lpar", "-m", kViosAdaptersSystem, "--filter",
                          std::string("lpar_names=") + kVios, "-F", "curr_profile"));
}

TEST_F(ViosConsoleTest, RefusalsOfTheConsoleAndTheServerCarryTheirText) {
  // Every call below runs while the array is built, in the order written, because a braced
  // initialiser list is evaluated left to right; the repeated mapping fails because the world maps
  // vfchost0 to fcs0, and fcs9 is absent from its ports.
  const struct {
    const char* what;
    Status status;
    const char* prefix;
    const char* console_text;
  } cases[] = {
      {"an add into a used slot",
       AddVIOSFCServerAdapter(*client_, kViosAdaptersSystem, 1, 30, 2, 6),
       "failed to add FC server adapter to VIOS 1 on sys $1: ",
       "The virtual slot 30 of partition a b$c`d is already in use."},
      {"an add to a server that is not active",
       AddVIOSSCSIServerAdapter(*client_, kViosAdaptersSystem, 3, 20, 2, 3),
       "failed to add SCSI server adapter to VIOS 3 on sys $1: ", "HSCL2957"},
      {"removing an empty FC slot", RemoveVIOSFCServerAdapter(*client_, kViosAdaptersSystem, 1, 40),
       "failed to remove FC server adapter from VIOS 1 on sys $1: ", "HSCL294D"},
      {"removing an empty SCSI slot",
       RemoveVIOSSCSIServerAdapter(*client_, kViosAdaptersSystem, 1, 40),
       "failed to remove SCSI server adapter from VIOS 1 on sys $1: ", "HSCL294D"},
      {"saving a server that is not active",
       SaveVIOSProfile(*client_, kViosAdaptersSystem, 3, "default"),
       "failed to save VIOS 3 profile default on sys $1: ", "HSCL05EB"},
      {"cfgdev on a server that is not running",
       VIOSRunCfgdev(*client_, kViosAdaptersSystem, "vios2"),
       "failed to run cfgdev on VIOS vios2: ", "HSCL2970"},
      {"a port the server lacks",
       VIOSMapVfchost(*client_, kViosAdaptersSystem, kVios, "vfchost0", "fcs9"),
       "failed to map vfchost vfchost0 to fcs9 on VIOS a b$c`d: ",
       "\"fcs9\" is not a valid NPIV capable Fibre Channel port."},
      {"a repeated mapping",
       VIOSMapVfchost(*client_, kViosAdaptersSystem, kVios, "vfchost0", "fcs1"),
       "failed to map vfchost vfchost0 to fcs1 on VIOS a b$c`d: ",
       "vfchost0 is already mapped to fcs0."},
  };
  // Each refusal must carry the wrapper's prefix naming the operation and target plus the
  // console's or server's own text, and be classed as ErrCommandFailed, unlike refusals made
  // before any command runs.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.status);
    EXPECT_THAT(c.status.error().message(), StartsWith(c.prefix));
    EXPECT_THAT(c.status.error().message(), HasSubstr(c.console_text));
    EXPECT_TRUE(Is(c.status.error(), ErrCommandFailed()));
  }

  // vios2 is not activated, so the lookup fails at the listing step and keeps the console's text.
  const Result<std::string> listed =
      VIOSFindVfchostBySlot(*client_, kViosAdaptersSystem, "vios2", 30);
  ASSERT_FALSE(listed);
  EXPECT_THAT(listed.error().message(), StartsWith("failed to list devices on VIOS vios2: "));
  EXPECT_THAT(listed.error().message(), HasSubstr("HSCL2970"));

  // An unknown partition makes the console refuse the query, and the wrapper adds its own prefix.
  const Result<std::string> profile =
      GetLPARCurrentProfile(*client_, kViosAdaptersSystem, "nosuch");
  ASSERT_FALSE(profile);
  EXPECT_THAT(profile.error().message(),
              StartsWith("failed to get current profile for nosuch on sys $1: "));
  EXPECT_THAT(profile.error().message(), HasSubstr("HSCL8012"));
}

// A slot whose device is a vhost has no vfchost; the error shows the listing it searched.
TEST_F(ViosConsoleTest, NoVfchostInTheSlotShowsTheWholeListing) {
  // Slot 12 holds the SCSI adapter, listed as vhost0; the raw listing is kept to compare with the
  // error text.
  const Result<std::string> listing =
      client_->Run(R"(viosvrcmd -m "sys \$1" -p "a b\$c\`d" -c "lsdev -slots")");
  ASSERT_TRUE(listing) << listing.error().message();
  ASSERT_THAT(*listing, HasSubstr("vhost0"));

  const Result<std::string> vfchost =
      VIOSFindVfchostBySlot(*client_, kViosAdaptersSystem, kVios, 12);
  ASSERT_FALSE(vfchost) << *vfchost;
  // The message must embed the listing exactly as the console returned it.
  EXPECT_EQ(vfchost.error().message(),
            fmt::format("vfchost device not found for slot 12 on VIOS a b$c`d (output: {})",
                        *listing));
}

TEST_F(ViosConsoleTest, DeviceNamesTheServerCommandCannotCarryAreRefusedBeforeAnyCommand) {
  // A space, a command separator, command substitution and the empty string are all refused by
  // name validation, and none is ErrCommandFailed because no command ran.
  for (const std::string port : {"fcs0 fcs1", "fcs0;rmdev -dev hdisk0", "$(reboot)", ""}) {
    SCOPED_TRACE(port);
    const Status mapped = VIOSMapVfchost(*client_, kViosAdaptersSystem, kVios, "vfchost0", port);
    ASSERT_FALSE(mapped);
    EXPECT_THAT(mapped.error().message(),
                HasSubstr("is not a plain device name: only letters, digits and _ - . , are "
                          "allowed"));
    EXPECT_FALSE(Is(mapped.error(), ErrCommandFailed()));
  }
  // The vfchost argument is validated too, so a name with a space and a further option is refused.
  const Status device =
      VIOSMapVfchost(*client_, kViosAdaptersSystem, kVios, "vfchost0 -fcp fcs1", "fcs0");
  ASSERT_FALSE(device);
  EXPECT_THAT(device.error().message(), HasSubstr("vfchost device name"));
  // The record is empty, so every refusal in this test came before anything was sent to the
  // console.
  EXPECT_THAT(ExecutedWords(), IsEmpty());
}

}  // namespace
}  // namespace vantrel::console

// Profile changes over SSH against the simulated console: the exact command lines, the
// profile read back after each change with every other attribute as the console held it,
// the console's refusals surfacing with its text, and values the attribute list cannot
// carry refused before anything is sent.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "consoleclient/lpar/lpar_profiles.h"
#include "consoleclient/profile_changes/profile_adapters.h"
#include "consoleclient/profile_changes/profile_lifecycle.h"
#include "consoleclient/profile_changes/profile_settings.h"
#include "consoleclient/readers/scalar_parse.h"
#include "consoleclient/session/errors.h"
#include "partition_console.h"

namespace vantrel::console {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// The system, partition and profile that every change below works on. In the partition world, "db
// 01" runs on sys-a with the profiles "db normal" and "db small", and "db normal" starts with one
// adapter of each kind: Ethernet in slot 2, SCSI in slot 3 and Fibre Channel in slot 4.
constexpr const char* kProfileChangesSystem = "sys-a";
constexpr const char* kLpar = "db 01";
constexpr const char* kProfile = "db normal";

// Adds read-back helpers to the shared fixture. Each helper queries the console afresh, so calling
// one adds its own commands to the server's record; callers clear the record after such reads when
// they want only a change's command lines.
class ProfileChangesTest : public vantrel::testing::PartitionConsoleTest {
 public:
  // Gives the table lambdas, which only receive a const fixture reference, the connected client
  // for their own reads.
  const Client& client() const { return *client_; }
  // Reads the attribute map of a profile, "db normal" of "db 01" by default. A failed read records
  // a non-fatal failure and returns an empty map, so the caller's later comparisons fail instead
  // of the test stopping here.
  AttributeMap Profile(const std::string& profile = kProfile,
                       const std::string& lpar = kLpar) const {
    auto attributes = GetLPARProfileAttributes(*client_, kProfileChangesSystem, lpar, profile);
    EXPECT_TRUE(attributes) << attributes.error().message();
    return attributes ? *attributes : AttributeMap();
  }
  // Returns the full recorded command lines rather than split words, so the expectations check the
  // exact quoting the client produced.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const hmcsim::CommandRecord& record : server_->ExecutedCommands())
      lines.push_back(record.line);
    return lines;
  }
  // Slot numbers of the profile's virtual Ethernet adapters, in the order the reader returns them.
  // This is empty, with a non-fatal failure, if the read fails.
  std::vector<std::int64_t> EthSlots() const {
    std::vector<std::int64_t> slots;
    auto adapters = GetProfileVirtualEthAdapters(*client_, kProfileChangesSystem, kLpar, kProfile);
    EXPECT_TRUE(adapters) << adapters.error().message();
    if (adapters) {
      for (const VirtualEthAdapter& adapter : *adapters) slots.push_back(adapter.SlotNum);
    }
    return slots;
  }
};

// Every attribute of `before` but those in `changed` reads the same in `after`.
void ExpectOthersKept(const AttributeMap& before, const AttributeMap& after,
                      const std::set<std::string>& changed, const std::string& name) {
  // Only attributes present in `before` are compared one by one. An attribute that appears only in
  // `after` is caught by the size check below.
  for (const auto& [attribute, value] : before) {
    if (changed.contains(std::string(attribute))) continue;
    EXPECT_EQ(after.Get(attribute), value) << name << ": " << attribute;
  }
  // Equal sizes together with equal unchanged values mean that no attribute was added or dropped.
  // For example, a memory change must leave the map the same size, with only min_mem, desired_mem
  // and max_mem differing.
  EXPECT_EQ(after.size(), before.size()) << name;
}

// Each change sends its command line, changes what it names and keeps the rest. The steps
// run in order on one profile, each against the profile as the step before left it.
TEST_F(ProfileChangesTest, EachChangeSendsItsLineAndKeepsTheOtherAttributes) {
  using Check = std::function<void(const AttributeMap&, const ProfileChangesTest&)>;
  // One row per step: a trace label, the change to run, the single command line it must send, the
  // attributes allowed to differ afterwards, and an extra check on the profile read back.
  const struct {
    std::string name;
    std::function<Status(const Client&)> change;
    std::string line;
    std::set<std::string> changed;
    Check check;
  } steps[] = {
      {"memory",
       [](const Client& c) {
         // Lowers the profile's 4096/16384/32768 memory to 2048/8192/16384, sent as min_mem,
         // desired_mem and max_mem in that order.
         return ModifyProfileMemory(c, kProfileChangesSystem, kLpar, kProfile, 2048, 8192, 16384);
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,min_mem=2048,desired_mem=8192,max_mem=16384")",
       {"min_mem", "desired_mem", "max_mem"},
       [](const AttributeMap& p, const ProfileChangesTest&) {
         EXPECT_EQ(p.Get("min_mem"), "2048");
         EXPECT_EQ(p.Get("desired_mem"), "8192");
         EXPECT_EQ(p.Get("max_mem"), "16384");
       }},
      {"processors",
       [](const Client& c) {
         // Sets minimum, desired and maximum processors to 1, 3 and 4.
         return ModifyProfileProcessors(c, kProfileChangesSystem, kLpar, kProfile, 1, 3, 4);
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,min_procs=1,desired_procs=3,max_procs=4")",
       {"min_procs", "desired_procs", "max_procs"},
       [](const AttributeMap& p, const ProfileChangesTest&) {
         EXPECT_EQ(p.Get("min_procs"), "1");
         EXPECT_EQ(p.Get("desired_procs"), "3");
         EXPECT_EQ(p.Get("max_procs"), "4");
       }},
      {"processing units",
       [](const Client& c) {
         // The doubles go out with two decimals: 0.5, 1.25 and 3 appear as 0.50, 1.25 and 3.00 in
         // the expected line.
         return ModifyProfileProcUnits(c, kProfileChangesSystem, kLpar, kProfile, 0.5, 1.25, 3);
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,min_proc_units=0.50,desired_proc_units=1.25,max_proc_units=3.00")",
       {"min_proc_units", "desired_proc_units", "max_proc_units"},
       [](const AttributeMap& p, const ProfileChangesTest&) {
         // Compared as parsed numbers rather than text, so the check does not depend on how the
         // console writes the value back. All three values are exact in binary, so EXPECT_EQ on
         // doubles holds.
         EXPECT_EQ(parseFloat(p.Get("min_proc_units")), 0.5);
         EXPECT_EQ(parseFloat(p.Get("desired_proc_units")), 1.25);
         EXPECT_EQ(parseFloat(p.Get("max_proc_units")), 3);
       }},
      {"sharing mode",
       [](const Client& c) {
         // Moves the profile from capped with weight 0 to uncapped with weight 200; both
         // attributes go in one line.
         return ModifyProfileSharingMode(c, kProfileChangesSystem, kLpar, kProfile, "uncap", 200);
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,sharing_mode=uncap,uncap_weight=200")",
       {"sharing_mode", "uncap_weight"},
       [](const AttributeMap& p, const ProfileChangesTest&) {
         EXPECT_EQ(p.Get("sharing_mode"), "uncap");
         EXPECT_EQ(p.Get("uncap_weight"), "200");
       }},
      {"boot mode",
       [](const Client& c) {
         // Only boot_mode changes; no other attribute is written.
         return ModifyProfileBootMode(c, kProfileChangesSystem, kLpar, kProfile, "sms");
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,boot_mode=sms")",
       {"boot_mode"},
       [](const AttributeMap& p, const ProfileChangesTest&) {
         EXPECT_EQ(p.Get("boot_mode"), "sms");
       }},
      {"virtual slots",
       [](const Client& c) {
         // Raises max_virtual_slots from 20 to 30.
         return ModifyProfileMaxVirtualSlots(c, kProfileChangesSystem, kLpar, kProfile, 30);
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,max_virtual_slots=30")",
       {"max_virtual_slots"},
       [](const AttributeMap& p, const ProfileChangesTest&) {
         EXPECT_EQ(p.Get("max_virtual_slots"), "30");
       }},
      {"Ethernet adapter",
       [](const Client& c) {
         // Slot 6, non-IEEE, port VLAN 100, not required. The entry holds no comma, so it goes out
         // unquoted as 6/0/100//0/0, with an empty field for the additional VLAN list.
         return AddVirtualEthAdapterToProfile(c, kProfileChangesSystem, kLpar, kProfile, 6, 100,
                                              false);
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,virtual_eth_adapters+=6/0/100//0/0")",
       {"virtual_eth_adapters"},
       [](const AttributeMap&, const ProfileChangesTest& t) {
         // The existing slot 2 stays first and the new adapter is appended after it.
         EXPECT_THAT(t.EthSlots(), ElementsAre(2, 6));
       }},
      {"Ethernet adapter with VLANs",
       [](const Client& c) {
         // The additional VLAN list 200,300 holds a comma. The expected line therefore wraps the
         // whole attribute in escaped quotes and the entry in doubled quotes, so the console does
         // not read that comma as the end of the attribute.
         VirtualEthAdapter adapter;
         adapter.SlotNum = 7;
         adapter.IsIEEE = true;
         adapter.PortVLANID = 10;
         adapter.AdditionalVLANs = {200, 300};
         adapter.IsRequired = true;
         return AddVirtualEthAdapterToProfileAdvanced(c, kProfileChangesSystem, kLpar, kProfile,
                                                      adapter);
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,\"virtual_eth_adapters+=\"\"7/1/10/200,300/0/1\"\"\"")",
       {"virtual_eth_adapters"},
       [](const AttributeMap&, const ProfileChangesTest& t) {
         // Three adapters now exist, in slots 2, 6 and 7. Index 0 still holding VLANs 3, 4 and 5
         // shows that appending rewrote no earlier entry's quoted list.
         auto adapters =
             GetProfileVirtualEthAdapters(t.client(), kProfileChangesSystem, kLpar, kProfile);
         ASSERT_TRUE(adapters);
         ASSERT_EQ(adapters->size(), 3U);
         EXPECT_EQ((*adapters)[2].SlotNum, 7);
         EXPECT_EQ((*adapters)[2].PortVLANID, 10);
         EXPECT_THAT((*adapters)[2].AdditionalVLANs, ElementsAre(200, 300));
         EXPECT_THAT((*adapters)[0].AdditionalVLANs, ElementsAre(3, 4, 5));
       }},
      {"Ethernet adapter removed",
       [](const Client& c) {
         // Removal names only the slot number.
         return RemoveVirtualEthAdapterFromProfile(c, kProfileChangesSystem, kLpar, kProfile, 6);
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,virtual_eth_adapters-=6")",
       {"virtual_eth_adapters"},
       [](const AttributeMap&, const ProfileChangesTest& t) {
         // Slot 6 is gone, while 2 and the VLAN-carrying 7 remain.
         EXPECT_THAT(t.EthSlots(), ElementsAre(2, 7));
       }},
      {"SCSI adapter",
       [](const Client& c) {
         // Client adapter in slot 5, paired with partition ID 1 (vios1) at remote slot 12. It goes
         // out as 5/client/1//12/0, with the remote name field left empty.
         return AddVirtualSCSIAdapterToProfile(c, kProfileChangesSystem, kLpar, kProfile, 5,
                                               "client", 1, 12);
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,virtual_scsi_adapters+=5/client/1//12/0")",
       {"virtual_scsi_adapters"},
       [](const AttributeMap&, const ProfileChangesTest& t) {
         auto adapters =
             GetProfileVirtualSCSIAdapters(t.client(), kProfileChangesSystem, kLpar, kProfile);
         ASSERT_TRUE(adapters);
         // The original adapter in slot 3 plus the new one in slot 5.
         ASSERT_EQ(adapters->size(), 2U);
         EXPECT_EQ((*adapters)[1].SlotNum, 5);
         EXPECT_EQ((*adapters)[1].RemoteSlotNum, 12);
       }},
      {"SCSI adapter removed",
       [](const Client& c) {
         // Drops the original SCSI adapter in slot 3, the client end of the pair with vios1 slot
         // 11.
         return RemoveVirtualSCSIAdapterFromProfile(c, kProfileChangesSystem, kLpar, kProfile, 3);
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,virtual_scsi_adapters-=3")",
       {"virtual_scsi_adapters"},
       [](const AttributeMap&, const ProfileChangesTest& t) {
         auto adapters =
             GetProfileVirtualSCSIAdapters(t.client(), kProfileChangesSystem, kLpar, kProfile);
         ASSERT_TRUE(adapters);
         ASSERT_EQ(adapters->size(), 1U);
         // Only the adapter added in the step before remains.
         EXPECT_EQ((*adapters)[0].SlotNum, 5);
       }},
      {"Fibre Channel adapter",
       [](const Client& c) {
         // Fields in aggregate order: slot 8, client, remote ID 1, remote name vios1, remote slot
         // 22, the WWPN pair, required. The comma between the WWPNs forces the quoted form.
         VirtualFCAdapter adapter{
             8, "client", 1, "vios1", 22, {"c050760431670020", "c050760431670021"}, true};
         return AddVirtualFCAdapterToProfileAdvanced(c, kProfileChangesSystem, kLpar, kProfile,
                                                     adapter);
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,\"virtual_fc_adapters+=\"\"8/client/1/vios1/22/c050760431670020,c050760431670021/1\"\"\"")",
       {"virtual_fc_adapters"},
       [](const AttributeMap&, const ProfileChangesTest& t) {
         auto adapters =
             GetProfileVirtualFCAdapters(t.client(), kProfileChangesSystem, kLpar, kProfile);
         ASSERT_TRUE(adapters);
         ASSERT_EQ(adapters->size(), 2U);
         EXPECT_EQ((*adapters)[1].SlotNum, 8);
         EXPECT_THAT((*adapters)[1].WWPNs, ElementsAre("c050760431670020", "c050760431670021"));
         // The existing adapter in slot 4 keeps its WWPN pair after the append.
         EXPECT_THAT((*adapters)[0].WWPNs, ElementsAre("c050760431670010", "c050760431670011"));
       }},
      {"Fibre Channel adapter removed",
       [](const Client& c) {
         // Drops the original Fibre Channel adapter in slot 4, leaving only slot 8.
         return RemoveVirtualFCAdapterFromProfile(c, kProfileChangesSystem, kLpar, kProfile, 4);
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,virtual_fc_adapters-=4")",
       {"virtual_fc_adapters"},
       [](const AttributeMap&, const ProfileChangesTest& t) {
         auto adapters =
             GetProfileVirtualFCAdapters(t.client(), kProfileChangesSystem, kLpar, kProfile);
         ASSERT_TRUE(adapters);
         ASSERT_EQ(adapters->size(), 1U);
         EXPECT_EQ((*adapters)[0].SlotNum, 8);
       }},
      {"I/O slot removed",
       [](const Client& c) {
         // 21010010 is the DRC index of the physical slot the world assigns to "db 01".
         return RemoveIOSlotFromProfile(c, kProfileChangesSystem, kLpar, kProfile, "21010010");
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,io_slots-=21010010")",
       {"io_slots"},
       [](const AttributeMap& p, const ProfileChangesTest&) {
         // The check passes only if the DRC index appears nowhere in io_slots after removal.
         EXPECT_THAT(std::string(p.Get("io_slots")), Not(HasSubstr("21010010")));
       }},
      {"I/O slot added",
       [](const Client& c) {
         // Re-adds the slot as not required, sent as 21010010//0 with an empty middle field.
         return AddIOSlotToProfile(c, kProfileChangesSystem, kLpar, kProfile, "21010010", false);
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,io_slots+=21010010//0")",
       {"io_slots"},
       [](const AttributeMap& p, const ProfileChangesTest&) {
         EXPECT_THAT(std::string(p.Get("io_slots")), HasSubstr("21010010"));
       }},
      {"I/O slots set",
       [](const Client& c) {
         // Uses "=" instead of "+=" or "-=", replacing the whole list. The entry is passed already
         // in slot/…/required form.
         return SetProfileIOSlots(c, kProfileChangesSystem, kLpar, kProfile, {"21010010//1"});
       },
       R"(chsyscfg -r prof -m sys-a -i "name=db normal,lpar_name=db 01,io_slots=21010010//1")",
       {"io_slots"},
       [](const AttributeMap& p, const ProfileChangesTest&) {
         // Only the ends are pinned, so the check passes whatever the console stores in the middle
         // field.
         EXPECT_THAT(std::string(p.Get("io_slots")), StartsWith("21010010/"));
         EXPECT_THAT(std::string(p.Get("io_slots")), ::testing::EndsWith("/1"));
       }},
  };
  // The record is cleared after the "before" read, so Lines() holds only the change. ASSERT stops
  // the run at the first failed step, because later steps depend on earlier ones; for example,
  // removing slot 6 needs the step that added it.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    const AttributeMap before = Profile();
    server_->ClearRecord();
    const Status changed = step.change(*client_);
    ASSERT_TRUE(changed) << changed.error().message();
    EXPECT_THAT(Lines(), ElementsAre(step.line));
    const AttributeMap after = Profile();
    ExpectOthersKept(before, after, step.changed, step.name);
    step.check(after, *this);
  }
}

// Covers create, copy, save, validate, apply and delete on profiles of "db 01", checking the
// console's state after each.
TEST_F(ProfileChangesTest, CreatesCopiesSavesValidatesAndDeletesProfiles) {
  CreateLPARProfileConfig config;
  config.ProfileName = "db test";
  config.LPARName = kLpar;
  config.MinMemory = 1024;
  config.DesiredMemory = 2048;
  config.MaxMemory = 4096;
  config.MinProcessors = 1;
  config.DesiredProcessors = 1;
  config.MaxProcessors = 2;
  config.MaxVirtualSlots = 12;
  // Pre-formatted entries; the first holds the comma-separated VLAN list 3,4.
  config.VirtualEthAdapters = {"2/1/1/3,4/0/1", "5/0/100//0/0"};
  const Status created = CreateLPARProfile(*client_, kProfileChangesSystem, config);
  ASSERT_TRUE(created) << created.error().message();
  const AttributeMap made = Profile("db test");
  EXPECT_EQ(made.Get("desired_mem"), "2048");
  EXPECT_EQ(made.Get("max_virtual_slots"), "12");
  auto eth = GetProfileVirtualEthAdapters(*client_, kProfileChangesSystem, kLpar, "db test");
  ASSERT_TRUE(eth) << eth.error().message();
  ASSERT_EQ(eth->size(), 2U);
  // The comma-holding entry came back as two VLANs rather than being split into separate entries.
  EXPECT_THAT((*eth)[0].AdditionalVLANs, ElementsAre(3, 4));
  EXPECT_EQ((*eth)[1].PortVLANID, 100);

  // A copy is a read of the source and a new profile with everything it holds (adapters with
  // additional VLANs included), as a console has no copy operation.
  ASSERT_TRUE(CopyLPARProfile(*client_, kProfileChangesSystem, kLpar, "db test", "db copy2"));
  // The first copy ran before this clear, so only the second copy's commands are counted.
  server_->ClearRecord();
  ASSERT_TRUE(CopyLPARProfile(*client_, kProfileChangesSystem, kLpar, kProfile, "db copy"));
  const std::vector<std::string> copy_lines = Lines();
  // Exactly two commands: a read of the source profile, then its creation under the new name.
  ASSERT_EQ(copy_lines.size(), 2U) << ::testing::PrintToString(copy_lines);
  EXPECT_THAT(copy_lines[0], HasSubstr("lssyscfg -r prof -m sys-a"));
  EXPECT_THAT(copy_lines[1],
              HasSubstr(R"(mksyscfg -r prof -m sys-a -i "name=db copy,lpar_name=db 01,)"));
  // The copy matches its source in every attribute but the name; the second call checks a copy of
  // a profile made with VLAN lists.
  ExpectOthersKept(Profile(), Profile("db copy"), {"name"}, "copy");
  ExpectOthersKept(Profile("db test"), Profile("db copy2"), {"name"}, "copy");

  server_->ClearRecord();
  ASSERT_TRUE(SyncCurrentConfigToProfile(*client_, kProfileChangesSystem, kLpar, "db small"));
  // ValidateProfile sends nothing. The three lines expected below come from save, apply and delete
  // only, and it returns ErrNotSupported.
  const Status validated = ValidateProfile(*client_, kProfileChangesSystem, kLpar, "db small");
  ASSERT_FALSE(validated);
  EXPECT_TRUE(Is(validated.error(), ErrNotSupported())) << validated.error().message();
  ASSERT_TRUE(ApplyLPARProfile(*client_, kProfileChangesSystem, kLpar, "db small"));
  ASSERT_TRUE(DeleteLPARProfile(*client_, kProfileChangesSystem, kLpar, "db copy"));
  EXPECT_THAT(Lines(),
              ElementsAre(R"(mksyscfg -r prof -m sys-a -o save -n "db small" -p "db 01" --force)",
                          R"(chsyscfg -r lpar -m sys-a -o apply -p "db 01" -n "db small")",
                          R"(rmsyscfg -r prof -m sys-a -n "db copy" -p "db 01")"));
  // Listing order is not asserted, so the names are sorted. "db copy" was deleted; the other four
  // profiles remain.
  auto profiles = ListLPARProfiles(*client_, kProfileChangesSystem, kLpar);
  ASSERT_TRUE(profiles) << profiles.error().message();
  std::vector<std::string> names;
  for (const LPARProfile& profile : *profiles) names.push_back(profile.Name);
  std::sort(names.begin(), names.end());
  EXPECT_THAT(names, ElementsAre("db copy2", "db normal", "db small", "db test"));
}

// A name full of shell characters reaches the console as one word, in bare arguments and
// inside the -i list alike.
TEST_F(ProfileChangesTest, ShellCharactersReachTheConsoleLiterally) {
  // Holds command substitution, backticks, a semicolon and spaces. The partition name kOddName
  // adds a backslash, a dollar sign and a backtick.
  const std::string profile = "p $(x) `y`;z";
  CreateLPARProfileConfig config;
  config.ProfileName = profile;
  config.LPARName = vantrel::testing::kOddName;
  config.MinMemory = 1024;
  config.DesiredMemory = 1024;
  config.MaxMemory = 2048;
  config.MinProcessors = 1;
  config.DesiredProcessors = 1;
  config.MaxProcessors = 1;
  const Status created = CreateLPARProfile(*client_, kProfileChangesSystem, config);
  ASSERT_TRUE(created) << created.error().message();
  const Status deleted =
      DeleteLPARProfile(*client_, kProfileChangesSystem, vantrel::testing::kOddName, profile);
  ASSERT_TRUE(deleted) << deleted.error().message();
  // Only two commands ran, create and delete; neither call read first.
  const auto words = ExecutedWords();
  ASSERT_EQ(words.size(), 2U);
  // Index 6 is the -i list in mksyscfg -r prof -m sys-a -i <list>, and it must begin with both
  // names unaltered.
  EXPECT_THAT(words[0][6], StartsWith("name=" + profile + ",lpar_name=" +
                                      std::string(vantrel::testing::kOddName) + ","));
  // Nine words exactly: each name arrived as a single word.
  EXPECT_THAT(words[1], ElementsAre("rmsyscfg", "-r", "prof", "-m", "sys-a", "-n", profile, "-p",
                                    vantrel::testing::kOddName));
}

// The console's refusals come back wrapped in the operation's message, and change nothing.
TEST_F(ProfileChangesTest, ConsoleRefusalsSurfaceAndChangeNothing) {
  // Each case is a change the console itself refuses, with the prefix the client's error message
  // must start with.
  const struct {
    std::string name;
    std::function<Status(const Client&)> change;
    std::string message;
  } cases[] = {
      {"a profile name in use",
       [](const Client& c) {
         CreateLPARProfileConfig config;
         // Reuses the existing "db normal"; only desired memory is set.
         config.ProfileName = kProfile;
         config.LPARName = kLpar;
         config.DesiredMemory = 1024;
         return CreateLPARProfile(c, kProfileChangesSystem, config);
       },
       "failed to create profile db normal for LPAR db 01 on sys-a: "},
      {"a missing profile",
       [](const Client& c) { return DeleteLPARProfile(c, kProfileChangesSystem, kLpar, "nope"); },
       "failed to delete profile nope for LPAR db 01 on sys-a: "},
      {"a copy onto a profile in use",
       [](const Client& c) {
         // The target "db small" already exists, so the create step of the copy fails after the
         // read.
         return CopyLPARProfile(c, kProfileChangesSystem, kLpar, kProfile, "db small");
       },
       "failed to copy profile db normal to db small for LPAR db 01 on sys-a: "},
      {"memory out of order",
       [](const Client& c) {
         // Minimum 8192 above desired 4096.
         return ModifyProfileMemory(c, kProfileChangesSystem, kLpar, kProfile, 8192, 4096, 16384);
       },
       "failed to modify memory for profile db normal: "},
      {"a slot in use",
       [](const Client& c) {
         // Slot 2 already holds an Ethernet adapter.
         return AddVirtualEthAdapterToProfile(c, kProfileChangesSystem, kLpar, kProfile, 2, 5,
                                              false);
       },
       "failed to add virtual Ethernet adapter to profile db normal: "},
      {"a slot with no adapter",
       [](const Client& c) {
         // No SCSI adapter sits in slot 9.
         return RemoveVirtualSCSIAdapterFromProfile(c, kProfileChangesSystem, kLpar, kProfile, 9);
       },
       "failed to remove virtual SCSI adapter from profile db normal: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both profiles are read before each case, so a refusal that still touched either one shows up
    // in the comparisons below.
    const AttributeMap normal = Profile();
    const AttributeMap small = Profile("db small");
    server_->ClearRecord();
    const Status result = c.change(*client_);
    ASSERT_FALSE(result);
    EXPECT_THAT(result.error().message(), StartsWith(c.message));
    // The error is classed as a failed console command, unlike the ErrNotSupported returned by
    // ValidateProfile.
    EXPECT_TRUE(Is(result.error(), ErrCommandFailed())) << result.error().message();
    // One change command each; a copy reads its source first.
    EXPECT_EQ(Lines().size(), std::string_view(c.name) == "a copy onto a profile in use" ? 2U : 1U);
    // An empty changed set: every attribute must read exactly as before.
    ExpectOthersKept(normal, Profile(), {}, c.name);
    ExpectOthersKept(small, Profile("db small"), {}, c.name);
  }
}

// Values the console would read as separators are refused before anything is sent.
TEST_F(ProfileChangesTest, SeparatorsAreRefusedBeforeAnythingIsSent) {
  // Each value would be read by the console as a separator or a quote, and must be refused by the
  // client itself.
  const struct {
    std::string name;
    std::function<Status(const Client&)> change;
    std::string message;
  } cases[] = {
      {"comma in a boot mode",
       [](const Client& c) {
         // Unchecked, the comma would end boot_mode and add an auto_start attribute.
         return ModifyProfileBootMode(c, kProfileChangesSystem, kLpar, kProfile,
                                      "norm,auto_start=1");
       },
       "failed to modify boot mode for profile db normal: boot_mode holds a comma"},
      {"quote in a sharing mode",
       [](const Client& c) {
         // A double quote would close the quoting around the -i list.
         return ModifyProfileSharingMode(c, kProfileChangesSystem, kLpar, kProfile, "cap\"", 0);
       },
       "failed to modify sharing mode for profile db normal: sharing_mode holds a double quote"},
      {"comma in a profile name",
       [](const Client& c) {
         // The profile name itself is checked, not only the changed value.
         return ModifyProfileMaxVirtualSlots(c, kProfileChangesSystem, kLpar, "a,b", 20);
       },
       "failed to modify max virtual slots for profile a,b: name holds a comma"},
      {"slash in a remote partition name",
       [](const Client& c) {
         // Aggregate order: slot, type, remote ID, remote name, remote slot, required. The slash
         // would split the remote name into two fields.
         return AddVirtualSCSIAdapterToProfileAdvanced(c, kProfileChangesSystem, kLpar, kProfile,
                                                       {5, "client", 1, "vios1/x", 12, false});
       },
       "failed to add virtual SCSI adapter to profile db normal: remote_lpar_name holds a slash"},
      {"comma in a DRC index",
       [](const Client& c) {
         return AddIOSlotToProfile(c, kProfileChangesSystem, kLpar, kProfile, "1,2", true);
       },
       "failed to add I/O slot to profile db normal: drc_index holds a comma"},
      {"comma inside an I/O slot entry",
       [](const Client& c) {
         // Entries are joined with commas, so a comma inside a single entry is refused on its own.
         return SetProfileIOSlots(c, kProfileChangesSystem, kLpar, kProfile, {"a//1,b//1"});
       },
       "failed to set I/O slots for profile db normal: io_slots holds a comma"},
  };
  for (const auto& c : cases) {
    server_->ClearRecord();
    const Status result = c.change(*client_);
    ASSERT_FALSE(result) << c.name;
    EXPECT_THAT(result.error().message(), StartsWith(c.message)) << c.name;
    // Nothing was sent, not even a read, so each check runs before the client contacts the
    // console.
    EXPECT_THAT(Lines(), IsEmpty()) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::console

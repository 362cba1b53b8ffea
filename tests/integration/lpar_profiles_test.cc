// The profile reads of the client (lpar_profiles.h) over SSH against the simulated console,
// whose adapter lists come quoted as a real console quotes them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "consoleclient/lpar/lpar_profiles.h"
#include "partition_console.h"

namespace vantrel::console {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using vantrel::testing::kOddName;
using vantrel::testing::PartitionConsoleTest;

using Words = std::vector<std::string>;

// The SCSI client adapter of db 01's "db normal" profile, whose remote end is vios1's slot 11. It
// is expected both from the full profile read and from the one-kind read.
const VirtualSCSIAdapter kDbScsi{.SlotNum = 3,
                                 .ClientOrServer = "client",
                                 .RemoteLPARID = 1,
                                 .RemoteLPARName = "vios1",
                                 .RemoteSlotNum = 11,
                                 .IsRequired = true};
// The FC client adapter of the same profile, with its two WWPNs as separate list items.
const VirtualFCAdapter kDbFc{.SlotNum = 4,
                             .ClientOrServer = "client",
                             .RemoteLPARID = 1,
                             .RemoteLPARName = "vios1",
                             .RemoteSlotNum = 21,
                             .WWPNs = {"c050760431670010", "c050760431670011"},
                             .IsRequired = true};

// The listing returns db 01's profiles in the order "db normal", "db small", each with its scalar
// fields parsed into numbers and flags.
TEST_F(PartitionConsoleTest, ListLPARProfilesReadsTheListedFields) {
  const Result<std::vector<LPARProfile>> profiles = ListLPARProfiles(*client_, "sys-a", "db 01");
  ASSERT_TRUE(profiles) << profiles.error().message();
  ASSERT_EQ(profiles->size(), 2U);
  const LPARProfile& normal = (*profiles)[0];
  EXPECT_EQ(normal.Name, "db normal");
  EXPECT_EQ(normal.LPARName, "db 01");
  EXPECT_EQ(normal.MinMem, 4096);
  EXPECT_EQ(normal.DesiredMem, 16384);
  EXPECT_EQ(normal.MaxMem, 32768);
  EXPECT_EQ(normal.DesiredProcs, 2);
  EXPECT_EQ(normal.MaxProcs, 4);
  EXPECT_DOUBLE_EQ(normal.MinProcUnits, 0.2);
  EXPECT_DOUBLE_EQ(normal.DesiredProcUnits, 1.5);
  EXPECT_DOUBLE_EQ(normal.MaxProcUnits, 4.0);
  EXPECT_EQ(normal.SharingMode, "cap");
  // The capped profile reads weight 0.
  EXPECT_EQ(normal.UncappedWeight, 0);
  EXPECT_EQ(normal.BootMode, "norm");
  EXPECT_TRUE(normal.ConnMonitorEnabled);
  EXPECT_TRUE(normal.AutoStart);
  EXPECT_EQ(normal.MaxVirtualSlots, 20);
  EXPECT_EQ(normal.LPAREnv, "aixlinux");
  EXPECT_THAT(normal.VirtualEthAdapters, IsEmpty());  // a listing reads no adapters
  EXPECT_EQ((*profiles)[1].Name, "db small");
  EXPECT_EQ((*profiles)[1].UncappedWeight, 128);
}

// A partition with no profiles and one that does not exist are told apart: the first gives an
// empty list, the second an error.
TEST_F(PartitionConsoleTest, ListLPARProfilesOfPartitionsWithoutProfilesOrUnknown) {
  const Result<std::vector<LPARProfile>> none = ListLPARProfiles(*client_, "sys-a", kOddName);
  ASSERT_TRUE(none) << none.error().message();
  EXPECT_THAT(*none, IsEmpty());
  // The seventh word of the first command is the whole filter, so the name arrived unsplit.
  EXPECT_EQ(ExecutedWords().at(0).at(6), std::string("lpar_names=") + kOddName);

  const Result<std::vector<LPARProfile>> unknown = ListLPARProfiles(*client_, "sys-a", "nosuch");
  ASSERT_FALSE(unknown);
  EXPECT_THAT(unknown.error().message(),
              StartsWith("failed to list profiles for LPAR nosuch on sys-a: "));
  // The console's "not found" text follows the client's prefix.
  EXPECT_THAT(unknown.error().message(), HasSubstr("not found"));
}

// The whole profile comes from one lssyscfg with no -F, filtered on both names, and its adapter
// lists are parsed from the doubled-quote form.
TEST_F(PartitionConsoleTest, GetLPARProfileReadsTheDoubledQuoteAdapterLists) {
  const Result<LPARProfile> profile = GetLPARProfile(*client_, "sys-a", "db 01", "db normal");
  ASSERT_TRUE(profile) << profile.error().message();
  EXPECT_THAT(ExecutedWords(),
              ElementsAre(Words{"lssyscfg", "-r", "prof", "-m", "sys-a", "--filter",
                                "lpar_names=db 01,profile_names=db normal"}));
  EXPECT_EQ(profile->Name, "db normal");
  EXPECT_EQ(profile->LPARName, "db 01");
  // AllResources stays text.
  EXPECT_EQ(profile->AllResources, "0");
  EXPECT_EQ(profile->MaxVirtualSlots, 20);
  EXPECT_DOUBLE_EQ(profile->DesiredProcUnits, 1.5);
  EXPECT_THAT(profile->VirtualSCSIAdapters, ElementsAre(kDbScsi));
  EXPECT_THAT(profile->VirtualFCAdapters, ElementsAre(kDbFc));
  ASSERT_EQ(profile->VirtualEthAdapters.size(), 1U);
  const VirtualEthAdapter& eth = profile->VirtualEthAdapters[0];
  EXPECT_EQ(eth.SlotNum, 2);
  EXPECT_TRUE(eth.IsIEEE);
  EXPECT_EQ(eth.PortVLANID, 1);
  // The additional VLANs 3, 4 and 5 are parsed from the comma list inside the entry.
  EXPECT_THAT(eth.AdditionalVLANs, ElementsAre(3, 4, 5));
}

// vios1's server ends mirror db 01's client ends. Server slot 11 points at db 01 (ID 2) slot 3,
// and server slot 21 at its slot 4, the slots kDbScsi and kDbFc use.
TEST_F(PartitionConsoleTest, GetLPARProfileOfAVirtualIOServer) {
  const Result<LPARProfile> profile = GetLPARProfile(*client_, "sys-a", "vios1", "default");
  ASSERT_TRUE(profile) << profile.error().message();
  EXPECT_EQ(profile->LPAREnv, "vioserver");
  EXPECT_EQ(profile->MaxVirtualSlots, 200);
  EXPECT_THAT(profile->VirtualSCSIAdapters,
              ElementsAre(VirtualSCSIAdapter{.SlotNum = 11,
                                             .ClientOrServer = "server",
                                             .RemoteLPARID = 2,
                                             .RemoteLPARName = "db 01",
                                             .RemoteSlotNum = 3,
                                             .IsRequired = false}));
  // A server end has no WWPNs: the field stays empty.
  EXPECT_THAT(profile->VirtualFCAdapters,
              ElementsAre(VirtualFCAdapter{.SlotNum = 21,
                                           .ClientOrServer = "server",
                                           .RemoteLPARID = 2,
                                           .RemoteLPARName = "db 01",
                                           .RemoteSlotNum = 4,
                                           .WWPNs = {},
                                           .IsRequired = false}));
  ASSERT_EQ(profile->VirtualEthAdapters.size(), 1U);
  EXPECT_THAT(profile->VirtualEthAdapters[0].AdditionalVLANs, ElementsAre(100, 200));
}

// Consoles print a profile's Ethernet adapter as
// slot/ieee/port_vlan/additional_vlans/trunk_priority/required[/vswitch/mac/allowed_macs/qos].
TEST_F(PartitionConsoleTest, GetLPARProfileReadsTrunkAndRequiredFlags) {
  // db 01's adapter has trunk priority 0 and is read as no trunk.
  const Result<LPARProfile> db = GetLPARProfile(*client_, "sys-a", "db 01", "db normal");
  ASSERT_TRUE(db) << db.error().message();
  ASSERT_EQ(db->VirtualEthAdapters.size(), 1U);
  EXPECT_TRUE(db->VirtualEthAdapters[0].IsRequired);
  EXPECT_FALSE(db->VirtualEthAdapters[0].IsTrunk);
  EXPECT_EQ(db->VirtualEthAdapters[0].TrunkPriority, 0);

  const Result<LPARProfile> vios = GetLPARProfile(*client_, "sys-a", "vios1", "default");
  ASSERT_TRUE(vios) << vios.error().message();
  ASSERT_EQ(vios->VirtualEthAdapters.size(), 1U);
  EXPECT_TRUE(vios->VirtualEthAdapters[0].IsRequired);
  // vios1's adapter has priority 1 and is read as a trunk.
  EXPECT_TRUE(vios->VirtualEthAdapters[0].IsTrunk);
  EXPECT_EQ(vios->VirtualEthAdapters[0].TrunkPriority, 1);
}

// There are two message forms. A missing profile of an existing partition gives "profile ... not
// found" with no "failed to get" prefix. An unknown partition, or a name a filter cannot hold,
// gets the prefix.
TEST_F(PartitionConsoleTest, GetLPARProfileFailures) {
  struct Case {
    const char* lpar;
    const char* profile;
    std::string prefix;
    bool not_found;  // the message says "not found"
  };
  for (const Case& c : {
           Case{"db 01", "nosuch", "profile nosuch not found for LPAR db 01 on sys-a", true},
           Case{kOddName, "default",
                std::string("profile default not found for LPAR ") + kOddName + " on sys-a",
                true},
           Case{"nosuch", "default", "failed to get profile default for LPAR nosuch on sys-a: ",
                true},
           Case{"db 01", "db,normal", "failed to get profile db,normal for LPAR db 01 on sys-a: ",
                false},
           Case{"db\"01", "default", "failed to get profile default for LPAR db\"01 on sys-a: ",
                false},
       }) {
    SCOPED_TRACE(std::string(c.lpar) + " / " + c.profile);
    // Cleared per case so the empty-record check sees only this case's commands.
    server_->ClearRecord();
    const Result<LPARProfile> profile = GetLPARProfile(*client_, "sys-a", c.lpar, c.profile);
    ASSERT_FALSE(profile);
    EXPECT_THAT(profile.error().message(), StartsWith(c.prefix));
    // Compared as a bool, so a case also fails when "not found" appears where it should not.
    EXPECT_EQ(profile.error().message().find("not found") != std::string::npos, c.not_found);
    // A name a filter cannot hold sends nothing.
    if (!c.not_found) {
      EXPECT_THAT(ExecutedWords(), IsEmpty());
    }
  }
}

// Each one-kind read asks for a single field with -F, as the last command shows for Ethernet.
TEST_F(PartitionConsoleTest, ProfileAdapterListsOfOneKind) {
  const auto scsi = GetProfileVirtualSCSIAdapters(*client_, "sys-a", "db 01", "db normal");
  ASSERT_TRUE(scsi) << scsi.error().message();
  EXPECT_THAT(*scsi, ElementsAre(kDbScsi));
  const auto fc = GetProfileVirtualFCAdapters(*client_, "sys-a", "db 01", "db normal");
  ASSERT_TRUE(fc) << fc.error().message();
  EXPECT_THAT(*fc, ElementsAre(kDbFc));
  const auto eth = GetProfileVirtualEthAdapters(*client_, "sys-a", "vios1", "default");
  ASSERT_TRUE(eth) << eth.error().message();
  ASSERT_EQ(eth->size(), 1U);
  EXPECT_THAT((*eth)[0].AdditionalVLANs, ElementsAre(100, 200));
  EXPECT_THAT(ExecutedWords().back(),
              ElementsAre("lssyscfg", "-r", "prof", "-m", "sys-a", "--filter",
                          "lpar_names=vios1,profile_names=default", "-F",
                          "virtual_eth_adapters"));

  // "none", and "No results were found." for a profile that does not exist, are no adapters.
  for (const char* profile : {"db small", "nosuch"}) {
    SCOPED_TRACE(profile);
    const auto none_scsi = GetProfileVirtualSCSIAdapters(*client_, "sys-a", "db 01", profile);
    ASSERT_TRUE(none_scsi) << none_scsi.error().message();
    EXPECT_THAT(*none_scsi, IsEmpty());
    const auto none_fc = GetProfileVirtualFCAdapters(*client_, "sys-a", "db 01", profile);
    ASSERT_TRUE(none_fc) << none_fc.error().message();
    EXPECT_THAT(*none_fc, IsEmpty());
    const auto none_eth = GetProfileVirtualEthAdapters(*client_, "sys-a", "db 01", profile);
    ASSERT_TRUE(none_eth) << none_eth.error().message();
    EXPECT_THAT(*none_eth, IsEmpty());
  }

  // For an unknown partition the message names only the profile, with the console's "not found"
  // after it.
  const auto unknown = GetProfileVirtualFCAdapters(*client_, "sys-a", "nosuch", "default");
  ASSERT_FALSE(unknown);
  EXPECT_THAT(unknown.error().message(),
              StartsWith("failed to get virtual FC adapters for profile default: "));
  EXPECT_THAT(unknown.error().message(), HasSubstr("not found"));
}

}  // namespace
}  // namespace vantrel::console

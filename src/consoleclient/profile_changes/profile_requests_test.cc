// The pure parts of profile changes: adapter strings, list attributes and the
// attribute list of a new profile. The command lines themselves are checked against the
// simulated console (tests/integration/profile_changes_test.cc).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "consoleclient/profile_changes/adapter_strings.h"
#include "consoleclient/profile_changes/profile_command.h"
#include "consoleclient/profile_changes/profile_lifecycle.h"

namespace vantrel::console {
namespace {

using ::testing::HasSubstr;

// Pins the slash-separated field order: slot, IEEE flag, port VLAN, additional VLANs, trunk
// priority, required.
TEST(AdapterStringTest, WritesFieldsInTheReadersOrder) {
  EXPECT_EQ(ethAdapterString(5, 100, false), "5/0/100//0/0");
  // The short form writes 1 for IEEE in the second field. It always leaves the additional VLANs
  // empty, the trunk priority 0 and required 0.
  EXPECT_EQ(ethAdapterString(6, 1, true), "6/1/1//0/0");

  VirtualEthAdapter eth;
  eth.SlotNum = 7;
  eth.IsIEEE = true;
  eth.PortVLANID = 100;
  eth.AdditionalVLANs = {200, 300};
  eth.IsRequired = true;
  eth.MACAddress = "0A1B2C3D4E5F";  // not written
  // Additional VLANs are joined with commas in the fourth field. The MAC address set above has no
  // field and is left out.
  EXPECT_EQ(ethAdapterString(eth), "7/1/100/200,300/0/1");
  eth.IsTrunk = true;
  eth.TrunkPriority = 2;
  eth.IsRequired = false;
  // With IsTrunk set, TrunkPriority 2 fills the fifth field. Clearing IsRequired turns the last
  // field to 0.
  EXPECT_EQ(ethAdapterString(eth), "7/1/100/200,300/2/0");

  // SCSI fields: slot, role, remote partition id, remote name (empty in the short form), remote
  // slot, required.
  EXPECT_EQ(scsiAdapterString(3, "client", 2, 11).value(), "3/client/2//11/0");
  VirtualSCSIAdapter scsi{4, "server", 5, "web 01", 3, true};
  EXPECT_EQ(scsiAdapterString(scsi).value(), "4/server/5/web 01/3/1");

  EXPECT_EQ(fcAdapterString(8, "client", 1, 30, "c05076000000000a", "c05076000000000b").value(),
            "8/client/1//30/c05076000000000a,c05076000000000b/0");
  // Empty WWPNs leave the sixth field empty, giving two adjacent slashes.
  EXPECT_EQ(fcAdapterString(8, "client", 1, 30, "", "").value(), "8/client/1//30//0");
  VirtualFCAdapter fc{8, "client", 1, "vios1", 30, {}, true};
  EXPECT_EQ(fcAdapterString(fc).value(), "8/client/1/vios1/30//1");
  fc.WWPNs = {"w1"};
  EXPECT_EQ(fcAdapterString(fc).value(), "8/client/1/vios1/30/w1/1");
  fc.WWPNs = {"w1", "w2", "w3"};
  // Only the first two WWPNs are written, so w3 is dropped.
  EXPECT_EQ(fcAdapterString(fc).value(), "8/client/1/vios1/30/w1,w2/1");
}

// Slashes, commas and double quotes inside a field would shift or split the fields. Each case must
// fail, with a message naming the offending character.
TEST(AdapterStringTest, RefusesTextThatWouldMoveTheFields) {
  const struct {
    std::string name;
    Result<std::string> adapter_string;
    std::string reason;
  } cases[] = {
      {"slash in a remote name", scsiAdapterString({3, "client", 2, "a/b", 11, false}), "slash"},
      {"comma in a remote name", scsiAdapterString({3, "client", 2, "a,b", 11, false}), "comma"},
      {"quote in the role", scsiAdapterString(3, "cli\"ent", 2, 11), "double quote"},
      {"slash in a WWPN", fcAdapterString(8, "client", 1, 30, "a/b", ""), "slash"},
      {"comma in a WWPN of the list", fcAdapterString({8, "client", 1, "", 30, {"a,b"}, false}),
       "comma"},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.adapter_string) << c.name;
    EXPECT_THAT(c.adapter_string.error().message(), HasSubstr(c.reason)) << c.name;
  }
}

// Empty and comma-free lists stay bare. A multi-entry list gets outer quotes, and an entry with a
// comma also gets doubled quotes inside them.
TEST(ListAttributeTest, QuotesListsAsTheConsoleWritesThem) {
  const struct {
    std::string assign;
    std::vector<std::string> entries;
    std::string want;
  } cases[] = {
      {"+=", {"5/0/100//0/0"}, "virtual_eth_adapters+=5/0/100//0/0"},
      {"=", {}, "virtual_eth_adapters="},
      {"=", {"a/1", "b/0"}, R"(\"virtual_eth_adapters=a/1,b/0\")"},
      {"+=", {"7/1/100/200,300/0/1"}, R"(\"virtual_eth_adapters+=\"\"7/1/100/200,300/0/1\"\"\")"},
      {"=",
       {"7/1/100/200,300/0/1", "8/0/1//0/0"},
       R"(\"virtual_eth_adapters=\"\"7/1/100/200,300/0/1\"\",8/0/1//0/0\")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(listAttribute("virtual_eth_adapters", c.assign, c.entries), c.want);
  }
}

TEST(BuildCreateLPARProfileAttributesTest, WritesGivenSettingsInOrder) {
  CreateLPARProfileConfig config;
  // With both names empty, the profile name is checked first.
  EXPECT_EQ(buildCreateLPARProfileAttributes(config).error().message(), "profile name is required");
  config.ProfileName = "p1";
  EXPECT_EQ(buildCreateLPARProfileAttributes(config).error().message(), "LPAR name is required");

  config.LPARName = "lp1";
  config.AutoStart = true;
  // Only the names and the one set flag appear, since every other setting is zero, empty or false.
  EXPECT_EQ(buildCreateLPARProfileAttributes(config).value(), "name=p1,lpar_name=lp1,auto_start=1");

  config.LPARName = "web $1";
  config.MinMemory = 1024;
  config.DesiredMemory = 2048;
  config.MaxMemory = 4096;
  config.DesiredProcessors = 2.4;
  config.DesiredProcUnits = 0.125;
  config.SharingMode = "uncap";
  config.UncappedWeight = 128;
  config.MaxVirtualSlots = 20;
  config.BootMode = "norm";
  config.ConnMonitorEnabled = true;
  config.VirtualEthAdapters = {"2/0/1//0/0", "3/1/10/20,30/0/0"};
  config.VirtualFCAdapters = {"8/client/1//30//0"};
  // Traced: "web $1" is escaped to web \$1. 2.4 is written as 2 and 0.125 as 0.12. Zero minimums
  // and maximums and the empty SCSI list are omitted, and only the Ethernet list is quoted,
  // because one entry holds a comma.
  EXPECT_EQ(buildCreateLPARProfileAttributes(config).value(),
            "name=p1,lpar_name=web \\$1,min_mem=1024,desired_mem=2048,max_mem=4096,"
            "desired_procs=2,desired_proc_units=0.12,sharing_mode=uncap,uncap_weight=128,"
            "max_virtual_slots=20,boot_mode=norm,auto_start=1,conn_monitoring=1,"
            R"(\"virtual_eth_adapters=2/0/1//0/0,\"\"3/1/10/20,30/0/0\"\"\",)"
            "virtual_fc_adapters=8/client/1//30//0");
}

// Each case starts from a valid config and changes one value that would break the list. A comma
// would split attributes, as in "norm,x=1" adding x=1, and a double quote would end the shell's
// quoting.
TEST(BuildCreateLPARProfileAttributesTest, RefusesValuesTheListCannotCarry) {
  const struct {
    std::string name;
    void (*change)(CreateLPARProfileConfig&);
    std::string reason;
  } cases[] = {
      {"comma in the profile name", [](CreateLPARProfileConfig& c) { c.ProfileName = "a,b"; },
       "comma"},
      {"quote in the partition name", [](CreateLPARProfileConfig& c) { c.LPARName = "a\"b"; },
       "double quote"},
      {"comma in the boot mode", [](CreateLPARProfileConfig& c) { c.BootMode = "norm,x=1"; },
       "comma"},
      {"quote in an adapter",
       [](CreateLPARProfileConfig& c) { c.VirtualSCSIAdapters = {"3/client/\"/1"}; },
       "double quote"},
  };
  for (const auto& c : cases) {
    CreateLPARProfileConfig config;
    config.ProfileName = "p1";
    config.LPARName = "lp1";
    c.change(config);
    const Result<std::string> attributes = buildCreateLPARProfileAttributes(config);
    ASSERT_FALSE(attributes) << c.name;
    EXPECT_THAT(attributes.error().message(), HasSubstr(c.reason)) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::console

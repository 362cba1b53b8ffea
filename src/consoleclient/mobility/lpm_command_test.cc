#include "consoleclient/mobility/lpm_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vantrel::console {
namespace {

using ::testing::HasSubstr;

// web01 moving from A to B: the base every case changes.
LPMOperation web01() {
  LPMOperation lpm;
  lpm.LPARName = "web01";
  lpm.SourceSystem = "A";
  lpm.TargetSystem = "B";
  return lpm;
}

LPMSCSIMapping lpmCommandScsi(std::string backing = "") {
  return {.ClientSlot = 5,
          .SourceVIOSName = "vios1",
          .SourceVIOSSlot = 20,
          .TargetVIOSName = "vios2",
          .TargetVIOSSlot = 30,
          .TargetBackingDev = std::move(backing)};
}

LPMFCMapping lpmCommandFc(std::string port = "") {
  return {.ClientSlot = 6,
          .SourceVIOSName = "vios1",
          .SourceVIOSSlot = 21,
          .TargetVIOSName = "vios2",
          .TargetVIOSSlot = 31,
          .TargetPhysFCPort = std::move(port)};
}

TEST(BuildLPMCommandTest, BuildsEachPieceInOrder) {
  const struct {
    std::string name;
    std::string operation;
    std::function<void(LPMOperation&)> change;
    std::string want;
  } cases[] = {
      {"plain validation", "v", [](LPMOperation&) {}, "migrlpar -o v -m A -t B -p web01"},
      {"SCSI mapping and time-out", "m",
       [](LPMOperation& l) {
         l.VirtualSCSIMappings = {lpmCommandScsi()};
         l.OperationTimeout = 600;
       },
       "migrlpar -o m -m A -t B -p web01 -i \"virtual_scsi_mappings=5/vios1/20/vios2/30\" "
       "--timeout 600"},
      {"every option in its place", "m",
       [](LPMOperation& l) {
         l.OperationTimeout = 60;
         l.VirtualFCMappings = {lpmCommandFc("fcs0")};
         l.VirtualSCSIMappings = {lpmCommandScsi("hdisk4"), lpmCommandScsi()};
         l.TargetVIOS = {"vios2", "vios3"};
         l.TargetHMC = "10.0.0.9";
         l.TargetProfileName = "moved";
         l.TargetLPARName = "web02";
         l.LPMType = "inactive";
       },
       "migrlpar -o m -m A -t B -p web01 --inactive -n web02 -f moved --ip 10.0.0.9 "
       "--vios \"vios2,vios3\" "
       "-i \"virtual_scsi_mappings=5/vios1/20/vios2/30/hdisk4,5/vios1/20/vios2/30\" "
       "-i \"virtual_fc_mappings=6/vios1/21/vios2/31/fcs0\" --timeout 60"},
      {"a new name equal to the old one is no new name", "m",
       [](LPMOperation& l) { l.TargetLPARName = "web01"; }, "migrlpar -o m -m A -t B -p web01"},
      {"only the exact word inactive makes an inactive move", "m",
       [](LPMOperation& l) { l.LPMType = "Inactive"; }, "migrlpar -o m -m A -t B -p web01"},
      {"a time-out of 0 or less is left out", "m", [](LPMOperation& l) { l.OperationTimeout = -5; },
       "migrlpar -o m -m A -t B -p web01"},
      {"carried-only fields give no option", "m",
       [](LPMOperation& l) {
         l.VirtualEthMappings = {{.ClientSlot = 2, .SourceVSwitchID = 0, .TargetVSwitchID = 1}};
         l.SourceVIOS = {"vios1"};
         l.AllowSameSystemMigration = true;
         l.AutoPriority = true;
       },
       "migrlpar -o m -m A -t B -p web01"},
      {"names with blanks stand in double quotes; a dotted address stands as it is", "m",
       [](LPMOperation& l) {
         l.LPARName = "web 01";
         l.SourceSystem = "sys $A";
         l.TargetLPARName = "web `02`";
         l.TargetProfileName = "p 1";
         l.TargetHMC = "192.168.10.20";
       },
       "migrlpar -o m -m \"sys \\$A\" -t B -p \"web 01\" -n \"web \\`02\\`\" -f \"p 1\" "
       "--ip 192.168.10.20"},
      {"names in the quoted lists are escaped, not quoted", "v",
       [](LPMOperation& l) {
         l.TargetVIOS = {"vios $2"};
         l.VirtualSCSIMappings = {{.ClientSlot = 5,
                                   .SourceVIOSName = "a\\b",
                                   .SourceVIOSSlot = 20,
                                   .TargetVIOSName = "vios $2",
                                   .TargetVIOSSlot = 30,
                                   .TargetBackingDev = "hd `x`"}};
       },
       "migrlpar -o v -m A -t B -p web01 --vios \"vios \\$2\" "
       "-i \"virtual_scsi_mappings=5/a\\\\b/20/vios \\$2/30/hd \\`x\\`\""},
  };
  for (const auto& c : cases) {
    LPMOperation lpm = web01();
    c.change(lpm);
    const Result<std::string> command = buildLPMCommand(c.operation, lpm);
    ASSERT_TRUE(command) << c.name << ": " << command.error().message();
    EXPECT_EQ(*command, c.want) << c.name;
  }
}

// Separators inside the quoted lists would make the console read other servers, slots or
// devices: such names are refused with the reason, whichever list they stand in.
TEST(BuildLPMCommandTest, RefusesSeparatorsInsideTheQuotedLists) {
  const struct {
    std::string name;
    std::function<void(LPMOperation&)> change;
    std::string reason;
  } cases[] = {
      {"comma in a VIOS of --vios",
       [](LPMOperation& l) {
         l.TargetVIOS = {"vios2", "a,b"};
       },
       "target VIOS name holds a comma"},
      {"double quote in a VIOS of --vios", [](LPMOperation& l) { l.TargetVIOS = {"a\"b"}; },
       "target VIOS name holds a double quote"},
      {"slash in a VIOS of --vios", [](LPMOperation& l) { l.TargetVIOS = {"a/b"}; },
       "target VIOS name holds a slash"},
      {"colon in a VIOS of --vios", [](LPMOperation& l) { l.TargetVIOS = {"a:b"}; },
       "target VIOS name holds a colon"},
      {"slash in a mapping's source VIOS",
       [](LPMOperation& l) {
         l.VirtualSCSIMappings = {lpmCommandScsi()};
         l.VirtualSCSIMappings[0].SourceVIOSName = "v/1";
       },
       "source VIOS name holds a slash"},
      {"comma in a mapping's target VIOS",
       [](LPMOperation& l) {
         l.VirtualFCMappings = {lpmCommandFc()};
         l.VirtualFCMappings[0].TargetVIOSName = "v,2";
       },
       "target VIOS name holds a comma"},
      {"slash in a backing device",
       [](LPMOperation& l) { l.VirtualSCSIMappings = {lpmCommandScsi("a/b")}; },
       "target backing device holds a slash"},
      {"colon in a physical port",
       [](LPMOperation& l) { l.VirtualFCMappings = {lpmCommandFc("fcs:0")}; },
       "target physical FC port holds a colon"},
      {"double quote in a physical port",
       [](LPMOperation& l) { l.VirtualFCMappings = {lpmCommandFc("fc\"s0")}; },
       "target physical FC port holds a double quote"},
  };
  for (const auto& c : cases) {
    LPMOperation lpm = web01();
    c.change(lpm);
    const Result<std::string> command = buildLPMCommand("m", lpm);
    ASSERT_FALSE(command) << c.name << ": " << *command;
    EXPECT_THAT(command.error().message(), HasSubstr(c.reason)) << c.name;
    EXPECT_THAT(command.error().message(), ::testing::Not(HasSubstr("not found"))) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::console

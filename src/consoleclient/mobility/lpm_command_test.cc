/*
 * Checks buildLPMCommand with two tables. The first builds an LPMOperation from the web01 base,
 * applies one change and compares the whole command line for the given operation. The second
 * applies one change, runs "m" and expects a refusal whose message holds the reason and whose
 * ErrNotSupported match equals the case's flag. The mapping helpers fix the client and source
 * slots, so only the target slot, port or name under test varies.
 */
#include "consoleclient/mobility/lpm_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

using ::testing::HasSubstr;

// web01 moving from A to B: the base every case changes.
LPMOperation web01() {
  // Every case starts from this source, target and name, so each expected line begins `migrlpar -o
  // <op> -m A -t B -p web01`.
  LPMOperation lpm;
  lpm.LPARName = "web01";
  lpm.SourceSystem = "A";
  lpm.TargetSystem = "B";
  return lpm;
}

// A SCSI mapping for client slot 5 onto vios2. A target slot of 0 drops the slot from the data, as
// `5/vios2/` in the third case shows. The backing device stays empty because any value there is
// refused.
LPMSCSIMapping lpmCommandScsi(std::int64_t target_slot = 30) {
  return {.ClientSlot = 5,
          .SourceVIOSName = "vios1",
          .SourceVIOSSlot = 20,
          .TargetVIOSName = "vios2",
          .TargetVIOSSlot = target_slot,
          .TargetBackingDev = ""};
}

// An FC mapping for client slot 6. Slot 0 leaves the slot empty and an empty port leaves the port
// off: slot 0 with fcs1 gives `6/vios2///fcs1`, slot 0 alone gives `6/vios2/`, and slot 40 alone
// gives `6/vios2//40`.
LPMFCMapping lpmCommandFc(std::int64_t target_slot = 31, std::string port = "") {
  return {.ClientSlot = 6,
          .SourceVIOSName = "vios1",
          .SourceVIOSSlot = 21,
          .TargetVIOSName = "vios2",
          .TargetVIOSSlot = target_slot,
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
      {"one SCSI mapping needs no quotes of its own; the time-out in minutes", "m",
       [](LPMOperation& l) {
         l.VirtualSCSIMappings = {lpmCommandScsi()};
         // 600 seconds is exactly 10 minutes, so -w 10 is written with no rounding.
         l.OperationTimeout = 600;
       },
       "migrlpar -o m -m A -t B -p web01 -i \"virtual_scsi_mappings=5/vios2//30\" -w 10"},
      {"every option in its place, all data in one -i", "m",
       [](LPMOperation& l) {
         // 61 seconds is one minute and one second, which rounds up to -w 2.
         l.OperationTimeout = 61;
         l.VirtualFCMappings = {lpmCommandFc(31, "fcs0")};
         // Two SCSI mappings put a comma inside that attribute, so it gets its own escaped quotes,
         // while the single FC mapping does not.
         l.VirtualSCSIMappings = {lpmCommandScsi(), lpmCommandScsi(0)};
         // The fields are set in the reverse of the command's order, so the expected string shows
         // that the builder, not the assignment order, places -n before --ip before -i before -w.
         l.TargetHMC = "10.0.0.9";
         l.TargetProfileName = "moved";
       },
       "migrlpar -o m -m A -t B -p web01 -n moved --ip 10.0.0.9 "
       "-i \"\\\"virtual_scsi_mappings=5/vios2//30,5/vios2/\\\","
       "virtual_fc_mappings=6/vios2//31/fcs0\" -w 2"},
      {"Fibre Channel mappings with and without slot and port", "v",
       [](LPMOperation& l) {
         // Three mappings put commas inside the one attribute, so it is quoted even though the
         // data holds no other attribute.
         l.VirtualFCMappings = {lpmCommandFc(0, "fcs1"), lpmCommandFc(0), lpmCommandFc(40)};
       },
       "migrlpar -o v -m A -t B -p web01 "
       "-i \"\\\"virtual_fc_mappings=6/vios2///fcs1,6/vios2/,6/vios2//40\\\"\""},
      {"a new name equal to the old one is no new name", "m",
       [](LPMOperation& l) { l.TargetLPARName = "web01"; }, "migrlpar -o m -m A -t B -p web01"},
      {"the console chooses an inactive move by the partition's state", "m",
       [](LPMOperation& l) { l.LPMType = "inactive"; }, "migrlpar -o m -m A -t B -p web01"},
      {"a time-out of 0 or less is left out", "m", [](LPMOperation& l) { l.OperationTimeout = -5; },
       "migrlpar -o m -m A -t B -p web01"},
      {"one second is one minute", "m", [](LPMOperation& l) { l.OperationTimeout = 1; },
       "migrlpar -o m -m A -t B -p web01 -w 1"},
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
         // A blank, a dollar or a backtick makes quoteArg wrap the word in double quotes and put a
         // backslash before the dollar and the backtick.
         l.LPARName = "web 01";
         l.SourceSystem = "sys $A";
         l.TargetProfileName = "p `1`";
         l.TargetHMC = "192.168.10.20";
       },
       "migrlpar -o m -m \"sys \\$A\" -t B -p \"web 01\" -n \"p \\`1\\`\" --ip 192.168.10.20"},
      {"names in the data are escaped, not quoted", "v",
       [](LPMOperation& l) {
         l.VirtualSCSIMappings = {lpmCommandScsi()};
         // Inside the -i data the names are only escaped: the dollar, the backtick and the
         // backslash each get a backslash, and no quotes are added around them.
         l.VirtualSCSIMappings[0].TargetVIOSName = "vios $2";
         l.VirtualFCMappings = {lpmCommandFc(31, "fc `x`")};
         l.VirtualFCMappings[0].TargetVIOSName = "a\\b";
       },
       "migrlpar -o v -m A -t B -p web01 "
       "-i \"virtual_scsi_mappings=5/vios \\$2//30,virtual_fc_mappings=6/a\\\\b//31/fc \\`x\\`\""},
  };
  // Each case starts from a fresh web01, so a change made by one case never reaches another.
  for (const auto& c : cases) {
    LPMOperation lpm = web01();
    c.change(lpm);
    const Result<std::string> command = buildLPMCommand(c.operation, lpm);
    // ASSERT ends the case on a refusal, printing its message, before *command would be read.
    ASSERT_TRUE(command) << c.name << ": " << command.error().message();
    EXPECT_EQ(*command, c.want) << c.name;
  }
}

// Separators inside the data would make the console read other servers, slots or ports, and
// a mapping must name its server: such operations are refused with the reason, and what the
// console has no option for with ErrNotSupported.
TEST(BuildLPMCommandTest, RefusesWhatTheConsoleWouldMisreadOrCannotDo) {
  const struct {
    std::string name;
    std::function<void(LPMOperation&)> change;
    std::string reason;
    // Tells whether the error must match ErrNotSupported. The reason is matched only as a
    // substring, so the wrapping text around it may vary.
    bool unsupported;
  } cases[] = {
      {"slash in a mapping's target VIOS",
       [](LPMOperation& l) {
         l.VirtualSCSIMappings = {lpmCommandScsi()};
         l.VirtualSCSIMappings[0].TargetVIOSName = "v/2";
       },
       "target VIOS name holds a slash", false},
      {"comma in a mapping's target VIOS",
       [](LPMOperation& l) {
         l.VirtualFCMappings = {lpmCommandFc()};
         l.VirtualFCMappings[0].TargetVIOSName = "v,2";
       },
       "target VIOS name holds a comma", false},
      {"double quote in a mapping's target VIOS",
       [](LPMOperation& l) {
         l.VirtualFCMappings = {lpmCommandFc()};
         l.VirtualFCMappings[0].TargetVIOSName = "v\"2";
       },
       "target VIOS name holds a double quote", false},
      {"colon in a physical port",
       [](LPMOperation& l) { l.VirtualFCMappings = {lpmCommandFc(31, "fcs:0")}; },
       "target physical FC port holds a colon", false},
      {"slash in a physical port",
       [](LPMOperation& l) { l.VirtualFCMappings = {lpmCommandFc(31, "fcs/0")}; },
       "target physical FC port holds a slash", false},
      {"a mapping without its target VIOS",
       [](LPMOperation& l) {
         l.VirtualSCSIMappings = {lpmCommandScsi()};
         // An empty target VIOS name is refused, and the reason names client slot 5.
         l.VirtualSCSIMappings[0].TargetVIOSName = "";
       },
       "the virtual SCSI mapping of client slot 5 names no target VIOS", false},
      {"a new name on the target", [](LPMOperation& l) { l.TargetLPARName = "web02"; },
       "a new partition name on the target (a move keeps the name): not supported by the HMC "
       "command line",
       true},
      {"a list of target VIOS", [](LPMOperation& l) { l.TargetVIOS = {"vios2"}; },
       "a list of target VIOS (name each mapping's target VIOS instead): not supported", true},
      {"a backing device on the target",
       [](LPMOperation& l) {
         l.VirtualSCSIMappings = {lpmCommandScsi()};
         l.VirtualSCSIMappings[0].TargetBackingDev = "hdisk4";
       },
       "a target backing device in a virtual SCSI mapping: not supported", true},
  };
  for (const auto& c : cases) {
    LPMOperation lpm = web01();
    c.change(lpm);
    const Result<std::string> command = buildLPMCommand("m", lpm);
    // If the build succeeds unexpectedly, the built line is printed.
    ASSERT_FALSE(command) << c.name << ": " << *command;
    EXPECT_THAT(command.error().message(), HasSubstr(c.reason)) << c.name;
    EXPECT_EQ(Is(command.error(), ErrNotSupported()), c.unsupported) << c.name;
    // No refusal may read as a lookup failure: the builder takes no client and decides from the
    // operation alone.
    EXPECT_THAT(command.error().message(), ::testing::Not(HasSubstr("not found"))) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::console

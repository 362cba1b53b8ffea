// chsyscfg -r prof: a profile's settings, slots and adapter lists changed (set whole, added to,
// taken from) with every other attribute read back as it was; the consistency refusals, which
// change nothing; and -o apply of a profile to its partition.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hmcsim/commands/dlpar/dlpar_test_world.h"

namespace vantrel::hmcsim {
namespace {

using testing::DlparConsoleTest;
using testing::kDlparWorldJson;
using testing::kStatesStay;
using testing::LoadTestWorld;

// A fresh console per case, so that every change starts from the same profile.
class FreshConsole {
 public:
  // world_ is declared before console_, so it is built first, and console_'s initializer gets a
  // world that is already built.
  FreshConsole() : world_(LoadTestWorld(kDlparWorldJson, kStatesStay)) {}
  [[nodiscard]] shell::Outcome Run(const std::string& line) const { return console_.Execute(line); }
  // Out expects status 0 and prints the line, output and errors on failure, so an unexpected
  // refusal shows its message in the test log.
  [[nodiscard]] std::string Out(const std::string& line) const {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 0) << line << "\n" << outcome.out << outcome.err;
    return outcome.out;
  }

 private:
  World world_;
  Console console_{world_, "hscroot"};
};

// Prints the full record of app's normal profile, the only profile every case changes.
constexpr const char* kAppNormal =
    "lssyscfg -r prof -m sys1 --filter \"lpar_names=app,profile_names=normal\"";

// Applies each edit once, at its first match and in the given order, so later edits see the text
// that earlier ones produced. Missing text fails the test and is skipped, so the remaining edits
// still apply.
std::string Replaced(std::string text,
                     const std::vector<std::pair<std::string, std::string>>& edits) {
  for (const auto& [from, to] : edits) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " not in\n" << text;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

// For each case, the normal profile must equal its old record with exactly the listed edits. The
// small profile, the other partitions' profiles and the current memory and processors must stay
// byte for byte the same.
TEST(ProfileChangeTest, ChangesWhatTheDataGivesAndNothingElse) {
  struct Case {
    const char* data;                                        // after name=normal,lpar_name=app
    std::vector<std::pair<std::string, std::string>> edits;  // of the profile's record
  };
  // Values print in their stored form: 0.50 reads back as 0.5 and 0128 as 128. A list that gains a
  // second entry is quoted because it now holds a comma. The remote name left empty in the added
  // SCSI adapter prints as vios1. The added Ethernet adapter prints with trailing //all/none.
  for (const Case& c : std::vector<Case>{
           {"min_mem=2048,desired_mem=6144,max_mem=16384",
            {{"min_mem=1024,desired_mem=4096,max_mem=8192",
              "min_mem=2048,desired_mem=6144,max_mem=16384"}}},
           {"min_procs=2,desired_procs=3,max_procs=6",
            {{"min_procs=1,desired_procs=2,max_procs=4",
              "min_procs=2,desired_procs=3,max_procs=6"}}},
           {"min_proc_units=0.50,desired_proc_units=1.25,max_proc_units=2.00",
            {{"min_proc_units=0.2,desired_proc_units=1.0",
              "min_proc_units=0.5,desired_proc_units=1.25"}}},
           {"sharing_mode=uncap,uncap_weight=128",
            {{"sharing_mode=cap,uncap_weight=0", "sharing_mode=uncap,uncap_weight=128"}}},
           {"boot_mode=sms", {{"boot_mode=norm", "boot_mode=sms"}}},
           {"affinity_group_id=12", {{"affinity_group_id=none", "affinity_group_id=12"}}},
           // Printed once set, after the memory settings.
           {"desired_io_entitled_mem=auto",
            {{"hpt_ratio=1:128,", "hpt_ratio=1:128,desired_io_entitled_mem=auto,"}}},
           {"desired_io_entitled_mem=0128",
            {{"hpt_ratio=1:128,", "hpt_ratio=1:128,desired_io_entitled_mem=128,"}}},
           // Several settings at once are checked as a whole: the new minimum is above the old
           // desired memory, and 2.5 units need the third virtual processor.
           {"min_mem=8192,desired_mem=12288,max_mem=16384,min_procs=2,desired_procs=3,"
            "max_procs=6,min_proc_units=0.50,desired_proc_units=2.50,max_proc_units=5.00,"
            "sharing_mode=uncap,uncap_weight=200,max_virtual_slots=30,affinity_group_id=none,"
            "desired_io_entitled_mem=auto",
            {{"min_mem=1024,desired_mem=4096,max_mem=8192",
              "min_mem=8192,desired_mem=12288,max_mem=16384"},
             {"hpt_ratio=1:128,", "hpt_ratio=1:128,desired_io_entitled_mem=auto,"},
             {"min_proc_units=0.2,desired_proc_units=1.0,max_proc_units=2.0",
              "min_proc_units=0.5,desired_proc_units=2.5,max_proc_units=5.0"},
             {"min_procs=1,desired_procs=2,max_procs=4", "min_procs=2,desired_procs=3,max_procs=6"},
             {"sharing_mode=cap,uncap_weight=0", "sharing_mode=uncap,uncap_weight=200"},
             {"max_virtual_slots=20", "max_virtual_slots=30"}}},
           {"max_virtual_slots=40", {{"max_virtual_slots=20", "max_virtual_slots=40"}}},
           {"auto_start=1,conn_monitoring=1",
            {{"conn_monitoring=0,auto_start=0", "conn_monitoring=1,auto_start=1"}}},
           {"io_slots=21010011//0", {{"io_slots=21010010/none/1", "io_slots=21010011/none/0"}}},
           {"io_slots+=21010011//1",
            {{"io_slots=21010010/none/1", "\"io_slots=21010010/none/1,21010011/none/1\""}}},
           {"io_slots-=21010010", {{"io_slots=21010010/none/1", "io_slots=none"}}},
           {"virtual_eth_adapters+=5/1/20/30/0/1/VSW2",
            {{"virtual_eth_adapters=2/0/10//0/0/ETHERNET0//all/none",
              "\"virtual_eth_adapters=2/0/10//0/0/ETHERNET0//all/none,"
              "5/1/20/30/0/1/VSW2//all/none\""}}},
           {"virtual_eth_adapters-=2",
            {{"virtual_eth_adapters=2/0/10//0/0/ETHERNET0//all/none",
              "virtual_eth_adapters=none"}}},
           {"virtual_scsi_adapters+=4/client/1//12/1",
            {{"virtual_scsi_adapters=3/client/1/vios1/11/0",
              "\"virtual_scsi_adapters=3/client/1/vios1/11/0,4/client/1/vios1/12/1\""}}},
           {"virtual_scsi_adapters-=3/client/1/vios1/11/0",
            {{"virtual_scsi_adapters=3/client/1/vios1/11/0", "virtual_scsi_adapters=none"}}},
           {"virtual_scsi_adapters-=3",
            {{"virtual_scsi_adapters=3/client/1/vios1/11/0", "virtual_scsi_adapters=none"}}},
           // A Fibre Channel client without WWPNs gets a pair from the hypervisor.
           {"virtual_fc_adapters+=6/client//vios1/22//1",
            {{"virtual_fc_adapters=none",
              "\"virtual_fc_adapters=\"\"6/client/1/vios1/22/c050760002000600,"
              "c050760002000601/1\"\"\""}}},
       }) {
    const FreshConsole console;
    // Taken before the change so that any side effect on other partitions' profiles or on current
    // resources shows as a difference.
    const std::string others =
        console.Out("lssyscfg -r prof -m sys1 --filter lpar_names=vios1,db") +
        console.Out("lshwres -r mem -m sys1 --level lpar") +
        console.Out("lshwres -r proc -m sys1 --level lpar");
    // app's other profile, small, must stay as it was when normal changes.
    const std::string small =
        console.Out("lssyscfg -r prof -m sys1 --filter \"lpar_names=app,profile_names=small\"");
    const std::string before = console.Out(kAppNormal);
    const std::string line =
        std::string("chsyscfg -r prof -m sys1 -i \"name=normal,lpar_name=app,") + c.data + "\"";
    EXPECT_EQ(console.Out(line), "") << line;
    EXPECT_EQ(console.Out(kAppNormal), Replaced(before, c.edits)) << line;
    EXPECT_EQ(
        console.Out("lssyscfg -r prof -m sys1 --filter \"lpar_names=app,profile_names=small\""),
        small)
        << line;
    EXPECT_EQ(console.Out("lssyscfg -r prof -m sys1 --filter lpar_names=vios1,db") +
                  console.Out("lshwres -r mem -m sys1 --level lpar") +
                  console.Out("lshwres -r proc -m sys1 --level lpar"),
              others)
        << line;
  }
}

// db starts with dedicated processors. Switching it to shared keeps desired_procs 2 and gives
// sharing_mode uncap and uncap_weight 128. Switching back to ded sets sharing_mode to
// share_idle_procs.
TEST(ProfileChangeTest, ChangesTheProcessorModeWithItsDefaults) {
  const FreshConsole console;
  EXPECT_EQ(console.Out("chsyscfg -r prof -m sys1 -i \"name=normal,lpar_id=3,proc_mode=shared,"
                        "min_proc_units=0.5,desired_proc_units=1.5,max_proc_units=3.0\""),
            "");
  EXPECT_EQ(console.Out("lssyscfg -r prof -m sys1 --filter lpar_names=db -F proc_mode,"
                        "min_proc_units,desired_proc_units,max_proc_units,desired_procs,"
                        "sharing_mode,uncap_weight"),
            "shared,0.5,1.5,3.0,2,uncap,128\n");
  EXPECT_EQ(console.Out("chsyscfg -r prof -m sys1 -i \"name=normal,lpar_name=db,proc_mode=ded\""),
            "");
  EXPECT_EQ(console.Out("lssyscfg -r prof -m sys1 --filter lpar_names=db -F proc_mode,"
                        "desired_procs,sharing_mode"),
            "ded,2,share_idle_procs\n");
}

// DlparConsoleTest provides the shared world and its Everything, Run and Out helpers, so every
// refusal below is compared against one snapshot.
class ProfileRefusalTest : public DlparConsoleTest {};

TEST_F(ProfileRefusalTest, InconsistentChangesChangeNothing) {
  struct Case {
    const char* data;
    const char* out;
  };
  // app's normal profile starts at memory 1024/4096/8192, procs 1/2/4 and units 0.2/1.0/2.0.
  // min_mem 8192 therefore exceeds desired 4096, and desired_procs 5 exceeds max 4.
  const std::string before = Everything();
  for (const Case& c : {
           // 4.5 units over 4 virtual processors is more than one unit each, while 0.05 units for
           // 1 processor is below the 0.10 each needs. The mixed cases show that no valid part is
           // kept when another part fails.
           Case{"name=normal,lpar_name=app,min_mem=8192",
                "HSCL0593 The memory values are not valid: the minimum (8192) must not be "
                "greater than the desired (4096), nor the desired greater than the maximum "
                "(8192).\n"},
           Case{"name=normal,lpar_name=app,desired_procs=5",
                "HSCL0593 The processor values are not valid: the minimum (1) must not be greater "
                "than the desired (5), nor the desired greater than the maximum (4).\n"},
           Case{"name=normal,lpar_name=app,desired_proc_units=2.5",
                "HSCL0593 The processing unit values are not valid: the minimum (0.2) must not "
                "be greater than the desired (2.5), nor the desired greater than the maximum "
                "(2.0).\n"},
           Case{"name=normal,lpar_name=app,max_proc_units=4.5,max_procs=4",
                "HSCL0595 4.5 processing units cannot be spread over only 4 virtual "
                "processors.\n"},
           Case{"name=normal,lpar_name=app,min_proc_units=0.05",
                "HSCL0595 0.05 processing units are too few for 1 virtual processors; each needs "
                "at least 0.10.\n"},
           Case{"name=normal,lpar_name=app,uncap_weight=256",
                "HSCL3410 The value 256 is not valid for the attribute uncap_weight.\n"},
           Case{"name=normal,lpar_name=app,sharing_mode=keep_idle_procs",
                "HSCL3410 The value keep_idle_procs is not valid for the attribute "
                "sharing_mode.\n"},
           Case{"name=normal,lpar_name=db,desired_proc_units=1.0",
                "HSCL0596 The attribute desired_proc_units is only valid for partitions that use "
                "shared processors.\n"},
           Case{"name=normal,lpar_name=app,affinity_group_id=0",
                "HSCL3410 The value 0 is not valid for the attribute affinity_group_id.\n"},
           Case{"name=normal,lpar_name=app,affinity_group_id=256",
                "HSCL3410 The value 256 is not valid for the attribute affinity_group_id.\n"},
           Case{"name=normal,lpar_name=app,desired_io_entitled_mem=lots",
                "HSCL3410 The value lots is not valid for the attribute "
                "desired_io_entitled_mem.\n"},
           // The change is checked whole: each value in order on its own, but not together;
           // the valid settings beside it are not kept either.
           Case{"name=normal,lpar_name=app,boot_mode=sms,affinity_group_id=3,min_mem=2048,"
                "desired_mem=16384,max_mem=12288",
                "HSCL0593 The memory values are not valid: the minimum (2048) must not be "
                "greater than the desired (16384), nor the desired greater than the maximum "
                "(12288).\n"},
           Case{"name=normal,lpar_name=app,max_procs=3,min_procs=4",
                "HSCL0593 The processor values are not valid: the minimum (4) must not be greater "
                "than the desired (2), nor the desired greater than the maximum (3).\n"},
           Case{"name=normal,lpar_name=app,desired_proc_units=1.5,desired_procs=1",
                "HSCL0595 1.5 processing units cannot be spread over only 1 virtual "
                "processors.\n"},
           // A slot is checked against the maximum the same change sets.
           Case{"name=normal,lpar_name=app,max_virtual_slots=4,virtual_eth_adapters+=4/0/1//0/0",
                "HSCL058B The virtual slot number 4 is not valid. It must be less than the "
                "maximum number of virtual slots, 4.\n"},
           Case{"name=normal,lpar_name=app,boot_mode=fast",
                "HSCL3410 The value fast is not valid for the attribute boot_mode.\n"},
           Case{"name=normal,lpar_name=app,max_virtual_slots=3",
                "HSCL058B The virtual slot number 3 is not valid. It must be less than the "
                "maximum number of virtual slots, 3.\n"},
           Case{"name=normal,lpar_name=app,virtual_eth_adapters+=3/0/1//0/0",
                "HSCL058A The virtual slot 3 is assigned to more than one virtual adapter.\n"},
           Case{"name=normal,lpar_name=app,virtual_eth_adapters+=25/0/1//0/0",
                "HSCL058B The virtual slot number 25 is not valid. It must be less than the "
                "maximum number of virtual slots, 20.\n"},
           Case{"name=normal,lpar_name=app,virtual_eth_adapters-=9",
                "HSCL058D The profile normal of partition app has no virtual Ethernet adapter in "
                "virtual slot 9.\n"},
           Case{"name=normal,lpar_name=app,virtual_eth_adapters+=5/0/1//0/0/NOSW",
                "HSCL3E03 The virtual switch NOSW was not found on managed system sys1.\n"},
           // Fields in the order our client writes them: the seventh is read as the switch.
           Case{"name=normal,lpar_name=app,virtual_eth_adapters+=5/0/100//0/0/0",
                "HSCL3E03 The virtual switch 0 was not found on managed system sys1.\n"},
           Case{"name=normal,lpar_name=app,virtual_eth_adapters+=5/1/20/30,40/0/1",
                "HSCL3408 The format of the configuration data is invalid.\n"},
           Case{"name=normal,lpar_name=app,virtual_scsi_adapters+=4/client/9//12/1",
                "HSCL8012 The partition with ID 9 was not found.\n"},
           Case{"name=normal,lpar_name=app,virtual_fc_adapters+=6/client/1//22/c05076,x/1",
                "HSCL3408 The format of the configuration data is invalid.\n"},
           Case{"name=normal,lpar_name=app,io_slots+=21010012//1",
                "HSCL059A The I/O slot 21010012 is assigned to partition vios1.\n"},
           Case{"name=normal,lpar_name=app,io_slots+=2101FFFF//1",
                "HSCL0599 The I/O slot 2101FFFF was not found on managed system sys1.\n"},
           Case{"name=normal,lpar_name=app,io_slots+=21010010//1",
                "HSCL3410 The value 21010010 is not valid for the attribute io_slots.\n"},
           Case{"name=normal,lpar_name=app,io_slots-=21010011",
                "HSCL058D The profile normal of partition app has no I/O slot 21010011.\n"},
           Case{"name=normal,lpar_name=app,io_slots=21010011//1,io_slots+=21010010//1",
                "HSCL3409 The attribute io_slots was specified more than once.\n"},
           Case{"name=normal,lpar_name=app,load_source_slot=21010010",
                "HSCL0596 The attribute load_source_slot is only valid for IBM i partitions.\n"},
           Case{"name=default,lpar_name=vios1,desired_num_huge_pages=1",
                "HSCL0596 The attribute desired_num_huge_pages is only valid for partitions that "
                "are not Virtual I/O Servers.\n"},
           Case{"name=normal,lpar_name=app,lpar_avail_priority=5",
                "An invalid attribute was entered.  The invalid attribute is "
                "lpar_avail_priority.  Please correct your entry and retry the command.\n"},
           Case{"name=normal,lpar_name=app,boot_mode+=sms",
                "An invalid attribute was entered.  The invalid attribute is boot_mode+.  Please "
                "correct your entry and retry the command.\n"},
           Case{"name=nosuch,lpar_name=app,boot_mode=sms",
                "HSCL8012 The profile named nosuch of partition app was not found.\n"},
           Case{"name=normal,lpar_name=nosuch,boot_mode=sms",
                "HSCL8012 The partition named nosuch was not found.\n"},
       }) {
    // The data is quoted whole so that commas and slashes reach the console as one -i argument.
    const std::string line = std::string("chsyscfg -r prof -m sys1 -i \"") + c.data + "\"";
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.out, c.out) << line;
    EXPECT_EQ(outcome.status, 1) << line;
  }
  // One comparison after all cases: any refusal that left a partial change would show here.
  EXPECT_EQ(Everything(), before);
}

// A console has no command that validates a profile; -o apply makes a partition take one.
TEST_F(ProfileRefusalTest, NoValidationAndProfilesApplyToTheirPartition) {
  // apply sets curr_profile to small; with --id 2 and no -n, app takes normal again.
  EXPECT_EQ(Out("chsyscfg -r lpar -m sys1 -o apply -p app -n small"), "");
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 --filter lpar_names=app -F curr_profile"), "small\n");
  EXPECT_EQ(Out("chsyscfg -r lpar -m sys1 -o apply --id 2"), "");
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 --filter lpar_names=app -F curr_profile"), "normal\n");

  const std::string before = Everything();
  // Refusals of apply for a missing profile or partition are console messages with status 1.
  for (const auto& [line, out] : {
           std::pair{"chsyscfg -r lpar -m sys1 -o apply -p app -n nosuch",
                     "HSCL8012 The profile named nosuch of partition app was not found.\n"},
           std::pair{"chsyscfg -r lpar -m sys1 -o apply -p nosuch -n normal",
                     "HSCL8012 The partition named nosuch was not found.\n"},
       }) {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 1) << line;
    EXPECT_EQ(outcome.out, out) << line;
  }
  // validate, apply on -r prof, apply without a partition, and apply with -i are rejected by the
  // argument parser with chsyscfg usage.
  for (const char* line : {"chsyscfg -r prof -m sys1 -i \"name=normal,lpar_name=app\" -o validate",
                           "chsyscfg -r prof -m sys1 -o apply -p app -n normal",
                           "chsyscfg -r lpar -m sys1 -o apply -n normal",
                           "chsyscfg -r lpar -m sys1 -o apply -p app -i \"name=app\""}) {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 1) << line;
    EXPECT_NE(outcome.err.find("\nUsage: chsyscfg"), std::string::npos) << line << outcome.err;
  }
  EXPECT_EQ(Everything(), before);
}

}  // namespace
}  // namespace vantrel::hmcsim

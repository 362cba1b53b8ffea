// Profiles of existing partitions: created from configuration data (mksyscfg -r prof -i),
// saved from what a partition holds (-o save) and deleted (rmsyscfg -r prof), each read back
// with lssyscfg; the refusals change nothing.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "hmcsim/commands/dlpar/dlpar_test_world.h"

namespace vantrel::hmcsim {
namespace {

using testing::DlparConsoleTest;

// The fixture adds two lssyscfg helpers to DlparConsoleTest: Profile gives one profile's full
// listing line, and ProfileNames gives a partition's profile names one per line.
class ProfileCommandsTest : public DlparConsoleTest {
 protected:
  [[nodiscard]] std::string Profile(const std::string& partition,
                                    const std::string& profile) const {
    // The filter is quoted because it holds a comma between its two parts.
    return Out("lssyscfg -r prof -m sys1 --filter \"lpar_names=" + partition +
               ",profile_names=" + profile + "\"");
  }
  [[nodiscard]] std::string ProfileNames(const std::string& partition) const {
    return Out("lssyscfg -r prof -m sys1 --filter lpar_names=" + partition + " -F name");
  }
};

// Memory and processor counts, which a new profile must give.
constexpr const char* kCounts =
    "min_mem=1024,desired_mem=2048,max_mem=4096,min_procs=1,desired_procs=1,max_procs=2";

// The resources held before the command are captured so the end of the test can show that creating
// profiles does not change them.
TEST_F(ProfileCommandsTest, CreatesAProfileAsTheDataDescribesIt) {
  const std::string held =
      Out("lshwres -r mem -m sys1 --level lpar") + Out("lshwres -r proc -m sys1 --level lpar");
  // Creates profile web for app from data that gives shared processors, one Ethernet adapter on
  // VSW2, a SCSI client whose partner is named vios1, and a physical slot.
  EXPECT_EQ(Out("mksyscfg -r prof -m sys1 -i \"name=web,lpar_name=app,min_mem=1024,"
                "desired_mem=2048,max_mem=4096,proc_mode=shared,min_procs=1,desired_procs=2,"
                "max_procs=2,min_proc_units=0.2,desired_proc_units=0.5,max_proc_units=1.0,"
                "sharing_mode=uncap,uncap_weight=64,max_virtual_slots=30,boot_mode=sms,"
                "auto_start=1,conn_monitoring=1,virtual_eth_adapters=5/0/7//0/1/VSW2,"
                "virtual_scsi_adapters=6/client//vios1/12/1,io_slots=21010011//1\""),
            "");
  // The listing shows what the console completes. lpar_id is 2. The SCSI partner ID is filled in
  // from the name vios1, so 6/client//vios1/12/1 reads 6/client/1/vios1/12/1. The pool is
  // DefaultPool, the Ethernet adapter gains //all/none, the slot's empty middle field reads none,
  // and serial server adapters sit in slots 0 and 1.
  EXPECT_EQ(Profile("app", "web"),
            "name=web,lpar_name=app,lpar_id=2,lpar_env=aixlinux,all_resources=0,min_mem=1024,"
            "desired_mem=2048,max_mem=4096,min_num_huge_pages=0,desired_num_huge_pages=0,"
            "max_num_huge_pages=0,mem_mode=ded,mem_expansion=0.0,hpt_ratio=1:128,"
            "proc_mode=shared,min_proc_units=0.2,desired_proc_units=0.5,max_proc_units=1.0,"
            "min_procs=1,desired_procs=2,max_procs=2,sharing_mode=uncap,uncap_weight=64,"
            "shared_proc_pool_id=0,shared_proc_pool_name=DefaultPool,affinity_group_id=none,"
            "io_slots=21010011/none/1,lpar_io_pool_ids=none,max_virtual_slots=30,"
            "\"virtual_serial_adapters=0/server/1/any//any/1,1/server/1/any//any/1\","
            "virtual_scsi_adapters=6/client/1/vios1/12/1,"
            "virtual_eth_adapters=5/0/7//0/1/VSW2//all/none,virtual_eth_vsi_profiles=none,"
            "virtual_fc_adapters=none,vtpm_adapters=none,hca_adapters=none,boot_mode=sms,"
            "conn_monitoring=1,auto_start=1,power_ctrl_lpar_ids=none,work_group_id=none,"
            "redundant_err_path_reporting=0,bsr_arrays=0,lpar_proc_compat_mode=default,"
            "electronic_err_reporting=null,sriov_eth_logical_ports=none,"
            "sriov_roce_logical_ports=none,vnic_adapters=none\n");
  // The new profile is listed after the partition's existing normal and small.
  EXPECT_EQ(ProfileNames("app"), "normal\nsmall\nweb\n");

  // What the data leaves out: dedicated processors, the serial adapters, the virtual slots
  // of the partition's kind.
  EXPECT_EQ(Out(std::string("mksyscfg -r prof -m sys1 -i \"name=spare,lpar_id=3,") + kCounts +
                ",affinity_group_id=7,desired_io_entitled_mem=64\""),
            "");
  // Names the partition by name instead. Both creations give only the memory and processor counts.
  EXPECT_EQ(Out(std::string("mksyscfg -r prof -m sys1 -i \"name=spare,lpar_name=vios1,") + kCounts +
                "\""),
            "");
  // The defaults differ by partition: max_virtual_slots is 200 for vios1 and 10 for db. Both get
  // dedicated processors with share_idle_procs and the two serial server adapters. Attributes that
  // were not given read none or null.
  EXPECT_EQ(Out("lssyscfg -r prof -m sys1 --filter \"profile_names=spare\" -F lpar_name,"
                "proc_mode,sharing_mode,max_virtual_slots,virtual_serial_adapters,"
                "affinity_group_id,desired_io_entitled_mem"),
            "vios1,ded,share_idle_procs,200,\"0/server/1/any//any/1,1/server/1/any//any/1\","
            "none,null\n"
            "db,ded,share_idle_procs,10,\"0/server/1/any//any/1,1/server/1/any//any/1\",7,64\n");
  // A new profile is for a later start; what the partitions hold now stays.
  EXPECT_EQ(
      Out("lshwres -r mem -m sys1 --level lpar") + Out("lshwres -r proc -m sys1 --level lpar"),
      held);
}

// After a dynamic add of 1024 MB, saving the running partition into normal makes desired_mem 5120,
// which is the 4096 MB that app holds (as the next test shows) plus 1024.
TEST_F(ProfileCommandsTest, SavesProfiles) {
  // The save in the form our client writes, after a dynamic change.
  EXPECT_EQ(Out("chhwres -r mem -m sys1 -o a -p app -q 1024"), "");
  EXPECT_EQ(Out("mksyscfg -r prof -m sys1 -o save -n normal -p app --force"), "");
  EXPECT_EQ(Out("lssyscfg -r prof -m sys1 --filter \"lpar_names=app,profile_names=normal\" "
                "-F desired_mem"),
            "5120\n");
}

// The default profile can be removed only after another profile becomes the default, so other is
// created, made the default, and normal is then removed by partition ID 2.
TEST_F(ProfileCommandsTest, DeletesAnyProfileButTheDefault) {
  EXPECT_EQ(Out("rmsyscfg -r prof -m sys1 -n small -p app"), "");
  EXPECT_EQ(ProfileNames("app"), "normal\n");
  // The default goes once another profile is the default; the running partition keeps what it
  // holds and still names the profile it was started with.
  EXPECT_EQ(
      Out("mksyscfg -r prof -m sys1 -i \"name=other,lpar_name=app," + std::string(kCounts) + "\""),
      "");
  EXPECT_EQ(Out("chsyscfg -r lpar -m sys1 -i \"name=app,default_profile=other\""), "");
  EXPECT_EQ(Out("rmsyscfg -r prof -m sys1 -n normal --id 2"), "");
  EXPECT_EQ(ProfileNames("app"), "other\n");
  // Removing the profile leaves the running partition naming normal as its current profile and
  // holding its 4096 MB.
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 --filter lpar_names=app -F state,curr_profile"),
            "Running,normal\n");
  EXPECT_EQ(Held("mem", "app", "curr_mem"), "4096");
}

TEST_F(ProfileCommandsTest, RefusalsChangeNothing) {
  // Each case pairs a command line with its exact standard output.
  struct Case {
    std::string line;
    std::string out;
  };
  const std::string create = "mksyscfg -r prof -m sys1 -i ";
  // A snapshot of the whole console state, compared at the end so that no refusal can change
  // anything unnoticed.
  const std::string before = Everything();
  for (const Case& c : {
           // The creation cases, in list order: a duplicate name, a 32-character name (one over
           // the limit), unknown partitions by name and by ID, missing counts, missing
           // shared-processor attributes, a missing name, partition-level attributes, an IBM
           // i-only attribute, a malformed adapter, a slot owned by vios1, and a bare comma that
           // breaks the configuration data. The removal cases follow: the default profile, and
           // unknown profile, partition and system. Each ends with status 1.
           Case{create + "\"name=normal,lpar_name=app," + kCounts + "\"",
                "HSCL05F0 Partition app already has a profile named normal.\n"},
           Case{create + "\"name=abcdefghijabcdefghijabcdefghij12,lpar_name=app," + kCounts + "\"",
                "HSCL059F The profile name abcdefghijabcdefghijabcdefghij12 cannot be longer "
                "than 31 characters.\n"},
           Case{create + "\"name=p1,lpar_name=nosuch," + kCounts + "\"",
                "HSCL8012 The partition named nosuch was not found.\n"},
           Case{create + "\"name=p1,lpar_id=9," + kCounts + "\"",
                "HSCL8012 The partition with ID 9 was not found.\n"},
           // Names and a start-up flag alone are not a profile.
           Case{create + "\"name=p1,lpar_name=app,auto_start=1\"",
                "HSCL3411 Attributes required for this operation are missing.  The missing "
                "attributes are min_mem,desired_mem,max_mem,min_procs,desired_procs,max_procs\n"},
           Case{create + "\"name=p1,lpar_name=app,proc_mode=shared," + kCounts + "\"",
                "HSCL3411 Attributes required for this operation are missing.  The missing "
                "attributes are min_proc_units,desired_proc_units,max_proc_units,"
                "sharing_mode\n"},
           Case{create + "\"lpar_name=app," + kCounts + "\"",
                "HSCL3411 Attributes required for this operation are missing.  The missing "
                "attributes are name\n"},
           // A partition's own settings are not a profile's.
           Case{create + "\"name=p1,lpar_name=app,lpar_env=aixlinux," + kCounts + "\"",
                "An invalid attribute was entered.  The invalid attribute is lpar_env.  Please "
                "correct your entry and retry the command.\n"},
           Case{create + "\"name=p1,lpar_name=vios1,msp=1," + kCounts + "\"",
                "An invalid attribute was entered.  The invalid attribute is msp.  Please "
                "correct your entry and retry the command.\n"},
           Case{create + "\"name=p1,lpar_name=app,console_slot=hmc," + kCounts + "\"",
                "HSCL0596 The attribute console_slot is only valid for IBM i partitions.\n"},
           Case{
               create + "\"name=p1,lpar_name=app,virtual_eth_adapters=5/x/1//0/0," + kCounts + "\"",
               "HSCL3410 The value 5/x/1//0/0 is not valid for the attribute "
               "virtual_eth_adapters.\n"},
           Case{create + "\"name=p1,lpar_name=app,io_slots=21010012//1," + kCounts + "\"",
                "HSCL059A The I/O slot 21010012 is assigned to partition vios1.\n"},
           // Two adapters outside the shell's quotes reach the console with a bare comma.
           Case{create + "\"name=p1,lpar_name=app," + kCounts +
                    ",virtual_eth_adapters=\"5/0/1//0/1,6/0/1//0/1\"\"",
                "HSCL3408 The format of the configuration data is invalid.\n"},
           Case{"rmsyscfg -r prof -m sys1 -n normal -p app",
                "HSCL05F1 The profile normal is the default profile of partition app and cannot "
                "be removed. Make another profile the default profile first.\n"},
           Case{"rmsyscfg -r prof -m sys1 -n nosuch -p app",
                "HSCL8012 The profile named nosuch of partition app was not found.\n"},
           Case{"rmsyscfg -r prof -m sys1 -n small --id 9",
                "HSCL8012 The partition with ID 9 was not found.\n"},
           Case{"rmsyscfg -r prof -m sys9 -n small -p app",
                "HSCL8012 The managed system sys9 was not found.\n"},
       }) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.out, c.out) << c.line;
    EXPECT_EQ(outcome.status, 1) << c.line;
  }
  // Malformed command lines: the copy and move operations, and removals missing the partition or
  // the profile. These print nothing on standard output, exit with status 1, and put a usage text
  // on standard error.
  for (const char* line :
       {// A console has no copy operation: a copy is a read and a new profile.
        "mksyscfg -r prof -m sys1 -o copy -p app -n normal",
        "mksyscfg -r prof -m sys1 -o copy -p app -n normal --np x",
        "mksyscfg -r prof -m sys1 -o move -p app -n normal", "rmsyscfg -r prof -m sys1 -n small",
        "rmsyscfg -r prof -m sys1 -p app"}) {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 1) << line;
    EXPECT_EQ(outcome.out, "") << line;
    EXPECT_NE(outcome.err.find("\nUsage: "), std::string::npos) << line << outcome.err;
  }
  // Neither the refusals nor the usage errors changed any state.
  EXPECT_EQ(Everything(), before);
}

}  // namespace
}  // namespace vantrel::hmcsim

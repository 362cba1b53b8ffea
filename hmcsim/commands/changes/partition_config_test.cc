// chsyscfg -r lpar|prof, rmsyscfg -r lpar and rmvterm: a partition's own settings and name,
// a profile's memory, deleting a partition, closing its terminal.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

using testing::kStatesStay;
using testing::LifecycleConsole;
using testing::PartitionsConsoleTest;

// Tests run against PartitionsConsoleTest's world. Its Out helper expects success and returns the
// output, while Run returns the whole outcome for refusals.
class PartitionConfigTest : public PartitionsConsoleTest {
 protected:
  // Everything a refused change could have touched.
  [[nodiscard]] std::string Everything() const {
    // Joins the partitions, profiles, system record, I/O slots, virtual SCSI and Fibre Channel
    // adapters and each partition's memory. A refusal that altered any of them would make a
    // before/after comparison differ.
    return Out("lssyscfg -r lpar -m sys1") + Out("lssyscfg -r prof -m sys1") +
           Out("lssyscfg -r sys -m sys1") + Out("lshwres -r io -m sys1 --rsubtype slot") +
           Out("lshwres -r virtualio --rsubtype scsi -m sys1") +
           Out("lshwres -r virtualio --rsubtype fc -m sys1") +
           Out("lshwres -r mem -m sys1 --level lpar");
  }
};

// db 01 is ID 2 and vios1 is ID 1, the service partition. Both renames must reach every stored
// copy of the name, including the adapters that name the partition as their partner.
TEST_F(PartitionConfigTest, ARenamedPartitionIsFollowedByEverythingThatNamesIt) {
  // The name is quoted inside the data because of its space; the second rename selects by lpar_id
  // alone, so both selector forms are used.
  EXPECT_EQ(Out("chsyscfg -r lpar -m sys1 -i \"name=db 01,new_name=db-02\""), "");
  EXPECT_EQ(Out("chsyscfg -r lpar -m sys1 -i lpar_id=1,new_name=vios-a"), "");
  // The listing keeps ID order; IDs 3 and 4 keep their names.
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 -F name,lpar_id"),
            "vios-a,1\ndb-02,2\na\\b$c`d e,3\nibmi,4\n");
  // The service partition is ID 1, so its stored name follows the rename to vios-a.
  EXPECT_EQ(Out("lssyscfg -r sys -m sys1 -F service_lpar_id,service_lpar_name"), "1,vios-a\n");
  // Slot 21010010 is assigned to ID 2 and now prints db-02; 21010013 has no owner and prints null.
  EXPECT_EQ(Out("lshwres -r io -m sys1 --rsubtype slot -F drc_index,lpar_name"),
            "21010010,db-02\n21010013,null\n");
  // Remote names follow on both sides: vios-a's slot 11 now names db-02 and db-02's slot 3 names
  // vios-a. Slot 12 has no remote name, which stays empty.
  EXPECT_EQ(Out("lshwres -r virtualio --rsubtype scsi -m sys1 -F lpar_name,slot_num,"
                "remote_lpar_name"),
            "vios-a,11,db-02\nvios-a,12,\ndb-02,3,vios-a\n");
  // Fibre Channel adapters are checked in the profiles, not only in the current adapters, because
  // the rename also reaches each profile's adapter lists.
  const std::string profiles = Out("lssyscfg -r prof -m sys1 -F lpar_name,virtual_fc_adapters");
  EXPECT_NE(profiles.find("vios-a,21/server/2/db-02/4//0"), std::string::npos) << profiles;
  EXPECT_NE(profiles.find("4/client/1/vios-a/21/"), std::string::npos) << profiles;
  // The old name is gone.
  EXPECT_TRUE(
      Run("lssyscfg -r lpar -m sys1 --filter \"lpar_names=db 01\"").out.starts_with("HSCL8012"));
}

// auto_start, keylock and default_profile are not fixed at activation, so db 01 can change them
// while it runs.
TEST_F(PartitionConfigTest, ChangesThePartitionsOwnSettings) {
  EXPECT_EQ(Out("chsyscfg -r lpar -m sys1 -i \"name=db 01,auto_start=1,keylock=manual,"
                "default_profile=db small\""),
            "");
  // keylock is read back under the field name lpar_keylock; state stays Running, so the change did
  // not stop the partition.
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 --filter lpar_ids=2 -F auto_start,lpar_keylock,"
                "default_profile,state"),
            "1,manual,db small,Running\n");
  // Selecting by ID alone with just auto_start changes that one setting back to 0.
  EXPECT_EQ(Out("chsyscfg -r lpar -m sys1 -i lpar_id=2,auto_start=0"), "");
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 --filter lpar_ids=2 -F auto_start"), "0\n");
}

// These settings are not on the fixed-while-active list, so running partitions accept them.
TEST_F(PartitionConfigTest, ChangesTheSettingsMksyscfgTakesWhileThePartitionRuns) {
  // The description holds a comma, so it is wrapped in escaped double quotes inside the -i data
  // and reaches the console as one attribute.
  EXPECT_EQ(Out("chsyscfg -r lpar -m sys1 -i \"name=db 01,lpar_avail_priority=200,time_ref=1,"
                "allow_perf_collection=1,\\\"description=db, primary\\\",migration_disabled=1\""),
            "");
  // msp is set on ID 1, a Virtual I/O Server, since other kinds refuse it; a priority of 0 is
  // accepted, while 256 is refused further down.
  EXPECT_EQ(Out("chsyscfg -r lpar -m sys1 -i lpar_id=1,msp=1,lpar_avail_priority=0"), "");
  // Settings never set print null, such as msp on db 01 and migration_disabled and description on
  // vios1; the description keeps its comma and is quoted in the output.
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 -F name,state,lpar_avail_priority,time_ref,"
                "allow_perf_collection,msp,migration_disabled,description --filter lpar_ids=1,2"),
            "vios1,Running,0,0,0,1,null,null\n"
            "db 01,Running,200,1,1,null,1,\"db, primary\"\n");
  // The settings printed only once set take their places in the console's order; a change
  // keeps the place.
  EXPECT_TRUE(Out("lssyscfg -r lpar -m sys1 --filter lpar_ids=2")
                  .ends_with(",vtpm_enabled=0,migration_disabled=1,\"description=db, primary\"\n"));
  // An empty description and migration_disabled=0 are stored values rather than removals, so both
  // are still printed at the end of the record.
  EXPECT_EQ(Out("chsyscfg -r lpar -m sys1 -i \"name=db 01,description=,migration_disabled=0\""),
            "");
  EXPECT_TRUE(Out("lssyscfg -r lpar -m sys1 --filter lpar_ids=2")
                  .ends_with(",vtpm_enabled=0,migration_disabled=0,description=\n"));
}

// ID 3 takes every setting fixed at activation in one change. The running partitions then refuse
// each of them, and the snapshot shows that none of the refusals changed anything.
TEST_F(PartitionConfigTest, SettingsFixedAtActivationChangeOnlyWhileNotActivated) {
  // a\b$c`d e (ID 3) is not activated.
  EXPECT_EQ(
      Out("chsyscfg -r lpar -m sys1 -i \"lpar_id=3,suspend_capable=1,"
          "simplified_remote_restart_capable=1,vtpm_enabled=1,vtpm_version=2.0,"
          "vtpm_encryption=Power10v1,secure_boot=2,kvm_capable=1,hardware_mem_encryption=1\""),
      "");
  // Each value reads back as given, including the version text 2.0 and secure_boot 2.
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 --filter lpar_ids=3 -F suspend_capable,"
                "simplified_remote_restart_capable,vtpm_enabled,vtpm_version,vtpm_encryption,"
                "secure_boot,kvm_capable,hardware_mem_encryption"),
            "1,1,1,2.0,Power10v1,2,1,1\n");
  // The full record prints these in its own fixed order, not the data's: hardware_mem_encryption
  // comes before secure_boot here.
  EXPECT_TRUE(Out("lssyscfg -r lpar -m sys1 --filter lpar_ids=3")
                  .ends_with(",vtpm_enabled=1,vtpm_version=2.0,vtpm_encryption=Power10v1,"
                             "hardware_mem_encryption=1,secure_boot=2,kvm_capable=1\n"));

  // db 01 and vios1 run, ibmi is in Open Firmware: not one of these changes, not even with a
  // setting that may change.
  const std::string before = Everything();
  // Every entry names at least one fixed setting. The last two mix it with settings allowed while
  // running (priority, auto_start, msp), and the whole change is still refused.
  for (const char* data :
       {"name=db 01,suspend_capable=0", "name=db 01,vtpm_enabled=1", "name=db 01,vtpm_version=1.2",
        "name=db 01,vtpm_encryption=Power10v1", "name=db 01,secure_boot=0",
        "name=db 01,kvm_capable=0", "name=db 01,hardware_mem_encryption=1",
        "name=ibmi,os400_restricted_io_mode=1",
        "name=db 01,lpar_avail_priority=5,secure_boot=1,auto_start=1",
        "name=vios1,msp=1,vtpm_enabled=0"}) {
    // The data is wrapped in quotes so that db 01's space stays inside one -i argument.
    const std::string line = std::string("chsyscfg -r lpar -m sys1 -i \"") + data + "\"";
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.out,
              "HSCL05EA The partition must be in the Not Activated state to perform this "
              "operation.\n")
        << line;
    // Refusals print their message on standard output and exit with status 1, the same form every
    // refusal in these tests takes.
    EXPECT_EQ(outcome.status, 1) << line;
  }
  // Simplified remote restart keeps its own refusal.
  const shell::Outcome remote_restart =
      Run("chsyscfg -r lpar -m sys1 -i \"name=db 01,simplified_remote_restart_capable=0\"");
  EXPECT_EQ(remote_restart.status, 1);
  // Only the message code is compared for this refusal.
  EXPECT_TRUE(remote_restart.out.starts_with("HSCLB0D3 ")) << remote_restart.out;
  // Compared once, after every refusal, so any single refusal that changed state would show up
  // here.
  EXPECT_EQ(Everything(), before);
}

// A profile holds what the next activation asks for, so changing its memory must leave db 01's
// current memory as it is.
TEST_F(PartitionConfigTest, ChangesAProfilesMemoryButNotWhatThePartitionHolds) {
  const std::string held =
      Out("lshwres -r mem -m sys1 --level lpar --filter lpar_ids=2 -F curr_mem");
  // All three memory values of db normal change together, with the partition named by lpar_name.
  EXPECT_EQ(Out("chsyscfg -r prof -m sys1 -i \"name=db normal,lpar_name=db 01,min_mem=2048,"
                "desired_mem=8192,max_mem=65536\""),
            "");
  // Only what is given changes; the order is checked against the values kept.
  EXPECT_EQ(Out("chsyscfg -r prof -m sys1 -i \"name=db small,lpar_id=2,max_mem=16384\""), "");
  // db small was selected by lpar_id=2 instead of lpar_name; it kept min 1024 and desired 4096,
  // and only max rose to 16384.
  EXPECT_EQ(Out("lssyscfg -r prof -m sys1 --filter lpar_names=\"db 01\" -F name,min_mem,"
                "desired_mem,max_mem"),
            "db normal,2048,8192,65536\ndb small,1024,4096,16384\n");
  // curr_mem equals the value read before both profile changes.
  EXPECT_EQ(Out("lshwres -r mem -m sys1 --level lpar --filter lpar_ids=2 -F curr_mem"), held);
}

// Each case must print its message on standard output, leave standard error empty and exit 1. The
// final snapshot proves that none of them changed anything, including those with valid parts.
TEST_F(PartitionConfigTest, RefusalsChangeNothing) {
  struct Case {
    const char* line;
    const char* out;
  };
  const std::string before = Everything();
  for (const Case& c : {
           // The long name has 32 characters, one more than the 31 the message allows. For db
           // normal, a minimum of 4096 and a maximum of 32768 are kept, so a desired value of
           // 65536 fails the max check.
           Case{"chsyscfg -r lpar -m sys1 -i \"name=db 01,new_name=vios1\"",
                "HSCL05DE A partition in the managed system already uses the name vios1.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i \"name=db "
                "01,new_name=abcdefghijklmnopqrstuvwxyz012345\"",
                "HSCL059F The partition name abcdefghijklmnopqrstuvwxyz012345 cannot be longer "
                "than 31 characters.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i \"name=db 01,new_name=\"",
                "HSCL3410 The value  is not valid for the attribute new_name.\n"},
           // A valid part changes nothing when another part is refused.
           Case{"chsyscfg -r lpar -m sys1 -i \"name=db 01,new_name=x,keylock=open\"",
                "HSCL3410 The value open is not valid for the attribute keylock.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i \"name=db 01,auto_start=2\"",
                "HSCL3410 The value 2 is not valid for the attribute auto_start.\n"},
           // The values and kinds of partition mksyscfg takes.
           Case{"chsyscfg -r lpar -m sys1 -i \"name=db 01,lpar_avail_priority=256\"",
                "HSCL3410 The value 256 is not valid for the attribute lpar_avail_priority.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i \"lpar_id=3,secure_boot=10\"",
                "HSCL3410 The value 10 is not valid for the attribute secure_boot.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i \"lpar_id=3,vtpm_version=3.0\"",
                "HSCL3410 The value 3.0 is not valid for the attribute vtpm_version.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i \"lpar_id=3,vtpm_encryption=\"",
                "HSCL3410 The value  is not valid for the attribute vtpm_encryption.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i \"lpar_id=3,kvm_capable=yes\"",
                "HSCL3410 The value yes is not valid for the attribute kvm_capable.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i \"name=vios1,msp=2\"",
                "HSCL3410 The value 2 is not valid for the attribute msp.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i \"name=db 01,time_ref=1,msp=1\"",
                "HSCL0596 The attribute msp is only valid for Virtual I/O Server partitions.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i \"lpar_id=3,os400_restricted_io_mode=1\"",
                "HSCL0596 The attribute os400_restricted_io_mode is only valid for IBM i "
                "partitions.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i \"lpar_id=3,lpar_env=vioserver\"",
                "An invalid attribute was entered.  The invalid attribute is lpar_env.  Please "
                "correct your entry and retry the command.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i \"name=db 01,default_profile=nosuch\"",
                "HSCL8012 The profile named nosuch of partition db 01 was not found.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i \"name=db 01,lpar_env=os400\"",
                "An invalid attribute was entered.  The invalid attribute is lpar_env.  Please "
                "correct your entry and retry the command.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i auto_start=1",
                "HSCL3411 Attributes required for this operation are missing.  The missing "
                "attributes are name\n"},
           Case{"chsyscfg -r lpar -m sys1 -i name=nosuch,auto_start=1",
                "HSCL8012 The partition named nosuch was not found.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i name=vios1,lpar_id=2,auto_start=1",
                "HSCL8012 The partition named vios1 with ID 2 was not found.\n"},
           Case{"chsyscfg -r lpar -m sys1 -i 'name=vios1,\"auto_start=1'",
                "HSCL3408 The format of the configuration data is invalid.\n"},
           Case{"chsyscfg -r prof -m sys1 -i \"name=db normal,lpar_name=db 01,desired_mem=65536\"",
                "HSCL0593 The memory values are not valid: the minimum (4096) must not be greater "
                "than the desired (65536), nor the desired greater than the maximum (32768).\n"},
           Case{"chsyscfg -r prof -m sys1 -i \"name=db normal,lpar_name=db 01,lpar_env=os400\"",
                "An invalid attribute was entered.  The invalid attribute is lpar_env.  "
                "Please correct your entry and retry the command.\n"},
           Case{"chsyscfg -r prof -m sys1 -i \"name=nosuch,lpar_name=db 01,desired_mem=8192\"",
                "HSCL8012 The profile named nosuch of partition db 01 was not found.\n"},
           Case{"chsyscfg -r prof -m sys1 -i \"name=db normal,desired_mem=8192\"",
                "HSCL3411 Attributes required for this operation are missing.  The missing "
                "attributes are lpar_name\n"},
           Case{"chsyscfg -r prof -m sys1 -i \"name=db normal,lpar_name=db 01,max_mem=x\"",
                "HSCL3410 The value x is not valid for the attribute max_mem.\n"},
           Case{"chsyscfg -r lpar -m sys9 -i name=vios1,auto_start=1",
                "HSCL8012 The managed system sys9 was not found.\n"},
           // A partition that runs cannot be deleted.
           Case{"rmsyscfg -r lpar -m sys1 -n vios1",
                "HSCL05EA The partition must be in the Not Activated state to perform this "
                "operation.\n"},
           Case{"rmsyscfg -r lpar -m sys1 --id 9",
                "HSCL8012 The partition with ID 9 was not found.\n"},
           Case{"rmvterm -m sys1 -p nosuch",
                "HSCL8012 The partition named nosuch was not found.\n"},
           Case{"rmvterm -m sys9 -p vios1", "HSCL8012 The managed system sys9 was not found.\n"},
       }) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.out, c.out) << c.line;
    // These refusals are console messages, not usage errors, so nothing goes to standard error.
    EXPECT_EQ(outcome.err, "") << c.line;
    EXPECT_EQ(outcome.status, 1) << c.line;
  }
  // Malformed command lines: no -i, a wrong resource type, no -m, no target, both -n and --id, or
  // a missing -p or -m. The argument parser rejects them with usage text and no console message.
  for (const char* line :
       {"chsyscfg -r lpar -m sys1", "chsyscfg -r lpars -m sys1 -i name=x",
        "chsyscfg -r lpar -i name=vios1,auto_start=1", "rmsyscfg -r lpar -m sys1",
        "rmsyscfg -r part -m sys1 -n vios1", "rmsyscfg -r lpar -m sys1 -n vios1 --id 1",
        "rmvterm -m sys1", "rmvterm -p vios1"}) {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 1) << line;
    EXPECT_EQ(outcome.out, "") << line;
    // The usage text follows an earlier line, which is why the search includes the leading
    // newline.
    EXPECT_NE(outcome.err.find("\nUsage: "), std::string::npos) << line << "\n" << outcome.err;
  }
  EXPECT_EQ(Everything(), before);
}

// rmvterm succeeds for a partition named by name or by ID, with the system given in either of its
// forms, whether or not a terminal is open.
TEST_F(PartitionConfigTest, RmvtermAnswersForAnyPartitionWithOrWithoutATerminal) {
  for (const char* line : {"rmvterm -m sys1 -p vios1", "rmvterm -m sys1 --id 3",
                           "rmvterm -m 9009-22A*78C3200 -p \"db 01\""}) {
    EXPECT_EQ(Out(line), "") << line;
  }
}

// In LifecycleConsole's world web is ID 1 and off; removing it drops the partition and its
// profiles and frees what it was assigned.
TEST(PartitionRemovalTest, DeletesAPartitionThatIsOffAndFreesItsSlotAndId) {
  const LifecycleConsole console(kStatesStay);
  EXPECT_EQ(console.Out("rmsyscfg -r lpar -m sys1 -n web"), "");
  EXPECT_EQ(console.Out("lssyscfg -r lpar -m sys1 -F name,lpar_id"), "db,2\nquiet,3\nded,4\n");
  EXPECT_EQ(console.Out("lssyscfg -r prof -m sys1 -F lpar_name"), "db\nquiet\nded\n");
  // The slot web held stays on the system and now prints none as its owner.
  EXPECT_EQ(console.Out("lshwres -r io -m sys1 --rsubtype slot -F drc_index,lpar_id"),
            "21010010,none\n");
  // What it held while off was nothing: the pool stays as it was.
  EXPECT_EQ(console.Pool(), "8192 2.0");
  // Its ID is the lowest free one again.
  EXPECT_EQ(console.Out("mksyscfg -r lpar -m sys1 -i \"name=web2,lpar_env=aixlinux,min_mem=1024,"
                        "desired_mem=2048,max_mem=4096,min_procs=1,desired_procs=1,max_procs=1\""),
            "");
  // web2 gets ID 1, the ID web had.
  EXPECT_EQ(console.Out("lssyscfg -r lpar -m sys1 --filter lpar_names=web2 -F lpar_id"), "1\n");
  // A second removal of web finds nothing; removing off on sys2 is refused with a different code.
  EXPECT_TRUE(console.Run("rmsyscfg -r lpar -m sys1 -n web").out.starts_with("HSCL8012"));
  EXPECT_TRUE(console.Run("rmsyscfg -r lpar -m sys2 -n off").out.starts_with("HSCL0376"));
  // System profile removal is outside what the simulated console covers, so it reports on standard
  // error rather than with a console message.
  EXPECT_EQ(console.Run("rmsyscfg -r sysprof -m sys1 -n normal").err,
            "rmsyscfg -r sysprof: not available on this simulated console\n");
}

// Partitions made on sys1 of the systems world, which cannot suspend partitions.
class NewPartitionSettingsTest : public testing::SystemsConsoleTest {
 protected:
  // Makes a partition of the given kind with minimal memory and one processor, expecting silent
  // success, so that each test starts from partitions of a known kind.
  void Create(const std::string& name, const std::string& lpar_env) {
    EXPECT_EQ(Out("mksyscfg -r lpar -m sys1 -i \"name=" + name + ",lpar_env=" + lpar_env +
                  ",min_mem=1024,desired_mem=2048,max_mem=4096,min_procs=1,desired_procs=1,"
                  "max_procs=1\""),
              "");
  }
};

// os400_restricted_io_mode is accepted for the IBM i partition and msp for the Virtual I/O Server.
// suspend_capable=0 passes on this system, but 1 is refused because the system cannot suspend
// partitions.
TEST_F(NewPartitionSettingsTest, ChangesWhatThePartitionsKindAndTheSystemAllow) {
  Create("i1", "os400");
  Create("v1", "vioserver");
  EXPECT_EQ(Out("chsyscfg -r lpar -m sys1 -i name=i1,os400_restricted_io_mode=1"), "");
  EXPECT_EQ(Out("chsyscfg -r lpar -m sys1 -i name=v1,msp=1,suspend_capable=0"), "");
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 -F name,os400_restricted_io_mode,msp"),
            "i1,1,null\nv1,null,1\n");
  const shell::Outcome suspend = Run("chsyscfg -r lpar -m sys1 -i name=v1,suspend_capable=1");
  EXPECT_EQ(suspend.status, 1);
  EXPECT_EQ(suspend.out,
            "HSCL0597 Managed system sys1 does not support partitions that can be suspended.\n");
  // Both partitions still print 0 after the refused change.
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 -F suspend_capable"), "0\n0\n");
}

}  // namespace
}  // namespace vantrel::hmcsim

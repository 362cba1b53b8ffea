// lssyscfg -r lpar and -r prof: partitions and profiles in the console's layouts, and the
// --filter that selects them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

using testing::PartitionsConsoleTest;

constexpr const char* kVios1 =
    "name=vios1,lpar_id=1,lpar_env=vioserver,state=Running,resource_config=1,"
    "os_version=VIOS 3.1.4.21,logical_serial_num=78C32001,default_profile=default,"
    "curr_profile=default,work_group_id=none,shared_proc_pool_util_auth=0,"
    "allow_perf_collection=0,power_ctrl_lpar_ids=none,lpar_keylock=norm,auto_start=0,"
    "redundant_err_path_reporting=0,rmc_state=active,rmc_ipaddr=10.1.2.31,"
    "rmc_osshutdown_capable=1,dlpar_mem_capable=1,dlpar_proc_capable=1,dlpar_io_capable=1,"
    "time_ref=0,lpar_avail_priority=191,desired_lpar_proc_compat_mode=default,"
    "curr_lpar_proc_compat_mode=POWER9,suspend_capable=0,remote_restart_capable=0,"
    "simplified_remote_restart_capable=0,sync_curr_profile=0,affinity_group_id=none,"
    "vtpm_enabled=0\n";
constexpr const char* kDb01 =
    "name=db 01,lpar_id=2,lpar_env=aixlinux,state=Running,resource_config=1,"
    "os_version=AIX 7.3 7300-02-01-2345,logical_serial_num=78C32002,default_profile=db normal,"
    "curr_profile=db normal,work_group_id=none,shared_proc_pool_util_auth=0,"
    "allow_perf_collection=0,power_ctrl_lpar_ids=none,boot_mode=norm,lpar_keylock=norm,"
    "auto_start=0,redundant_err_path_reporting=0,rmc_state=active,rmc_ipaddr=10.1.2.41,"
    "rmc_osshutdown_capable=1,dlpar_mem_capable=1,dlpar_proc_capable=1,dlpar_io_capable=1,"
    "time_ref=0,lpar_avail_priority=127,desired_lpar_proc_compat_mode=default,"
    "curr_lpar_proc_compat_mode=POWER9,suspend_capable=0,remote_restart_capable=0,"
    "simplified_remote_restart_capable=0,sync_curr_profile=1,affinity_group_id=none,"
    "vtpm_enabled=0\n";
// Never activated and without a profile: no OS, no profile, no RMC.
constexpr const char* kOddName =
    "name=a\\b$c`d e,lpar_id=3,lpar_env=aixlinux,state=Not Activated,resource_config=0,"
    "os_version=Unknown,logical_serial_num=78C32003,default_profile=,curr_profile=,"
    "work_group_id=none,shared_proc_pool_util_auth=0,allow_perf_collection=0,"
    "power_ctrl_lpar_ids=none,boot_mode=norm,lpar_keylock=norm,auto_start=0,"
    "redundant_err_path_reporting=0,rmc_state=inactive,rmc_ipaddr=,"
    "rmc_osshutdown_capable=0,dlpar_mem_capable=0,dlpar_proc_capable=0,dlpar_io_capable=0,"
    "time_ref=0,lpar_avail_priority=127,desired_lpar_proc_compat_mode=default,"
    "curr_lpar_proc_compat_mode=default,suspend_capable=0,remote_restart_capable=0,"
    "simplified_remote_restart_capable=0,sync_curr_profile=0,affinity_group_id=none,"
    "vtpm_enabled=0\n";

// Adapter elements holding a comma are quoted inside the quoted pair, so their quotes
// double; the last element closes with three quotes.
constexpr const char* kDbNormalProfile =
    "name=db normal,lpar_name=db 01,lpar_id=2,lpar_env=aixlinux,all_resources=0,min_mem=4096,"
    "desired_mem=16384,max_mem=32768,min_num_huge_pages=0,desired_num_huge_pages=0,"
    "max_num_huge_pages=0,mem_mode=ded,mem_expansion=0.0,hpt_ratio=1:128,proc_mode=shared,"
    "min_proc_units=0.2,desired_proc_units=1.5,max_proc_units=4.0,min_procs=1,desired_procs=2,"
    "max_procs=4,sharing_mode=cap,uncap_weight=0,shared_proc_pool_id=0,"
    "shared_proc_pool_name=DefaultPool,affinity_group_id=none,io_slots=21010010/none/1,"
    "lpar_io_pool_ids=none,max_virtual_slots=20,"
    "\"virtual_serial_adapters=0/server/1/any//any/1,1/server/1/any//any/1\","
    "virtual_scsi_adapters=3/client/1/vios1/11/1,"
    "\"virtual_eth_adapters=\"\"2/1/1/3,4,5/0/1/ETHERNET0//all/none\"\"\","
    "virtual_eth_vsi_profiles=none,"
    "\"virtual_fc_adapters=\"\"4/client/1/vios1/21/c050760431670010,c050760431670011/1\"\"\","
    "vtpm_adapters=none,hca_adapters=none,boot_mode=norm,conn_monitoring=0,auto_start=1,"
    "power_ctrl_lpar_ids=none,work_group_id=none,redundant_err_path_reporting=0,bsr_arrays=0,"
    "lpar_proc_compat_mode=default,electronic_err_reporting=null,sriov_eth_logical_ports=none,"
    "sriov_roce_logical_ports=none,vnic_adapters=none\n";
// A Virtual I/O Server's profile has no huge pages and no memory expansion; a server
// adapter open to any client reads "any".
constexpr const char* kVios1Profile =
    "name=default,lpar_name=vios1,lpar_id=1,lpar_env=vioserver,all_resources=0,min_mem=2048,"
    "desired_mem=4096,max_mem=8192,mem_mode=ded,hpt_ratio=1:128,proc_mode=shared,"
    "min_proc_units=0.5,desired_proc_units=1.0,max_proc_units=2.0,min_procs=1,desired_procs=2,"
    "max_procs=2,sharing_mode=uncap,uncap_weight=128,shared_proc_pool_id=0,"
    "shared_proc_pool_name=DefaultPool,affinity_group_id=none,io_slots=none,"
    "lpar_io_pool_ids=none,max_virtual_slots=200,"
    "\"virtual_serial_adapters=0/server/1/any//any/1,1/server/1/any//any/1\","
    "\"virtual_scsi_adapters=11/server/2/db 01/3/0,12/server/any//any/0\","
    "\"virtual_eth_adapters=\"\"2/1/1/100,200/1/1/ETHERNET0//all/none\"\"\","
    "virtual_eth_vsi_profiles=none,virtual_fc_adapters=21/server/2/db 01/4//0,"
    "vtpm_adapters=none,hca_adapters=none,boot_mode=norm,conn_monitoring=1,auto_start=0,"
    "power_ctrl_lpar_ids=none,work_group_id=none,redundant_err_path_reporting=0,bsr_arrays=0,"
    "lpar_proc_compat_mode=default,electronic_err_reporting=null,sriov_eth_logical_ports=none,"
    "sriov_roce_logical_ports=none,vnic_adapters=none\n";

// Lists every partition of sys1 in the default layout. The three known lines must come first and
// in partition ID order. A fourth partition follows, and the test checks only fragments of its
// line.
TEST_F(PartitionsConsoleTest, LssyscfgPrintsPartitionsInTheConsoleLayout) {
  const std::string all = Out("lssyscfg -r lpar -m sys1");
  // This is an ASSERT because the substr below cuts at the summed lengths of the three constants.
  // That offset only points at the fourth line when those three lines really open the output.
  ASSERT_TRUE(all.starts_with(std::string(kVios1) + kDb01 + kOddName)) << all;
  // IBM i prints no boot_mode either; Open Firmware is active but has no RMC.
  const std::string ibmi = all.substr(std::string(kVios1).size() + std::string(kDb01).size() +
                                      std::string(kOddName).size());
  // The fourth line has to start right where the third ends. That fixes its place and its leading
  // fields. Its os_version reads Unknown even though its state is Open Firmware and not Not
  // Activated.
  EXPECT_TRUE(ibmi.starts_with("name=ibmi,lpar_id=4,lpar_env=os400,state=Open Firmware,"
                               "resource_config=1,os_version=Unknown,"))
      << ibmi;
  // Here lpar_keylock comes straight after power_ctrl_lpar_ids, so this line has no boot_mode pair
  // between them, the same as kVios1.
  EXPECT_NE(ibmi.find(",power_ctrl_lpar_ids=none,lpar_keylock=norm,"), std::string::npos);
  EXPECT_NE(ibmi.find(",rmc_state=inactive,"), std::string::npos);
  // Exactly four newlines means four partition lines and nothing more in stdout, such as an extra
  // message or a blank line.
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 4);
}

// -F prints only the values, in the order asked and joined by the separator used in the list. An
// empty value still keeps its place: the never-activated partition prints ",,," where its two
// empty profile names sit.
TEST_F(PartitionsConsoleTest, LssyscfgPartitionFieldLists) {
  struct Case {
    const char* line;
    const char* out;
  };
  // Each Case runs on its own against the same fixture. The whole stdout must match, trailing
  // newline included.
  for (const Case& c : {
           // The lpar_names filter with -F gives one row. vios1 shows 0 and db 01 shows 1 for
           // sync_curr_profile, which matches their full lines. The ':' list also sets the
           // separator of the --header row. boot_mode reads null for partitions whose default line
           // has no boot_mode pair.
           Case{"lssyscfg -r lpar -m sys1 -F name,lpar_id,state,default_profile,curr_profile,"
                "lpar_env,rmc_state,rmc_ipaddr,os_version",
                "vios1,1,Running,default,default,vioserver,active,10.1.2.31,VIOS 3.1.4.21\n"
                "db 01,2,Running,db normal,db normal,aixlinux,active,10.1.2.41,"
                "AIX 7.3 7300-02-01-2345\n"
                "a\\b$c`d e,3,Not Activated,,,aixlinux,inactive,,Unknown\n"
                "ibmi,4,Open Firmware,default,default,os400,inactive,,Unknown\n"},
           Case{"lssyscfg -r lpar -m sys1 --filter lpar_names=vios1 -F sync_curr_profile,"
                "curr_profile",
                "0,default\n"},
           Case{"lssyscfg -r lpar -m sys1 --filter 'lpar_names=db 01' -F sync_curr_profile,"
                "curr_profile",
                "1,db normal\n"},
           // A Virtual I/O Server has no boot mode.
           Case{"lssyscfg -r lpar -m sys1 -F name:boot_mode:lpar_keylock:work_group_id --header",
                "name:boot_mode:lpar_keylock:work_group_id\nvios1:null:norm:none\n"
                "db 01:norm:norm:none\na\\b$c`d e:norm:norm:none\nibmi:null:norm:none\n"},
       }) {
    // Streaming c.line names the failing case, because every iteration shares one EXPECT.
    EXPECT_EQ(Out(c.line), c.out) << c.line;
  }
}

// --filter picks partitions by name or ID and prints their full default lines. Both lpar_names and
// lpar_ids accept comma lists.
TEST_F(PartitionsConsoleTest, LssyscfgPartitionFilters) {
  struct Case {
    const char* line;
    // out is a std::string so that cases can concatenate kVios1 and kDb01. A const char* field
    // could not hold the sum.
    std::string out;
  };
  for (const Case& c : {
           // The cases cover the shell's quoting forms and -m given as type_model*serial. Double
           // quotes need backslash escapes, while single quotes pass the name as written. A system
           // with no partitions prints "No results were found." both with and without -F.
           Case{"lssyscfg -r lpar -m sys1 --filter \"lpar_names=db 01\"", kDb01},
           // The console lists in its own order, not the filter's.
           Case{"lssyscfg -r lpar -m sys1 --filter \"lpar_names=db 01,vios1\"",
                std::string(kVios1) + kDb01},
           Case{"lssyscfg -r lpar -m sys1 --filter lpar_ids=2,1", std::string(kVios1) + kDb01},
           Case{"lssyscfg -r lpar -m sys1 --filter \"lpar_ids=3\" -F name", "a\\b$c`d e\n"},
           // Backslash, dollar and back quote escaped inside the shell's double quotes reach
           // the console as the literal name.
           Case{R"(lssyscfg -r lpar -m sys1 --filter "lpar_names=a\\b\$c\`d e")", kOddName},
           Case{R"(lssyscfg -r lpar -m sys1 --filter 'lpar_names=a\b$c`d e' -F state)",
                "Not Activated\n"},
           Case{"lssyscfg -r lpar -m 9009-22A*78C3200 --filter lpar_names=vios1 -F lpar_id",
                "1\n"},
           Case{"lssyscfg -r lpar -m sys2", "No results were found.\n"},
           Case{"lssyscfg -r lpar -m sys2 -F name,state", "No results were found.\n"},
       }) {
    EXPECT_EQ(Out(c.line), c.out) << c.line;
  }
}

// Each case must exit with status 1. The error goes to one of two places: console messages go to
// stdout with stderr empty, and usage errors go to stderr with stdout empty.
TEST_F(PartitionsConsoleTest, LssyscfgPartitionErrors) {
  struct Case {
    const char* line;
    const char* out;     // exact stdout; null for a usage error on stderr
    const char* reason;  // start of the usage error
  };
  for (const Case& c : {
           // The first five cases are console messages: an unknown name, an unknown ID, an unknown
           // -F attribute and an unknown system. The last four are usage errors: a missing -m, a
           // filter name that is misspelled or not valid for -r lpar, and filter data without '='.
           Case{"lssyscfg -r lpar -m sys1 --filter lpar_names=nosuch",
                "HSCL8012 The partition named nosuch was not found.\n", nullptr},
           // A comma separates names, so a name holding one is two names to the console.
           Case{"lssyscfg -r lpar -m sys1 --filter \"lpar_names=db 01,x\"",
                "HSCL8012 The partition named x was not found.\n", nullptr},
           Case{"lssyscfg -r lpar -m sys1 --filter lpar_ids=9",
                "HSCL8012 The partition with ID 9 was not found.\n", nullptr},
           Case{"lssyscfg -r lpar -m sys1 --filter lpar_names=vios1 -F keylock",
                "An invalid attribute was entered.  The invalid attribute is keylock.  Please "
                "correct your entry and retry the command.\n",
                nullptr},
           Case{"lssyscfg -r lpar -m nosuch", "HSCL8012 The managed system nosuch was not found.\n",
                nullptr},
           Case{"lssyscfg -r lpar", nullptr, "A required option is missing: -m"},
           Case{"lssyscfg -r lpar -m sys1 --filter lpar_name=vios1", nullptr,
                "An invalid filter was entered: lpar_name"},
           Case{"lssyscfg -r lpar -m sys1 --filter profile_names=default", nullptr,
                "An invalid filter was entered: profile_names"},
           Case{"lssyscfg -r lpar -m sys1 --filter vios1", nullptr,
                "The filter data is not valid: vios1"},
       }) {
    // Run gives the whole Outcome, so the status and both streams can be checked. Out is used
    // elsewhere when only the listing matters.
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    // A null out field picks the usage-error branch. In that case reason holds the expected
    // opening of stderr.
    if (c.out != nullptr) {
      EXPECT_EQ(outcome.out, c.out) << c.line;
      EXPECT_EQ(outcome.err, "") << c.line;
    } else {
      EXPECT_EQ(outcome.out, "") << c.line;
      // Only the start of stderr is pinned, so any text the usage error adds after its reason is
      // left unchecked.
      EXPECT_TRUE(outcome.err.starts_with(c.reason)) << c.line << "\n" << outcome.err;
    }
  }
}

// -r prof prints whole profiles in the default layout. The filters combine partition names or IDs
// with profile names.
TEST_F(PartitionsConsoleTest, LssyscfgPrintsProfilesInTheConsoleLayout) {
  struct Case {
    const char* line;
    std::string out;
  };
  for (const Case& c : {
           // Both filter names share one comma-separated argument, and the double quotes keep the
           // spaces in "db 01" and "db normal". vios1 has just one profile, so lpar_names alone
           // yields exactly kVios1Profile. lpar_ids=1 selects the same partition as its name.
           Case{"lssyscfg -r prof -m sys1 --filter \"lpar_names=db 01,profile_names=db normal\"",
                kDbNormalProfile},
           Case{"lssyscfg -r prof -m sys1 --filter lpar_names=vios1", kVios1Profile},
           Case{"lssyscfg -r prof -m sys1 --filter lpar_ids=1,profile_names=default",
                kVios1Profile},
       }) {
    EXPECT_EQ(Out(c.line), c.out) << c.line;
  }
  // Without a filter: every profile of every partition, in the partitions' order.
  EXPECT_EQ(Out("lssyscfg -r prof -m sys1 -F lpar_name,name"),
            "vios1,default\ndb 01,db normal\ndb 01,db small\nibmi,default\n");
}

// -F on a profile: each case appends its field list to one fixed filter that selects db 01's
// profile "db normal".
TEST_F(PartitionsConsoleTest, LssyscfgProfileFieldLists) {
  struct Case {
    const char* line;
    const char* out;
  };
  // The filter is held apart because the comma inside the quotes would otherwise have to be
  // repeated in every case.
  const std::string db_normal = "--filter \"lpar_names=db 01,profile_names=db normal\"";
  // A value is quoted only when it holds a comma. For example, virtual_eth_adapters has one
  // element holding commas, so inside the pair it is quoted and its quotes doubled. Printed alone,
  // the value keeps the doubled quotes and gains the outer pair:
  // """2/1/1/3,4,5/0/1/ETHERNET0//all/none""". A single plain element like virtual_scsi_adapters
  // stays bare.
  for (const Case& c : {
           // -F quotes each field by the same rule as a pair.
           Case{"-F virtual_fc_adapters",
                "\"\"\"4/client/1/vios1/21/c050760431670010,c050760431670011/1\"\"\"\n"},
           Case{"-F virtual_eth_adapters", "\"\"\"2/1/1/3,4,5/0/1/ETHERNET0//all/none\"\"\"\n"},
           Case{"-F virtual_scsi_adapters", "3/client/1/vios1/11/1\n"},
           Case{"-F name,virtual_serial_adapters,io_slots",
                "db normal,\"0/server/1/any//any/1,1/server/1/any//any/1\",21010010/none/1\n"},
           Case{"-F name,lpar_name,min_mem,desired_mem,max_mem,min_procs,desired_procs,max_procs,"
                "min_proc_units,desired_proc_units,max_proc_units,sharing_mode,uncap_weight,"
                "boot_mode,conn_monitoring,auto_start,max_virtual_slots,lpar_env",
                "db normal,db 01,4096,16384,32768,1,2,4,0.2,1.5,4.0,cap,0,norm,0,1,20,aixlinux\n"},
       }) {
    // This gives, for example, lssyscfg -r prof -m sys1 --filter "lpar_names=db
    // 01,profile_names=db normal" -F virtual_scsi_adapters.
    const std::string line = "lssyscfg -r prof -m sys1 " + db_normal + " " + c.line;
    EXPECT_EQ(Out(line), c.out) << line;
  }
  // A profile that is not the default asks for no slots; adapters it lacks read "none".
  EXPECT_EQ(Out("lssyscfg -r prof -m sys1 --filter \"lpar_names=db 01,profile_names=db small\" "
                "-F io_slots,virtual_scsi_adapters,virtual_fc_adapters,max_virtual_slots"),
            "none,none,none,20\n");
  // Dedicated processors have no processing units.
  EXPECT_EQ(Out("lssyscfg -r prof -m sys1 --filter lpar_names=ibmi -F proc_mode,"
                "desired_proc_units,desired_procs,sharing_mode"),
            "ded,null,2,share_idle_procs\n");
}

// A partition without profiles, a profile name no partition has, and a system with no partitions
// all give "No results were found." and not an error.
TEST_F(PartitionsConsoleTest, LssyscfgProfilesThatDoNotExist) {
  for (const char* line : {
           // A partition without profiles, and a profile name nothing has.
           R"(lssyscfg -r prof -m sys1 --filter "lpar_names=a\\b\$c\`d e")",
           "lssyscfg -r prof -m sys1 --filter \"lpar_names=db 01,profile_names=nosuch\"",
           "lssyscfg -r prof -m sys1 --filter lpar_names=vios1,profile_names=nosuch -F name",
           "lssyscfg -r prof -m sys2",
       }) {
    // Only stdout is compared here. The exit status of an empty result is not checked in this
    // test.
    EXPECT_EQ(Out(line), "No results were found.\n") << line;
  }
  // When the named partition does not exist, the profile filter is never reached. The missing
  // partition is reported as an error, not as no results.
  const shell::Outcome unknown =
      Run("lssyscfg -r prof -m sys1 --filter lpar_names=nosuch,profile_names=default");
  // Status 1 sets this failure apart from the empty results above, whose status is left unchecked.
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.out, "HSCL8012 The partition named nosuch was not found.\n");
}

}  // namespace
}  // namespace vantrel::hmcsim

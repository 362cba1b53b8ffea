// lssyscfg -r sys: the managed systems in the console's layouts.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

using testing::SystemsConsoleTest;

// A running system's full default line must match exactly when asked for with -m sys1. The same
// line must also lead the unfiltered listing.
TEST_F(SystemsConsoleTest, LssyscfgPrintsARunningSystemInTheConsoleOrder) {
  // The full line for sys1 has no max_suspend_capable_lpars pair, yet -F max_suspend_capable_lpars
  // prints null for it in LssyscfgFieldLists.
  const std::string sys1 =
      "name=sys1,type_model=9009-22A,serial_num=78C3200,ipaddr=10.1.2.21,"
      "ipaddr_secondary=10.1.2.121,state=Operating,"
      "detailed_state=None,sys_time=05/01/2024 10:03:04,power_off_policy=1,"
      "active_lpar_mobility_capable=1,inactive_lpar_mobility_capable=1,"
      "active_lpar_share_idle_procs_capable=1,active_mem_expansion_capable=1,"
      "hardware_active_mem_expansion_capable=1,active_mem_sharing_capable=1,"
      "addr_broadcast_perf_policy_capable=0,bsr_capable=0,cod_mem_capable=1,cod_proc_capable=1,"
      "dynamic_platform_optimization_capable=1,electronic_err_reporting_capable=1,"
      "firmware_power_saver_capable=1,hardware_power_saver_capable=1,"
      "hardware_discovery_capable=0,hca_capable=0,huge_page_mem_capable=1,lhea_capable=0,"
      "lpar_avail_priority_capable=1,lpar_proc_compat_mode_capable=1,"
      "lpar_remote_restart_capable=1,powervm_lpar_remote_restart_capable=1,"
      "lpar_suspend_capable=0,micro_lpar_capable=1,os400_capable=1,5250_application_capable=0,"
      "redundant_err_path_reporting_capable=0,shared_eth_failover_capable=1,"
      "sni_msg_passing_capable=0,sp_failover_capable=0,vet_activation_capable=1,"
      "virtual_fc_capable=1,virtual_io_server_capable=1,virtual_switch_capable=1,"
      "vsn_phase2_capable=1,vsi_on_veth_capable=1,assign_5250_cpw_percent=0,max_lpars=40,"
      "max_power_ctrl_lpars=1,max_remote_restart_capable_lpars=40,"
      "hca_bandwidth_capabilities=null,service_lpar_id=1,service_lpar_name=vios1,"
      "curr_sys_keylock=norm,pend_sys_keylock=norm,curr_power_on_side=temp,"
      "pend_power_on_side=temp,curr_power_on_speed=fast,pend_power_on_speed=fast,"
      "curr_power_on_speed_override=none,pend_power_on_speed_override=none,"
      "power_on_type=power on,power_on_option=autostart,power_on_lpar_start_policy=userinit,"
      "pend_power_on_option=autostart,pend_power_on_lpar_start_policy=userinit,"
      "power_on_method=02,power_on_attr=0000,sp_boot_attr=0000,sp_boot_major_type=08,"
      "sp_boot_minor_type=01,sp_version=00070000,mfg_default_config=0,"
      "curr_mfg_default_ipl_source=a,pend_mfg_default_ipl_source=a,"
      "curr_mfg_default_boot_mode=norm,pend_mfg_default_boot_mode=norm\n";
  // The exact comparison pins every pair's order, as well as the single trailing newline.
  EXPECT_EQ(Out("lssyscfg -r sys -m sys1"), sys1);

  const std::string all = Out("lssyscfg -r sys");
  // This is an ASSERT because the substr below relies on sys1 being the prefix. That offset lands
  // on sys2 only when sys1 matched.
  ASSERT_TRUE(all.starts_with(sys1)) << all;
  // sys2 starts right after sys1's newline. So systems are listed sys1 then sys2, with nothing
  // between them.
  EXPECT_TRUE(all.substr(sys1.size()).starts_with("name=sys2,")) << all;
}

// Most attributes of a powered-off system read "unavailable". Some keep plain values: hca_capable,
// huge_page_mem_capable and max_power_ctrl_lpars=0.
TEST_F(SystemsConsoleTest, LssyscfgPrintsAPoweredOffSystemAsMostlyUnavailable) {
  const std::string sys2 = Out("lssyscfg -r sys -m sys2");
  // Each fragment includes its neighbours' names and commas. A match therefore pins a value
  // together with its position next to the pairs around it.
  for (const char* part : {
           ",state=Power Off,detailed_state=None,",
           ",power_off_policy=unavailable,active_lpar_mobility_capable=unavailable,",
           ",hca_capable=0,huge_page_mem_capable=1,",
           ",os400_capable=unavailable,redundant_err_path_reporting_capable=unavailable,",
           ",max_lpars=unavailable,max_power_ctrl_lpars=0,",
           ",max_suspend_capable_lpars=unavailable,",
           ",service_lpar_id=unavailable,service_lpar_name=unavailable,",
           ",ipaddr=10.1.2.22,ipaddr_secondary=,state=Power Off,",
       }) {
    // On failure, the message shows both the missing fragment and the whole line.
    EXPECT_NE(sys2.find(part), std::string::npos) << part << "\n" << sys2;
  }
  // 5250_application_capable is left out of the powered-off line entirely, not printed as
  // unavailable.
  EXPECT_EQ(sys2.find("5250_application_capable"), std::string::npos) << sys2;
}

TEST_F(SystemsConsoleTest, LssyscfgFieldLists) {
  struct Case {
    const char* line;
    const char* out;
  };
  for (const Case& c : {
           // The other cases here include -m given as type_model*serial, an empty ipaddr_secondary
           // that leaves a trailing comma, and service_lpar values that read unavailable on sys2.
           // They also check that max_suspend_capable_lpars reads null on sys1 even though its
           // default line omits that pair.
           Case{"lssyscfg -r sys -F name,type_model,serial_num,state,ipaddr",
                "sys1,9009-22A,78C3200,Operating,10.1.2.21\n"
                "sys2,9105-42A,7812345,Power Off,10.1.2.22\n"},
           Case{"lssyscfg -r sys -F name", "sys1\nsys2\n"},
           Case{"lssyscfg -r sys -F name:state --header",
                "name:state\nsys1:Operating\nsys2:Power Off\n"},
           Case{"lssyscfg -r sys -m sys1 -F state", "Operating\n"},
           Case{"lssyscfg -r sys -m 9105-42A*7812345 -F name,max_lpars", "sys2,unavailable\n"},
           Case{"lssyscfg -r sys -F name,ipaddr,ipaddr_secondary",
                "sys1,10.1.2.21,10.1.2.121\nsys2,10.1.2.22,\n"},
           Case{"lssyscfg -r sys -F service_lpar_id,service_lpar_name",
                "1,vios1\nunavailable,unavailable\n"},
           Case{"lssyscfg -r sys -m sys1 -F max_suspend_capable_lpars", "null\n"},
       }) {
    EXPECT_EQ(Out(c.line), c.out) << c.line;
  }
  // -F without names prints every value, in the --header order.
  const std::string bare = Out("lssyscfg -r sys -m sys1 -F --header");
  // -F with no names and --header prints a header that lists every attribute. It follows the same
  // order as the default layout shown for sys1 above.
  EXPECT_TRUE(bare.starts_with("name,type_model,serial_num,ipaddr,ipaddr_secondary,state,"))
      << bare;
  // The value row starts after the header's newline, and its values follow the header's order. For
  // example, "None" in sixth place after Operating is detailed_state.
  EXPECT_NE(bare.find("\nsys1,9009-22A,78C3200,10.1.2.21,10.1.2.121,Operating,None,"),
            std::string::npos)
      << bare;
}

// Here the errors follow the same split as in the partition tests. On top of that, every usage
// error must also carry the usage text after its reason.
TEST_F(SystemsConsoleTest, LssyscfgErrors) {
  struct Case {
    const char* line;
    const char* out;      // exact stdout; null when the answer is a usage error on stderr
    const char* reason;   // start of the usage error
  };
  for (const Case& c : {
           // Unknown -m, with or without -F, and an unknown -F attribute give console messages.
           // The rest are usage errors: missing -r, unknown resource type, unknown option, stray
           // parameter, -m without a value, -m given twice, and --header without -F.
           Case{"lssyscfg -r sys -m nosuch", "HSCL8012 The managed system nosuch was not found.\n",
                nullptr},
           Case{"lssyscfg -r sys -m nosuch -F name",
                "HSCL8012 The managed system nosuch was not found.\n", nullptr},
           Case{"lssyscfg -r sys -F name,bogus",
                "An invalid attribute was entered.  The invalid attribute is bogus.  Please "
                "correct your entry and retry the command.\n",
                nullptr},
           Case{"lssyscfg -m sys1", nullptr, "A required option is missing: -r"},
           Case{"lssyscfg -r box", nullptr, "An invalid resource type was entered: box"},
           Case{"lssyscfg -r sys -x", nullptr, "An invalid option was entered: -x"},
           Case{"lssyscfg -r sys sys1", nullptr, "An invalid parameter was entered: sys1"},
           Case{"lssyscfg -r sys -m", nullptr, "The -m option requires a value."},
           Case{"lssyscfg -r sys -m a -m b", nullptr, "The -m option was specified more than once."},
           Case{"lssyscfg -r sys --header", nullptr,
                "The --header option is only valid with the -F option."},
       }) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    if (c.out != nullptr) {
      EXPECT_EQ(outcome.out, c.out) << c.line;
      EXPECT_EQ(outcome.err, "") << c.line;
    } else {
      EXPECT_EQ(outcome.out, "") << c.line;
      EXPECT_TRUE(outcome.err.starts_with(c.reason)) << c.line << "\n" << outcome.err;
      // The usage text starts on a new line after the reason, so this search starts with "\n".
      EXPECT_NE(outcome.err.find("\nUsage: lssyscfg -r"), std::string::npos) << c.line;
    }
  }
}

// In a world with no managed systems, listing succeeds with status 0 and prints "No results were
// found.", unlike the unknown-system error. Even with --header, no header row is printed.
TEST(LssyscfgEmptyConsoleTest, NoSystemsIsNoResults) {
  // Going by what this test expects, kFrozenWorldJson holds no managed systems.
  World world = testing::LoadTestWorld(testing::kFrozenWorldJson);
  // The Console is built directly over the world, without a fixture. The call to Execute below
  // passes no session environment.
  const Console console(world, "hscroot");
  for (const char* line : {"lssyscfg -r sys", "lssyscfg -r sys -F name",
                           "lssyscfg -r sys -F name,state --header"}) {
    const shell::Outcome outcome = console.Execute(line);
    EXPECT_EQ(outcome.out, "No results were found.\n") << line;
    EXPECT_EQ(outcome.err, "") << line;
    EXPECT_EQ(outcome.status, 0) << line;
  }
}

}  // namespace
}  // namespace vantrel::hmcsim

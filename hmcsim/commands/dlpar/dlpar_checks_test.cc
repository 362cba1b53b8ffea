// What lssyscfg says a partition can change dynamically, and that every family of dynamic
// changes agrees with it: processors, memory and slots need a running partition with RMC,
// virtual adapters an active one.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/dlpar/dlpar_test_world.h"

namespace vantrel::hmcsim {
namespace {

using testing::DlparConsoleTest;

class DlparCapabilityTest : public DlparConsoleTest {};

TEST_F(DlparCapabilityTest, ListsTheCapabilitiesRmcGives) {
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 -F name,rmc_state,rmc_osshutdown_capable,"
                "dlpar_mem_capable,dlpar_proc_capable,dlpar_io_capable"),
            "vios1,active,1,1,1,1\napp,active,1,1,1,1\ndb,active,1,1,1,1\n"
            "batch,active,1,1,1,1\nquiet,inactive,0,0,0,0\noff,inactive,0,0,0,0\n");
  // The form our client asks in.
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 --filter \"lpar_names=quiet\" "
                "-F dlpar_mem_capable,dlpar_proc_capable,dlpar_io_capable"),
            "0,0,0\n");
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 --filter lpar_names=app "
                "-F dlpar_mem_capable,dlpar_proc_capable,dlpar_io_capable"),
            "1,1,1\n");
}

TEST_F(DlparCapabilityTest, EveryFamilyRefusesWhatTheCapabilitiesDeny) {
  struct Case {
    const char* line;
    bool quiet_refused;  // a running partition without RMC
  };
  for (const Case& c : {
           Case{"chhwres -r mem -m sys1 -o a -p P -q 256", true},
           Case{"chhwres -r proc -m sys1 -o a -p P --procunits 0.1", true},
           Case{"chhwres -r proc -m sys1 -o s -p P -a uncap_weight=5", true},
           Case{"chhwres -r io -m sys1 -o a -p P -l 21010011", true},
           Case{"chhwres -r virtualio -m sys1 -o a -p P --rsubtype eth -s 8 -a port_vlan_id=5",
                false},
           Case{"chhwres -r virtualio -m sys1 -o a -p P --rsubtype scsi -s 9 "
                "-a adapter_type=client,remote_lpar_id=1,remote_slot_num=11",
                false},
       }) {
    std::string quiet = c.line;
    quiet.replace(quiet.find(" P "), 3, " quiet ");
    std::string off = c.line;
    off.replace(off.find(" P "), 3, " off ");
    EXPECT_EQ(Run(quiet).status, c.quiet_refused ? 1 : 0) << quiet;
    const shell::Outcome refused = Run(off);
    EXPECT_EQ(refused.status, 1) << off;
    EXPECT_TRUE(refused.out.starts_with("HSCL2957 ")) << off << "\n" << refused.out;
  }
}

}  // namespace
}  // namespace vantrel::hmcsim

// What lssyscfg says a partition can change dynamically, and that every family of dynamic
// changes agrees with it: processors, memory, slots and virtual adapters all need a running
// partition with RMC.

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
  // P stands for a running partition without RMC (quiet) and one that is not active (off).
  for (const std::string line : {
           "chhwres -r mem -m sys1 -o a -p P -q 256",
           "chhwres -r mem -m sys1 -o r -p P -q 256",
           "chhwres -r proc -m sys1 -o a -p P --procunits 0.1",
           "chhwres -r proc -m sys1 -o r -p P --procs 1",
           "chhwres -r proc -m sys1 -o s -p P -a uncap_weight=5",
           "chhwres -r io -m sys1 -o a -p P -l 21010011",
           "chhwres -r virtualio -m sys1 -o a -p P --rsubtype eth -s 8 -a port_vlan_id=5",
           "chhwres -r virtualio -m sys1 -o r -p P --rsubtype eth -s 2",
           "chhwres -r virtualio -m sys1 -o s -p P --rsubtype eth -s 2 -a ieee_virtual_eth=1",
           "chhwres -r virtualio -m sys1 -o a -p P --rsubtype scsi -s 9 "
           "-a adapter_type=client,remote_lpar_id=1,remote_slot_num=11",
           "chhwres -r virtualio -m sys1 -o r -p P --rsubtype scsi -s 3",
           "chhwres -r virtualio -m sys1 -o a -p P --rsubtype fc -s 9 "
           "-a adapter_type=client,remote_lpar_id=1,remote_slot_num=12",
       }) {
    const std::string before = Everything();
    for (const char* partition : {"quiet", "off"}) {
      std::string refused_line = line;
      refused_line.replace(refused_line.find(" P "), 3, std::string(" ") + partition + " ");
      const shell::Outcome refused = Run(refused_line);
      EXPECT_EQ(refused.status, 1) << refused_line;
      EXPECT_TRUE(refused.out.starts_with("HSCL2957 There is currently no RMC connection "))
          << refused_line << "\n"
          << refused.out << refused.err;
    }
    EXPECT_EQ(Everything(), before) << line;
  }
}

}  // namespace
}  // namespace vantrel::hmcsim

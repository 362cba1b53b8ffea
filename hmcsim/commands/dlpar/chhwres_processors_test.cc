// chhwres -r proc on running partitions: dedicated processors, virtual processors and
// processing units added, removed and moved, the sharing mode and weight set, and the
// console's refusals, which change nothing.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/dlpar/dlpar_test_world.h"

namespace vantrel::hmcsim {
namespace {

using testing::DlparConsoleTest;

// Fixture over DlparConsoleTest's world; the tests below change it through Out and Run and read it
// back through Held, Pool and Everything.
class DynamicProcessorsTest : public DlparConsoleTest {
 protected:
  // What the partitions hold now: app's virtual processors and units, db's and batch's
  // dedicated processors, vios1's units.
  [[nodiscard]] std::string Holdings() const {
    // The four readings are joined by single spaces. The start "2,1.0 2 1 1.0" means app has 2
    // virtual processors carrying 1.0 units, db has 2 dedicated processors, batch has 1 dedicated
    // processor and vios1 has 1.0 units.
    return Held("proc", "app", "curr_procs,curr_proc_units") + " " +
           Held("proc", "db", "curr_procs") + " " + Held("proc", "batch", "curr_procs") + " " +
           Held("proc", "vios1", "curr_proc_units");
  }
};

// The steps run in order on one world, each starting from the holdings the previous step left, and
// each must print nothing and leave exactly the holdings and pool listed.
TEST_F(DynamicProcessorsTest, ChangesWhatPartitionsHoldAndThePoolButNoProfile) {
  struct ChhwresProcessorsStep {
    const char* line;
    const char* held;  // Holdings() afterwards
    // Pool() afterwards; here only its second figure moves, by the units or whole dedicated
    // processors that leave it or return.
    const char* pool;
  };
  // Captured before any change so the last check can show that dynamic changes touch only current
  // values, never the saved profiles.
  const std::string profiles = Out("lssyscfg -r prof -m sys1");
  // ASSERT, so a different starting world stops the test at once instead of failing every traced
  // step.
  ASSERT_EQ(Holdings(), "2,1.0 2 1 1.0");
  // Pool trace: 4.0 free. app takes 0.5 (3.5) and gives back 0.3 (3.8). db's extra dedicated
  // processor takes a whole 1.0 (2.8), and the db-to-batch move leaves it at 2.8. --id 3 is db,
  // whose removal returns 1.0 (3.8). app's 0.2 moved to vios1 (--tid 1) stays between partitions.
  for (const ChhwresProcessorsStep& step : {
           // Virtual processors alone take nothing from the pool.
           ChhwresProcessorsStep{"chhwres -r proc -m sys1 -o a -p app --procs 1", "3,1.0 2 1 1.0",
                                 "16384 4.0"},
           ChhwresProcessorsStep{"chhwres -r proc -m sys1 -o a -p app --procunits 0.5 --procs 1",
                                 "4,1.5 2 1 1.0", "16384 3.5"},
           ChhwresProcessorsStep{"chhwres -r proc -m sys1 -o r -p app --procs 2 --procunits 0.3",
                                 "2,1.2 2 1 1.0", "16384 3.8"},
           // Dedicated processors come whole; -q counts them as older consoles took it.
           ChhwresProcessorsStep{"chhwres -r proc -m sys1 -o a -p db -q 1", "2,1.2 3 1 1.0",
                                 "16384 2.8"},
           ChhwresProcessorsStep{"chhwres -r proc -m sys1 -o m -p db -t batch --procs 1",
                                 "2,1.2 2 2 1.0", "16384 2.8"},
           ChhwresProcessorsStep{"chhwres -r proc -m sys1 -o r --id 3 --procs 1", "2,1.2 1 2 1.0",
                                 "16384 3.8"},
           ChhwresProcessorsStep{"chhwres -r proc -m sys1 -o m -p app --tid 1 --procunits 0.2",
                                 "2,1.0 1 2 1.2", "16384 3.8"},
       }) {
    // Streaming the line into each expectation names the step that failed.
    EXPECT_EQ(Out(step.line), "") << step.line;
    EXPECT_EQ(Holdings(), step.held) << step.line;
    EXPECT_EQ(Pool(), step.pool) << step.line;
  }
  // After all seven steps the profiles must read exactly as they did before the first.
  EXPECT_EQ(Out("lssyscfg -r prof -m sys1"), profiles);
}

TEST_F(DynamicProcessorsTest, SetsTheSharingModeAndWeightTheProcessorModeAllows) {
  // Both attributes go in one quoted, comma-separated -a; 255 is the highest weight accepted,
  // since 256 is refused in RefusalsChangeNothing.
  EXPECT_EQ(Out("chhwres -r proc -m sys1 -o s -p app -a \"sharing_mode=uncap,uncap_weight=255\""),
            "");
  EXPECT_EQ(Held("proc", "app", "curr_sharing_mode,curr_uncap_weight"), "uncap,255");
  // --id 2 names app here, as the read-back on app shows; 0 is the lowest weight accepted (-1 is
  // refused below), and the sharing mode stays uncap.
  EXPECT_EQ(Out("chhwres -r proc -m sys1 -o s --id 2 -a uncap_weight=0"), "");
  EXPECT_EQ(Held("proc", "app", "curr_sharing_mode,curr_uncap_weight"), "uncap,0");
  // db uses dedicated processors, which take share_idle_procs_always but, as the refusals below
  // show, neither uncap nor a weight.
  EXPECT_EQ(Out("chhwres -r proc -m sys1 -o s -p db -a sharing_mode=share_idle_procs_always"), "");
  EXPECT_EQ(Held("proc", "db", "curr_sharing_mode"), "share_idle_procs_always");
}

// Exercises both ratio limits between app's units and virtual processors: at most 1.0 unit per
// virtual processor, and at least the system minimum of 0.1.
TEST_F(DynamicProcessorsTest, KeepsTheUnitsWithinWhatTheVirtualProcessorsCarry) {
  // 1.9 units on two virtual processors, then one of them taken away.
  EXPECT_EQ(Out("chhwres -r proc -m sys1 -o a -p app --procunits 0.9"), "");
  // app starts at 2 virtual processors and 1.0 unit, so after adding 0.9 it has 1.9 units on 2;
  // removing one would leave 1.9 on 1, more than the 1.0 a single processor can carry.
  const shell::Outcome too_few = Run("chhwres -r proc -m sys1 -o r -p app --procs 1");
  EXPECT_EQ(too_few.status, 1);
  EXPECT_EQ(too_few.out,
            "HSCL1567 The operation failed because partition app would have 1.9 processing units "
            "for 1 virtual processors, and a virtual processor cannot use more than one "
            "processor.\n");
  // 0.2 units spread over more virtual processors than the system's minimum of 0.1 each
  // allows.
  EXPECT_EQ(Out("chhwres -r proc -m sys1 -o r -p app --procunits 1.7"), "");
  // Taking 1.7 away leaves 0.2 units on 2 virtual processors, exactly 0.1 each; a third would give
  // about 0.067 each, below 0.1.
  const shell::Outcome too_many = Run("chhwres -r proc -m sys1 -o a -p app --procs 1");
  EXPECT_EQ(too_many.status, 1);
  // This refusal names the partition by its ID, 2, where HSCL1567 above uses its name.
  EXPECT_EQ(too_many.out,
            "HSCL1566 The operation failed because the ratio of assigned processing units to "
            "assigned virtual processors for partition 2 would have been less than the minimum "
            "ratio supported by the operating system on the partition.\n");
  // Neither refusal changed app: it still has the 2 virtual processors and 0.2 units left by the
  // last accepted line.
  EXPECT_EQ(Held("proc", "app", "curr_procs,curr_proc_units"), "2,0.2");
}

TEST_F(DynamicProcessorsTest, RefusalsChangeNothing) {
  struct Case {
    const char* line;
    const char* out;
  };
  // Snapshot of everything the console shows, compared after all the cases so that a partial
  // change by any refusal is caught.
  const std::string before = Everything();
  // Limits traced: app has 2 virtual processors (1 to 4) and 1.0 units (0.2 to 2.0), and 4.0 units
  // are free. Adding 4.5 exceeds both the pool and app's maximum, and the pool's HSCL2931 is the
  // refusal reported. db has 2 of at most 3 dedicated processors. batch cannot get 5 when 4
  // processors are free. Weights run from 0 to 255.
  for (const Case& c : {
           Case{"chhwres -r proc -m sys1 -o a -p app --procs 3",
                "HSCL2935 Partition app would have 5 virtual processors, more than its current "
                "maximum of 4.\n"},
           Case{"chhwres -r proc -m sys1 -o r -p app --procs 2",
                "HSCL2936 Partition app would have 0 virtual processors, less than its current "
                "minimum of 1.\n"},
           // Both amounts at once: each is held to its own limits.
           Case{"chhwres -r proc -m sys1 -o a -p app --procs 3 --procunits 0.5",
                "HSCL2935 Partition app would have 5 virtual processors, more than its current "
                "maximum of 4.\n"},
           Case{"chhwres -r proc -m sys1 -o a -p app --procs 1 --procunits 1.5",
                "HSCL2935 Partition app would have 2.5 processing units, more than its current "
                "maximum of 2.0.\n"},
           Case{"chhwres -r proc -m sys1 -o r -p app --procs 1 --procunits 0.9",
                "HSCL2936 Partition app would have 0.1 processing units, less than its current "
                "minimum of 0.2.\n"},
           Case{"chhwres -r proc -m sys1 -o a -p app --procunits 1.5",
                "HSCL2935 Partition app would have 2.5 processing units, more than its current "
                "maximum of 2.0.\n"},
           Case{"chhwres -r proc -m sys1 -o a -p app --procunits 4.5",
                "HSCL2931 Managed system sys1 does not have enough processing units available: "
                "4.5 were requested and 4.0 are available.\n"},
           Case{"chhwres -r proc -m sys1 -o a -p db --procs 2",
                "HSCL2935 Partition db would have 4 dedicated processors, more than its current "
                "maximum of 3.\n"},
           Case{"chhwres -r proc -m sys1 -o a -p batch --procs 5",
                "HSCL2931 Managed system sys1 does not have enough processors available: 5 were "
                "requested and 4 are available.\n"},
           Case{"chhwres -r proc -m sys1 -o r -p db --procunits 0.5",
                "HSCL0596 The processing units of partition db cannot be changed because it "
                "uses dedicated processors.\n"},
           Case{"chhwres -r proc -m sys1 -o m -p db -t batch --procs 2",
                "HSCL2936 Partition db would have 0 dedicated processors, less than its current "
                "minimum of 1.\n"},
           Case{"chhwres -r proc -m sys1 -o m -p app -t db --procs 1",
                "HSCL2938 Processors cannot be moved from partition app, which uses shared "
                "processors, to partition db, which uses ded processors.\n"},
           Case{"chhwres -r proc -m sys1 -o m -p app -t app --procunits 0.1",
                "HSCL2939 Partition app cannot be both the source and the target of a move.\n"},
           Case{"chhwres -r proc -m sys1 -o m -p app -t quiet --procunits 0.1",
                "HSCL2957 There is currently no RMC connection between the management console "
                "and the partition quiet. The operating system must answer over RMC for dynamic "
                "changes.\n"},
           Case{"chhwres -r proc -m sys1 -o m -p app -t off --procunits 0.1",
                "HSCL2957 There is currently no RMC connection between the management console "
                "and the partition off. The partition must be active for dynamic changes.\n"},
           Case{"chhwres -r proc -m sys1 -o m -p app --tid 9 --procunits 0.1",
                "HSCL8012 The partition with ID 9 was not found.\n"},
           Case{"chhwres -r proc -m sys1 -o s -p db -a uncap_weight=5",
                "HSCL0596 The attribute uncap_weight is only valid for partitions that use shared "
                "processors.\n"},
           Case{"chhwres -r proc -m sys1 -o s -p app -a sharing_mode=keep_idle_procs",
                "HSCL3410 The value keep_idle_procs is not valid for the attribute "
                "sharing_mode.\n"},
           Case{"chhwres -r proc -m sys1 -o s -p db -a sharing_mode=uncap",
                "HSCL3410 The value uncap is not valid for the attribute sharing_mode.\n"},
           Case{"chhwres -r proc -m sys1 -o s -p app -a uncap_weight=256",
                "HSCL3410 The value 256 is not valid for the attribute uncap_weight.\n"},
           Case{"chhwres -r proc -m sys1 -o s -p app -a uncap_weight=-1",
                "HSCL3410 The value -1 is not valid for the attribute uncap_weight.\n"},
           Case{"chhwres -r proc -m sys1 -o s -p app -a shared_proc_pool_id=1",
                "An invalid attribute was entered.  The invalid attribute is shared_proc_pool_id.  "
                "Please correct your entry and retry the command.\n"},
           Case{"chhwres -r proc -m sys1 -o s -p quiet -a uncap_weight=5",
                "HSCL2957 There is currently no RMC connection between the management console "
                "and the partition quiet. The operating system must answer over RMC for dynamic "
                "changes.\n"},
       }) {
    // Run returns stdout, stderr and the status separately, so each is checked on its own.
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.out, c.out) << c.line;
    EXPECT_EQ(outcome.err, "") << c.line;
    EXPECT_EQ(outcome.status, 1) << c.line;
  }
  EXPECT_EQ(Everything(), before);
}

}  // namespace
}  // namespace vantrel::hmcsim

// chhwres -r mem and -r proc: memory and processing units added to and removed from running
// partitions, from and to the system's pool, and the console's refusals.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

using testing::kStatesPass;
using testing::kStatesStay;
using testing::LifecycleConsole;

// db starts at 4096 MB and 1.0 unit, with 8192 MB and 2.0 units free. +1024 MB gives 5120 and
// 7168; -2048 MB by --id 2 gives 3072 and 9216; +0.5 units with one more virtual processor gives
// 1.5 and 1.5 free; -0.25 gives 1.25 and 1.75.
TEST(DynamicResourcesTest, ChangesWhatThePartitionHoldsNowAndThePoolNotItsProfile) {
  struct ChhwresResourcesStep {
    const char* line;
    const char* held;  // db's memory and units afterwards
    // Pool afterwards: free MB, then free processing units.
    const char* pool;
  };
  // kStatesPass here, because the test ends by waiting for db's shutdown to reach Not Activated.
  const LifecycleConsole console(kStatesPass);
  // The profile's desired values are taken before any change so the check after the loop can show
  // that they never move.
  const std::string profile = console.Out(
      "lssyscfg -r prof -m sys1 --filter lpar_names=db -F desired_mem,desired_proc_units");
  for (const ChhwresResourcesStep& step : {
           ChhwresResourcesStep{"chhwres -r mem -m sys1 -o a -p db -q 1024", "5120 1.0",
                                "7168 2.0"},
           ChhwresResourcesStep{"chhwres -r mem -m sys1 -o r --id 2 -q 2048", "3072 1.0",
                                "9216 2.0"},
           // Units beyond one per virtual processor need another virtual processor.
           ChhwresResourcesStep{"chhwres -r proc -m sys1 -o a -p db --procunits 0.5 --procs 1",
                                "3072 1.5", "9216 1.5"},
           ChhwresResourcesStep{"chhwres -r proc -m sys1 -o r -p db --procunits 0.25", "3072 1.25",
                                "9216 1.75"},
       }) {
    // Each accepted line prints nothing.
    EXPECT_EQ(console.Out(step.line), "") << step.line;
    EXPECT_EQ(console.Held("db"), step.held) << step.line;
    EXPECT_EQ(console.Pool(), step.pool) << step.line;
  }
  EXPECT_EQ(console.Out("lssyscfg -r prof -m sys1 --filter lpar_names=db "
                        "-F desired_mem,desired_proc_units"),
            profile);
  // Once down, the partition gives back what it held last.
  EXPECT_EQ(console.Out("chsysstate -r lpar -m sys1 -o osshutdown -n db"), "");
  // ASSERT, because if db never comes down, the pool check below would say nothing about what it
  // gave back.
  ASSERT_TRUE(console.AwaitState("db", "Not Activated"));
  // 12288 = 9216 + 3072 and 3.0 = 1.75 + 1.25: the partition's last holdings, not its profile's,
  // return to the pool.
  EXPECT_EQ(console.Pool(), "12288 3.0");
}

TEST(DynamicResourcesTest, RefusalsChangeNothing) {
  struct Case {
    const char* line;
    const char* out;
  };
  const LifecycleConsole console(kStatesStay);
  // Snapshot of everything visible, so the end can show that no refusal changed anything.
  const std::string before = console.Everything();
  // Traced: web is not active and quiet has no RMC. 9000 MB exceeds the 8192 free. ded holds 4096,
  // so +6000 gives 10096, over its 8192 maximum. db holds 4096, so -3000 leaves 1096, under 2048.
  // 2.5 units exceed the 2.0 free, while +1.5 fits the pool but gives db 2.5, over its maximum.
  // --id 2 is db, whose 1.0 less 0.75 leaves 0.25, under 0.5.
  for (const Case& c : {
           Case{"chhwres -r mem -m sys1 -o a -p web -q 256",
                "HSCL2957 There is currently no RMC connection between the management console "
                "and the partition web. The partition must be active for dynamic changes.\n"},
           Case{"chhwres -r proc -m sys1 -o a -p quiet --procunits 0.1",
                "HSCL2957 There is currently no RMC connection between the management console "
                "and the partition quiet. The operating system must answer over RMC for dynamic "
                "changes.\n"},
           Case{"chhwres -r mem -m sys1 -o a -p db -q 9000",
                "HSCL2930 Managed system sys1 does not have enough memory available: 9000 MB "
                "were requested and 8192 MB are available.\n"},
           Case{"chhwres -r mem -m sys1 -o a -p ded -q 6000",
                "HSCL2935 Partition ded would have 10096 MB of memory, more than its current "
                "maximum of 8192 MB.\n"},
           Case{"chhwres -r mem -m sys1 -o r -p db -q 3000",
                "HSCL2936 Partition db would have 1096 MB of memory, less than its current "
                "minimum of 2048 MB.\n"},
           Case{"chhwres -r proc -m sys1 -o a -p db --procunits 2.5",
                "HSCL2931 Managed system sys1 does not have enough processing units available: "
                "2.5 were requested and 2.0 are available.\n"},
           Case{"chhwres -r proc -m sys1 -o a -p db --procunits 1.5",
                "HSCL2935 Partition db would have 2.5 processing units, more than its current "
                "maximum of 2.0.\n"},
           Case{"chhwres -r proc -m sys1 -o r --id 2 --procunits 0.75",
                "HSCL2936 Partition db would have 0.25 processing units, less than its current "
                "minimum of 0.5.\n"},
           Case{"chhwres -r proc -m sys1 -o a -p ded --procunits 0.1",
                "HSCL0596 The processing units of partition ded cannot be changed because it "
                "uses dedicated processors.\n"},
           Case{"chhwres -r mem -m sys1 -o a -p nosuch -q 256",
                "HSCL8012 The partition named nosuch was not found.\n"},
           Case{"chhwres -r mem -m sys9 -o a -p db -q 256",
                "HSCL8012 The managed system sys9 was not found.\n"},
       }) {
    const shell::Outcome outcome = console.Run(c.line);
    EXPECT_EQ(outcome.out, c.out) << c.line;
    EXPECT_EQ(outcome.err, "") << c.line;
    EXPECT_EQ(outcome.status, 1) << c.line;
  }
  // No refusal may leave any trace in the world.
  EXPECT_EQ(console.Everything(), before);
}

// Usage errors come with status 1, empty stdout and the message on stderr; only the start of
// stderr is compared, because more text can follow the message.
TEST(DynamicResourcesTest, BadCommandLinesAreUsageErrors) {
  struct Case {
    const char* line;
    const char* err;  // the start of stderr
  };
  const LifecycleConsole console(kStatesStay);
  const std::string before = console.Everything();
  // Several cases test option combinations: -q with --procs, -t with -o a, -a with -o a, and
  // quantities with -o s are each refused on the combination itself.
  for (const Case& c : {
           Case{"chhwres -r mem -m sys1 -o a -p db", "A required option is missing: -q\n"},
           Case{"chhwres -r mem -m sys1 -o a -p db -q 0", "An invalid quantity was entered: 0\n"},
           Case{"chhwres -r mem -m sys1 -o a -p db -q 1.5", "An invalid quantity was entered"},
           Case{"chhwres -r mem -m sys1 -o a -p db --procunits 1",
                "The --procs and --procunits options are only valid with -r proc.\n"},
           Case{"chhwres -r proc -m sys1 -o a -p db -q 1 --procs 1",
                "The -q and --procs options cannot both be specified.\n"},
           Case{"chhwres -r proc -m sys1 -o a -p db",
                "A required option is missing: --procs or --procunits\n"},
           Case{"chhwres -r proc -m sys1 -o a -p db --procs 0",
                "An invalid number of processors was entered: 0\n"},
           Case{"chhwres -r proc -m sys1 -o a -p db --procunits 0.001",
                "An invalid number of processing units was entered: 0.001\n"},
           Case{"chhwres -r proc -m sys1 -o x -p db --procunits 0.1",
                "An invalid operation was entered: x\n"},
           Case{"chhwres -r proc -m sys1 -o a --procunits 0.1",
                "A required option is missing: -p or --id\n"},
           Case{"chhwres -r mem -m sys1 -o m -p db -q 256",
                "A required option is missing: -t or --tid\n"},
           Case{"chhwres -r mem -m sys1 -o a -p db -q 256 -t web",
                "The -t and --tid options are only valid with -o m.\n"},
           Case{"chhwres -r proc -m sys1 -o a -p db --procs 1 -a uncap_weight=3",
                "The -a option is only valid with -o s.\n"},
           Case{"chhwres -r proc -m sys1 -o s -p db --procs 1",
                "The -q, --procs and --procunits options are not valid with -o s.\n"},
           Case{"chhwres -r proc -m sys1 -o s -p db", "A required option is missing: -a\n"},
       }) {
    const shell::Outcome outcome = console.Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    EXPECT_EQ(outcome.out, "") << c.line;
    // On failure the whole of stderr is printed after the line, to show what came instead.
    EXPECT_TRUE(outcome.err.starts_with(c.err)) << c.line << "\n" << outcome.err;
  }
  // Usage errors are found before the world is touched, so it must match the snapshot.
  EXPECT_EQ(console.Everything(), before);
}

}  // namespace
}  // namespace vantrel::hmcsim

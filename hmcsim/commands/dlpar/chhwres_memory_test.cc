// chhwres -r mem -o m: memory moved between running partitions, the pool left as it was, and
// the refusals of either end, which change nothing.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/dlpar/dlpar_test_world.h"

namespace vantrel::hmcsim {
namespace {

using testing::DlparConsoleTest;

// Adds a listing of what app and db hold now to the shared DLPAR fixture.
class MemoryMoveTest : public DlparConsoleTest {
 protected:
  [[nodiscard]] std::string Holdings() const {
    // curr_mem of app then db, e.g. "3072 5120".
    return Held("mem", "app", "curr_mem") + " " + Held("mem", "db", "curr_mem");
  }
};

// Both partitions start at 4096 MB. Moving 1024 from app gives 3072 and 5120. Moving 3072 back
// from db (id 3) to app (id 2) gives 6144 and 2048.
TEST_F(MemoryMoveTest, MovesMemoryWithoutTouchingThePoolOrTheProfiles) {
  const std::string profiles = Out("lssyscfg -r prof -m sys1");
  EXPECT_EQ(Out("chhwres -r mem -m sys1 -o m -p app -t db -q 1024"), "");
  EXPECT_EQ(Holdings(), "3072 5120");
  EXPECT_EQ(Out("chhwres -r mem -m sys1 -o m --id 3 --tid 2 -q 3072"), "");
  EXPECT_EQ(Holdings(), "6144 2048");
  // Free memory and units read the same after both moves, since what a source gives up goes
  // straight to its target.
  EXPECT_EQ(Pool(), "16384 4.0");
  EXPECT_EQ(Out("lssyscfg -r prof -m sys1"), profiles);
}

TEST_F(MemoryMoveTest, RefusalsOfEitherEndChangeNothing) {
  // app at its maximum, so that a move to it is refused after its source gave up the memory.
  EXPECT_EQ(Out("chhwres -r mem -m sys1 -o a -p app -q 4096"), "");
  struct Case {
    const char* line;
    const char* out;
  };
  const std::string before = Everything();
  for (const Case& c : {
           // db can give 1024 and keep 3072, but app would reach 9216, so the refusal comes from
           // the target after the source passed its own check. The snapshot still shows no change.
           Case{"chhwres -r mem -m sys1 -o m -p db -t app -q 1024",
                "HSCL2935 Partition app would have 9216 MB of memory, more than its current "
                "maximum of 8192 MB.\n"},
           Case{"chhwres -r mem -m sys1 -o m -p db -t app -q 3072",
                "HSCL2936 Partition db would have 1024 MB of memory, less than its current "
                "minimum of 2048 MB.\n"},
           Case{"chhwres -r mem -m sys1 -o m -p db -t quiet -q 256",
                "HSCL2957 There is currently no RMC connection between the management console "
                "and the partition quiet. The operating system must answer over RMC for dynamic "
                "changes.\n"},
           Case{"chhwres -r mem -m sys1 -o m -p db -t nosuch -q 256",
                "HSCL8012 The partition named nosuch was not found.\n"},
           Case{"chhwres -r mem -m sys1 -o m -p db --tid 3 -q 256",
                "HSCL2939 Partition db cannot be both the source and the target of a move.\n"},
       }) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.out, c.out) << c.line;
    EXPECT_EQ(outcome.status, 1) << c.line;
  }
  EXPECT_EQ(Everything(), before);
  // Each line is refused without stdout output: both -t and --tid, a non-numeric --tid, and -o s
  // with mem_weight. Each line runs twice, once for status and once for output.
  for (const char* line : {"chhwres -r mem -m sys1 -o m -p db -t app --tid 2 -q 256",
                           "chhwres -r mem -m sys1 -o m -p db --tid x -q 256",
                           "chhwres -r mem -m sys1 -o s -p db -a mem_weight=3"}) {
    EXPECT_EQ(Run(line).status, 1) << line;
    EXPECT_EQ(Run(line).out, "") << line;
  }
}

}  // namespace
}  // namespace vantrel::hmcsim

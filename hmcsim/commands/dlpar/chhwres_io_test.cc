// chhwres -r io: physical slots given to running partitions, taken from them and moved between
// them, as lshwres then lists the owners; the console's refusals change nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hmcsim/commands/dlpar/dlpar_test_world.h"

namespace vantrel::hmcsim {
namespace {

using testing::DlparConsoleTest;

// Adds a one-line listing of every slot's owner to the shared DLPAR console fixture.
class DynamicSlotsTest : public DlparConsoleTest {
 protected:
  // Each slot's owner by ID: "2,none,1".
  [[nodiscard]] std::string Owners() const {
    // Prints one line per slot in listing order, with lpar_id "none" for a free slot.
    std::string owners = Out("lshwres -r io -m sys1 --rsubtype slot -F lpar_id");
    std::ranges::replace(owners, '\n', ',');
    // Drops the comma left by the output's final newline, so three slots read "2,none,1".
    owners.pop_back();
    return owners;
  }
};

// Traces owners from "2,none,1": app (id 2) gets the free 21010011; --id 2 gives back 21010010;
// app moves 21010011 to vios1 (id 1); db (id 3) takes 21010010; --rsubtype slot moves it to
// partition 4.
TEST_F(DynamicSlotsTest, GivesTakesAndMovesSlotsButNoProfile) {
  struct ChhwresIoStep {
    const char* line;
    const char* owners;  // of 21010010, 21010011, 21010012 afterwards
  };
  // Snapshot of the profiles, so the last check shows that no step touched them.
  const std::string profiles = Out("lssyscfg -r prof -m sys1");
  ASSERT_EQ(Owners(), "2,none,1");
  for (const ChhwresIoStep& step : {
           ChhwresIoStep{"chhwres -r io -m sys1 -o a -p app -l 21010011", "2,2,1"},
           ChhwresIoStep{"chhwres -r io -m sys1 -o r --id 2 -l 21010010", "none,2,1"},
           ChhwresIoStep{"chhwres -r io -m sys1 -o m -p app -t vios1 -l 21010011", "none,1,1"},
           ChhwresIoStep{"chhwres -r io -m sys1 -o a -p db -l 21010010", "3,1,1"},
           ChhwresIoStep{"chhwres -r io -m sys1 --rsubtype slot -o m -p db --tid 4 -l 21010010",
                         "4,1,1"},
       }) {
    const shell::Outcome outcome = Run(step.line);
    // Owners are compared after every step, and the line and its output go into the failure
    // message.
    EXPECT_EQ(Owners(), step.owners) << step.line << "\n" << outcome.out << outcome.err;
  }
  // Final owners by name: partition 4 is batch, and vios1 holds both other slots.
  EXPECT_EQ(Out("lshwres -r io -m sys1 --rsubtype slot -F drc_index,lpar_name"),
            "21010010,batch\n21010011,vios1\n21010012,vios1\n");
  EXPECT_EQ(Out("lssyscfg -r prof -m sys1"), profiles);
}

// Each line must fail with status 1 and print the refusal, and the snapshot in Everything() must
// be unchanged at the end.
TEST_F(DynamicSlotsTest, RefusalsChangeNothing) {
  struct Case {
    const char* line;
    const char* out;
  };
  const std::string before = Everything();
  for (const Case& c : {
           // In order, the cases cover: a slot that is not free, removal by a non-owner, a move
           // from a non-owner, an unknown slot, a target without RMC, a move to an inactive
           // partition, an unknown partition and an unknown system.
           Case{"chhwres -r io -m sys1 -o a -p app -l 21010012",
                "HSCL059A The I/O slot 21010012 is assigned to partition vios1.\n"},
           Case{"chhwres -r io -m sys1 -o r -p app -l 21010011",
                "HSCL059C The I/O slot 21010011 is not assigned to partition app.\n"},
           Case{"chhwres -r io -m sys1 -o m -p app -t db -l 21010012",
                "HSCL059C The I/O slot 21010012 is not assigned to partition app.\n"},
           Case{"chhwres -r io -m sys1 -o a -p app -l 2101FFFF",
                "HSCL0599 The I/O slot 2101FFFF was not found on managed system sys1.\n"},
           Case{"chhwres -r io -m sys1 -o a -p quiet -l 21010011",
                "HSCL2957 There is currently no RMC connection between the management console "
                "and the partition quiet. The operating system must answer over RMC for dynamic "
                "changes.\n"},
           Case{"chhwres -r io -m sys1 -o m -p app -t off -l 21010010",
                "HSCL2957 There is currently no RMC connection between the management console "
                "and the partition off. The partition must be active for dynamic changes.\n"},
           Case{"chhwres -r io -m sys1 -o a -p nosuch -l 21010011",
                "HSCL8012 The partition named nosuch was not found.\n"},
           Case{"chhwres -r io -m sys9 -o a -p app -l 21010011",
                "HSCL8012 The managed system sys9 was not found.\n"},
       }) {
    const shell::Outcome outcome = Run(c.line);
    // Refusals are printed on stdout and compared whole.
    EXPECT_EQ(outcome.out, c.out) << c.line;
    EXPECT_EQ(outcome.status, 1) << c.line;
  }
  struct Usage {
    const char* line;
    const char* err;  // the start of stderr
  };
  // Usage errors are checked on stderr by their start only, since chhwres's usage text follows the
  // message.
  for (const Usage& c : {
           Usage{"chhwres -r io -m sys1 -o a -p app", "A required option is missing: -l\n"},
           // -s is the virtual slot option of -r virtualio.
           Usage{"chhwres -r io -m sys1 -o a -p db -s 21010010",
                 "An invalid option was entered: -s\n"},
           Usage{"chhwres -r io -m sys1 -o a -p app -l slot5",
                 "An invalid DRC index was entered: slot5\n"},
           Usage{"chhwres -r io -m sys1 -o m -p app -l 21010010",
                 "A required option is missing: -t or --tid\n"},
           Usage{"chhwres -r io -m sys1 -o x -p app -l 21010010",
                 "An invalid operation was entered: x\n"},
       }) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    EXPECT_TRUE(outcome.err.starts_with(c.err)) << c.line << "\n" << outcome.err;
  }
  // One comparison after all the lines shows that none of them, refused or misused, changed
  // anything.
  EXPECT_EQ(Everything(), before);
}

}  // namespace
}  // namespace vantrel::hmcsim

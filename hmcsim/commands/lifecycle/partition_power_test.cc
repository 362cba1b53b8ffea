// chsysstate -r lpar: partitions started and stopped over time, the resources they take from
// and give back to the system's pool, and the console's refusals.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <fmt/format.h>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

using namespace std::chrono_literals;
using testing::kStatesPass;
using testing::kStatesStay;
using testing::LifecycleConsole;

// A stop that is over at once and a start that never ends: a restart is caught on its way up.
constexpr StateDurations kCaughtStarting{.activation = 1h, .shutdown = 0ms};

// Each case runs on two fresh consoles: one whose states never advance, to see the start as it
// begins, and one whose states pass, to see where its boot mode leads.
TEST(PartitionStartTest, StartsPassThroughStartingToTheirBootModesState) {
  struct Case {
    const char* line;
    const char* final_state;
    // Running partitions show an active RMC connection; one held in Open Firmware by -b sms or -b
    // of shows inactive.
    const char* rmc_state;  // once there
    const char* boot_mode;
    // Empty when no -f is given, because Activate applies a profile, and so sets curr_profile,
    // only when one is named.
    const char* curr_profile;
  };
  for (const Case& c : {
           // The sms case picks web by --id 1, and the last case names the system as
           // type-model*serial instead of sys1; both must reach the same partition.
           Case{"chsysstate -r lpar -m sys1 -o on -n web -f normal", "Running", "active", "norm",
                "normal"},
           // Without a profile the partition starts with what it was configured with.
           Case{"chsysstate -r lpar -m sys1 -o on -n web", "Running", "active", "norm", ""},
           Case{"chsysstate -r lpar -m sys1 -o on --id 1 -f normal -b sms", "Open Firmware",
                "inactive", "sms", "normal"},
           Case{"chsysstate -r lpar -m sys1 -o on -n web -b of", "Open Firmware", "inactive", "of",
                ""},
           Case{"chsysstate -r lpar -m 9009-22A*78C3200 -o on -n web -f normal -b dd", "Running",
                "active", "dd", "normal"},
       }) {
    const LifecycleConsole starting(kStatesStay);
    EXPECT_EQ(starting.Out(c.line), "") << c.line;
    EXPECT_EQ(starting.State("web"), "Starting") << c.line;
    EXPECT_EQ(starting.Attribute("web", "rmc_state"), "inactive") << c.line;
    // The hypervisor hands the resources out as the start begins.
    EXPECT_EQ(starting.Held("web"), "4096 0.5") << c.line;
    // The pool had 8192 MB and 2.0 units before the start, and web's 4096 MB and 0.5 units leave
    // 4096 and 1.5.
    EXPECT_EQ(starting.Pool(), "4096 1.5") << c.line;

    // With states that pass, AwaitState waits for the scheduled change from Starting to the case's
    // final state.
    const LifecycleConsole started(kStatesPass);
    EXPECT_EQ(started.Out(c.line), "") << c.line;
    ASSERT_TRUE(started.AwaitState("web", c.final_state)) << c.line;
    EXPECT_EQ(started.Attribute("web", "rmc_state,boot_mode,curr_profile"),
              fmt::format("{},{},{}", c.rmc_state, c.boot_mode, c.curr_profile))
        << c.line;
    // Reaching the final state moves no resources: TakeResources runs only once, when the start
    // begins.
    EXPECT_EQ(started.Held("web"), "4096 0.5") << c.line;
    EXPECT_EQ(started.Pool(), "4096 1.5") << c.line;
  }
}

// Each stop is seen three times: caught while Shutting Down, after a shutdown that takes no time
// but a start that never ends, and once every state has passed.
TEST(PartitionStopTest, StopsEndNotActivatedAndRestartsComeBackRunning) {
  struct Case {
    const char* line;
    bool restart;
  };
  for (const Case& c : {
           Case{"chsysstate -r lpar -m sys1 -o osshutdown -n db", false},
           Case{"chsysstate -r lpar -m sys1 -o osshutdown --id 2 --immed", false},
           Case{"chsysstate -r lpar -m sys1 -o shutdown -n db", false},
           Case{"chsysstate -r lpar -m sys1 -o shutdown -n db --immed", false},
           Case{"chsysstate -r lpar -m sys1 -o osshutdown -n db --restart", true},
           Case{"chsysstate -r lpar -m sys1 -o osshutdown -n db --immed --restart", true},
           Case{"chsysstate -r lpar -m sys1 -o shutdown --id 2 --immed --restart", true},
           Case{"chsysstate -r lpar -m sys1 -o dumprestart -n db", true},
       }) {
    const LifecycleConsole stopping(kStatesStay);
    EXPECT_EQ(stopping.Out(c.line), "") << c.line;
    // The RMC connection drops as soon as the stop begins, not when the partition is down.
    EXPECT_EQ(stopping.Attribute("db", "state,rmc_state"), "Shutting Down,inactive") << c.line;
    // A partition keeps what it holds until it is down.
    EXPECT_EQ(stopping.Held("db"), "4096 1.0") << c.line;

    // With a zero shutdown the partition is down at once; a restart then waits an hour in
    // Starting, while a plain stop is already Not Activated.
    const LifecycleConsole caught(kCaughtStarting);
    EXPECT_EQ(caught.Out(c.line), "") << c.line;
    EXPECT_EQ(caught.State("db"), c.restart ? "Starting" : "Not Activated") << c.line;

    const LifecycleConsole stopped(kStatesPass);
    EXPECT_EQ(stopped.Out(c.line), "") << c.line;
    ASSERT_TRUE(stopped.AwaitState("db", c.restart ? "Running" : "Not Activated")) << c.line;
    if (c.restart) {
      EXPECT_EQ(stopped.Attribute("db", "rmc_state,os_version"), "active,AIX 7.3 7300-02-01-2345")
          << c.line;
      EXPECT_EQ(stopped.Held("db"), "4096 1.0") << c.line;
      // A restart keeps db's 4096 MB and 1.0 unit held, so the pool stays where it was.
      EXPECT_EQ(stopped.Pool(), "8192 2.0") << c.line;
    } else {
      EXPECT_EQ(stopped.Attribute("db", "rmc_state,os_version"), "inactive,Unknown") << c.line;
      EXPECT_EQ(stopped.Held("db"), "0 0.0") << c.line;
      // db's 4096 MB and 1.0 unit return to the pool: 8192 + 4096 = 12288 MB and 2.0 + 1.0 = 3.0
      // units.
      EXPECT_EQ(stopped.Pool(), "12288 3.0") << c.line;
    }
  }
}

// TakeResources clips each desired amount to what is free, so greedy gets 8192 MB and 2.0 units
// and empties the pool; its minimums must fit within that, or it would be refused.
TEST(PartitionStartTest, AStartGetsWhatThePoolHasDownToItsMinimum) {
  const LifecycleConsole console(kStatesPass);
  // "greedy" desires 16384 MB and 4.0 units; the pool has 8192 MB and 2.0.
  EXPECT_EQ(console.Out("chsysstate -r lpar -m sys1 -o on -n web -f greedy"), "");
  ASSERT_TRUE(console.AwaitState("web", "Running"));
  EXPECT_EQ(console.Held("web"), "8192 2.0");
  EXPECT_EQ(console.Pool(), "0 0.0");
  // Nothing is left for another start.
  const shell::Outcome next = console.Run("chsysstate -r lpar -m sys1 -o shutdown --immed -n db");
  EXPECT_EQ(next.status, 0) << next.out;
  ASSERT_TRUE(console.AwaitState("db", "Not Activated"));
  EXPECT_EQ(console.Pool(), "4096 1.0");

  EXPECT_EQ(console.Out("chsysstate -r lpar -m sys1 -o osshutdown -n web"), "");
  ASSERT_TRUE(console.AwaitState("web", "Not Activated"));
  EXPECT_EQ(console.Held("web"), "0 0.0");
  // web returns the 8192 MB and 2.0 units it was given, not the 16384 and 4.0 it desired: 4096 +
  // 8192 = 12288 MB.
  EXPECT_EQ(console.Pool(), "12288 3.0");
}

// All cases run on one console whose whole state is taken first and compared after the last case,
// so a refusal that left a change behind would show.
TEST(PartitionPowerRefusalTest, RefusalsChangeNothing) {
  struct Case {
    const char* line;
    const char* out;
  };
  const LifecycleConsole console(kStatesStay);
  const std::string before = console.Everything();
  for (const Case& c : {
           // db is already active, so a start is refused before its profile or resources are
           // looked at.
           Case{"chsysstate -r lpar -m sys1 -o on -n db",
                "HSCL05EA The partition must be in the Not Activated state to perform this "
                "operation.\n"},
           Case{"chsysstate -r lpar -m sys1 -o on -n web -f nosuch",
                "HSCL8012 The profile named nosuch of partition web was not found.\n"},
           Case{"chsysstate -r lpar -m sys1 -o on -n web -f huge",
                "HSCL0331 Partition web cannot be activated: it needs at least 16384 MB of "
                "memory, and managed system sys1 has 8192 MB available.\n"},
           Case{"chsysstate -r lpar -m sys1 -o osshutdown -n quiet",
                "HSCL0DB4 The operating system of partition quiet cannot be shut down because "
                "there is no active RMC connection between the management console and the "
                "partition.\n"},
           Case{"chsysstate -r lpar -m sys1 -o osshutdown -n web",
                "HSCL1558 The partition web cannot be shut down because it is in the Not "
                "Activated state.\n"},
           Case{"chsysstate -r lpar -m sys1 -o shutdown --immed --restart -n web",
                "HSCL1558 The partition web cannot be restarted because it is in the Not "
                "Activated state.\n"},
           Case{"chsysstate -r lpar -m sys1 -o dumprestart --id 1",
                "HSCL1558 The partition web cannot be restarted because it is in the Not "
                "Activated state.\n"},
           Case{"chsysstate -r lpar -m sys1 -o on -n nosuch",
                "HSCL8012 The partition named nosuch was not found.\n"},
           Case{"chsysstate -r lpar -m sys1 -o shutdown --immed --id 9",
                "HSCL8012 The partition with ID 9 was not found.\n"},
           Case{"chsysstate -r lpar -m sys9 -o on -n web",
                "HSCL8012 The managed system sys9 was not found.\n"},
           Case{"chsysstate -r lpar -m sys2 -o on -n off",
                "HSCL0376 The operation cannot be performed because managed system sys2 is in "
                "the Power Off state.\n"},
       }) {
    // Refusals print the console's message on stdout, leave stderr empty and exit 1.
    const shell::Outcome outcome = console.Run(c.line);
    EXPECT_EQ(outcome.out, c.out) << c.line;
    EXPECT_EQ(outcome.err, "") << c.line;
    EXPECT_EQ(outcome.status, 1) << c.line;
  }
  EXPECT_EQ(console.Everything(), before);
}

// Usage errors, unlike refusals, print nothing on stdout and give the reason followed by the usage
// text on stderr.
TEST(PartitionPowerRefusalTest, BadCommandLinesAreUsageErrors) {
  struct Case {
    const char* line;
    const char* reason;
  };
  const LifecycleConsole console(kStatesStay);
  const std::string before = console.Everything();
  for (const Case& c : {
           Case{"chsysstate -r lpar -m sys1 -o on -n web -b net",
                "An invalid boot mode was entered: net."},
           Case{"chsysstate -r lpar -o on -n web", "A required option is missing: -m"},
           Case{"chsysstate -r lpar -m sys1 -o on", "A required option is missing: -n or --id"},
           Case{"chsysstate -r lpar -m sys1 -o on -n web --id 1",
                "The -n and --id options cannot both be specified."},
           Case{"chsysstate -r lpar -m sys1 -o sleep -n db", "An invalid operation was entered"},
           Case{"chsysstate -r lpar -m sys1 -o shutdown -n db -f normal",
                "The -f and -b options are only valid with -o on."},
           Case{"chsysstate -r lpar -m sys1 -o on -n web --immed",
                "The --immed and --restart options are only valid with -o shutdown"},
           Case{"chsysstate -r lpar -m sys1 -o shutdown -n db --restart",
                "The --restart option is only valid with the --immed option."},
       }) {
    const shell::Outcome outcome = console.Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    EXPECT_EQ(outcome.out, "") << c.line;
    // Only the start is compared, because the usage text follows the reason.
    EXPECT_TRUE(outcome.err.starts_with(c.reason)) << c.line << "\n" << outcome.err;
    EXPECT_NE(outcome.err.find("\nUsage: chsysstate"), std::string::npos) << c.line;
  }
  EXPECT_EQ(console.Everything(), before);
}

// A stop that never finishes, as a test makes one to see how its client copes: the partition
// stays Shutting Down, refuses what needs it off or its RMC, and takes a harder stop.
TEST(PartitionStopTest, AStopThatNeverEndsKeepsThePartitionShuttingDown) {
  const LifecycleConsole console(kStatesStay);
  EXPECT_EQ(console.Out("chsysstate -r lpar -m sys1 -o osshutdown -n db"), "");
  EXPECT_TRUE(console.Run("chsysstate -r lpar -m sys1 -o on -n db").out.starts_with("HSCL05EA"));
  // Its RMC connection went inactive when the stop began, so a second osshutdown is refused for
  // that reason.
  EXPECT_TRUE(
      console.Run("chsysstate -r lpar -m sys1 -o osshutdown -n db").out.starts_with("HSCL0DB4"));
  EXPECT_TRUE(console.Run("chhwres -r mem -m sys1 -o a -p db -q 256").out.starts_with("HSCL2957"));
  EXPECT_TRUE(console.Run("rmsyscfg -r lpar -m sys1 -n db").out.starts_with("HSCL05EA"));
  // An immediate shutdown is still accepted on top of the stop under way, and leaves the partition
  // Shutting Down.
  EXPECT_EQ(console.Out("chsysstate -r lpar -m sys1 -o shutdown --immed -n db"), "");
  EXPECT_EQ(console.State("db"), "Shutting Down");
  // Its resources stay held, since they return only once it reaches Not Activated.
  EXPECT_EQ(console.Held("db"), "4096 1.0");
}

}  // namespace
}  // namespace vantrel::hmcsim

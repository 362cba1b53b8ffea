// chsysstate -r sys and chhwres --rsubtype vswitch: changes to a managed system, seen
// through the listings.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

using testing::SystemsConsoleTest;

// One step of a scenario: a line, what it answers, and the state of sys1 afterwards.
struct Step {
  const char* line;
  int status;
  const char* out_prefix;  // the start of stdout ("" for a silent success)
  // The expected sys1 state line; left null in the switch test, which never reads it.
  const char* state_after;
};

// The steps run in order on one fixture, each starting where the last left sys1: "on" is refused
// while Operating, "off" gives Power Off, "onstandby" then gives Standby, and "--immed --restart"
// leaves it in Standby.
TEST_F(SystemsConsoleTest, ChsysstateMovesTheSystemThroughItsStates) {
  for (const Step& step : {
           Step{"chsysstate -r sys -m sys1 -o on", 1, "HSCL", "Operating"},
           Step{"chsysstate -r sys -m sys1 -o onstandby", 1, "HSCL", "Operating"},
           Step{"chsysstate -r sys -m sys1 -o off", 0, "", "Power Off"},
           Step{"chsysstate -r sys -m sys1 -o off --immed", 1, "HSCL", "Power Off"},
           Step{"chsysstate -r sys -m sys1 -o onstandby", 0, "", "Standby"},
           Step{"chsysstate -r sys -m sys1 -o off --immed --restart", 0, "", "Standby"},
           Step{"chsysstate -r sys -m 9009-22A*78C3200 -o off --immed", 0, "", "Power Off"},
           Step{"chsysstate -r sys -m sys1 -o rebuild", 0, "", "Power Off"},
           Step{"chsysstate -r sys -m sys1 -o on", 0, "", "Operating"},
           Step{"chsysstate -r sys -m nosuch -o on", 1,
                "HSCL8012 The managed system nosuch was not found.\n", "Operating"},
       }) {
    const shell::Outcome outcome = Run(step.line);
    EXPECT_EQ(outcome.status, step.status) << step.line;
    // starts_with("") always holds, so a silent step needs the exact check that follows.
    EXPECT_TRUE(outcome.out.starts_with(step.out_prefix)) << step.line << "\n" << outcome.out;
    if (step.out_prefix[0] == '\0') {
      EXPECT_EQ(outcome.out, "") << step.line;
    }
    // Refusals here land on stdout with status 1, never on stderr.
    EXPECT_EQ(outcome.err, "") << step.line;
    // Reading the state back after every step shows that a refused step left it unchanged.
    EXPECT_EQ(Out("lssyscfg -r sys -m sys1 -F state"), std::string(step.state_after) + "\n")
        << step.line;
  }
  // A refusal names the system and its state.
  EXPECT_NE(Run("chsysstate -r sys -m sys1 -o on").out.find("sys1 is in the Operating state"),
            std::string::npos);
}

// Each malformed line fails before any change: status 1, nothing on stdout, and stderr opening
// with the reason, then a usage block.
TEST_F(SystemsConsoleTest, ChsysstateRejectsBadCommandLines) {
  struct Case {
    const char* line;
    const char* reason;
  };
  for (const Case& c : {
           Case{"chsysstate -m sys1 -o on", "A required option is missing: -r"},
           Case{"chsysstate -r sys -o on", "A required option is missing: -m"},
           Case{"chsysstate -r sys -m sys1", "A required option is missing: -o"},
           Case{"chsysstate -r sys -m sys1 -o sleep", "An invalid operation was entered: sleep"},
           Case{"chsysstate -r sys -m sys1 -o on --immed",
                "The --immed and --restart options are only valid with -o off."},
           // The console restarts a system only as an immediate power off.
           Case{"chsysstate -r sys -m sys1 -o off --restart",
                "The --restart option is only valid with the --immed option."},
       }) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    EXPECT_EQ(outcome.out, "") << c.line;
    EXPECT_TRUE(outcome.err.starts_with(c.reason)) << c.line << "\n" << outcome.err;
    EXPECT_NE(outcome.err.find("\nUsage: chsysstate"), std::string::npos) << c.line;
  }
  // sys1 is still Operating, so no refused line changed it.
  EXPECT_EQ(Out("lssyscfg -r sys -m sys1 -F state"), "Operating\n");
}

// Repeating an add or a removal is refused, and so is removing the switch listed as Default.
// Options may come in any order, and a quoted name may hold a blank.
TEST_F(SystemsConsoleTest, ChhwresAddsAndRemovesVirtualSwitches) {
  for (const Step& step : {
           Step{"chhwres -r virtualio -m sys1 --rsubtype vswitch -o a --vswitch \"VSW NEW\"", 0,
                "", nullptr},
           Step{"chhwres -r virtualio -m sys1 --rsubtype vswitch -o a --vswitch \"VSW NEW\"", 1,
                "HSCL3E02 ", nullptr},
           Step{"chhwres -r virtualio -m sys1 -o a --rsubtype vswitch --vswitch VSW_TWO", 0, "",
                nullptr},
           Step{"chhwres -r virtualio -m sys1 -o r --rsubtype vswitch --vswitch VSW_BACKUP", 0, "",
                nullptr},
           Step{"chhwres -r virtualio -m sys1 -o r --rsubtype vswitch --vswitch VSW_BACKUP", 1,
                "HSCL3E03 ", nullptr},
           Step{"chhwres -r virtualio -m sys1 -o r --rsubtype vswitch --vswitch ETHERNET0", 1,
                "HSCL3E04 ", nullptr},
           Step{"chhwres -r virtualio -m nosuch --rsubtype vswitch -o a --vswitch X", 1,
                "HSCL8012 The managed system nosuch was not found.\n", nullptr},
       }) {
    const shell::Outcome outcome = Run(step.line);
    // The stderr text is printed with a wrong status to show why it differed.
    EXPECT_EQ(outcome.status, step.status) << step.line << "\n" << outcome.err;
    EXPECT_TRUE(outcome.out.starts_with(step.out_prefix)) << step.line << "\n" << outcome.out;
    if (step.out_prefix[0] == '\0') {
      EXPECT_EQ(outcome.out, "") << step.line;
    }
  }
  // ETHERNET0's VLAN list is quoted because it holds a comma. The new switches show none, and
  // VSW_BACKUP is gone.
  const std::string changed = "ETHERNET0(Default),\"1,100\"\nVSW NEW,none\nVSW_TWO,none\n";
  EXPECT_EQ(Out("lshwres -r virtualio -m sys1 --rsubtype vswitch -F vswitch,vlan_ids"), changed);

  // A switch has no attributes for -a: the names the console's REST API gives a switch are
  // unknown attributes here, refused before anything changes.
  struct Refusal {
    const char* line;
    const char* attribute;
  };
  // Each bad -a is reported on stdout with status 1 and empty stderr, naming the attribute.
  for (const Refusal& c : {
           Refusal{"chhwres -r virtualio -m sys1 --rsubtype vswitch -o a -a \"switch_name=VSW X\"",
                   "switch_name"},
           Refusal{"chhwres -r virtualio -m sys1 --rsubtype vswitch -o r -a switch_name=VSW_TWO",
                   "switch_name"},
           Refusal{"chhwres -r virtualio -m sys1 --rsubtype vswitch -o a --vswitch VSW_X "
                   "-a switch_mode=VEPA",
                   "switch_mode"},
           Refusal{"chhwres -r virtualio -m sys1 --rsubtype vswitch -o a --vswitch VSW_X -a vlan=5",
                   "vlan"},
       }) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    EXPECT_EQ(outcome.out, fmt::format("An invalid attribute was entered.  The invalid attribute "
                                       "is {}.  Please correct your entry and retry the "
                                       "command.\n",
                                       c.attribute))
        << c.line;
    EXPECT_EQ(outcome.err, "") << c.line;
  }

  // A missing --vswitch and the unknown operation x are usage errors, reported on stderr.
  for (const char* line : {"chhwres -r virtualio -m sys1 --rsubtype vswitch -o a",
                           "chhwres -r virtualio -m sys1 --rsubtype vswitch -o x --vswitch A"}) {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 1) << line;
    EXPECT_NE(outcome.err.find("\nUsage: chhwres"), std::string::npos) << line;
  }
  // The listing matches the one above, so neither the refusals nor the usage errors changed any
  // switch.
  EXPECT_EQ(Out("lshwres -r virtualio -m sys1 --rsubtype vswitch -F vswitch,vlan_ids"), changed);
}

// Eight threads each add ten switches, interleaving sys1 listings and sys2 power changes. Every
// name T{t}_{i} is unique, so no add should meet a duplicate refusal.
TEST_F(SystemsConsoleTest, ConcurrentChangesAllLand) {
  constexpr int kThreads = 8;
  constexpr int kSwitchesEach = 10;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < kSwitchesEach; ++i) {
        const shell::Outcome added = Run(fmt::format(
            "chhwres -r virtualio -m sys1 --rsubtype vswitch -o a --vswitch T{}_{}", t, i));
        EXPECT_EQ(added.status, 0) << added.out;
        // Readers see a whole listing while others change it.
        EXPECT_TRUE(Run("lshwres -r virtualio -m sys1 --rsubtype vswitch").out.starts_with(
            "vswitch=ETHERNET0(Default),"));
        (void)Run(t % 2 == 0 ? "chsysstate -r sys -m sys2 -o on"
                             : "chsysstate -r sys -m sys2 -o off");
      }
    });
  }
  // All workers must finish before the final counts are read.
  for (std::thread& thread : threads) thread.join();
  const std::string names = Out("lshwres -r virtualio -m sys1 --rsubtype vswitch -F vswitch");
  // The fixture starts with two switches, ETHERNET0 and VSW_BACKUP, as the previous test's listing
  // shows. Eight threads times ten adds gives 82 lines.
  EXPECT_EQ(std::ranges::count(names, '\n'), 2 + kThreads * kSwitchesEach);
  const std::string state = Out("lssyscfg -r sys -m sys2 -F state");
  // Whichever power change ran last decides the state, so either result is accepted.
  EXPECT_TRUE(state == "Operating\n" || state == "Power Off\n") << state;
}

}  // namespace
}  // namespace vantrel::hmcsim

// The console's commands, byte for byte as the console prints them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "hmcsim/console/console.h"
#include "hmcsim/testing/test_worlds.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim {
namespace {

// A world that fails to parse records a test failure and yields a World built from default
// WorldData, so the test still runs and reports its own failures.
World LoadWorld(const std::string& json) {
  auto data = ParseWorld(json);
  EXPECT_TRUE(data.has_value()) << data.error();
  return World(data.value_or(WorldData{}));
}

// world_ is declared before console_ so it exists when the console is built on it; each test
// starts from the frozen world, logged in as hscroot.
class CommandsTest : public ::testing::Test {
 protected:
  // Runs a full command line, pipes and all, through the console.
  shell::Outcome Run(const std::string& line) const { return console_.Execute(line); }

  World world_ = LoadWorld(testing::kFrozenWorldJson);
  Console console_{world_, "hscroot"};
};

// The version value spans several lines inside one pair of quotes, followed by base_version in its
// own quotes, all on stdout with status 0.
TEST_F(CommandsTest, LshmcVersionIsTheQuotedMultiLineForm) {
  const shell::Outcome outcome = Run("lshmc -V");
  EXPECT_EQ(outcome.out,
            "\"version= Version: 9\n"
            " Release: 1\n"
            " Service Pack: 941\n"
            "HMC Build level 2004200914\n"
            "MH01860: Required fix for HMC V9R1 M941 (04-22-2021)\n"
            "\",\"base_version=V9R1\n"
            "\"\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
}

// The example world has no fix line, so its version value ends after the build level.
TEST_F(CommandsTest, ExampleWorldVersionMatchesTheConsoleLayout) {
  World example = LoadWorld(testing::ExampleWorldJson());
  const Console console(example, "hscroot");
  EXPECT_EQ(console.Execute("lshmc -V").out,
            "\"version= Version: 10\n Release: 3\n Service Pack: 1050\nHMC Build level "
            "2306080311\n\",\"base_version=V10R3\n\"\n");
}

// Only values that contain commas are quoted, such as the two addresses of a host with two
// interfaces, and the whole record stays on a single line.
TEST_F(CommandsTest, LshmcNetworkQuotesOnlyValuesWithCommas) {
  World example = LoadWorld(testing::ExampleWorldJson());
  const std::string two_interfaces = Console(example, "hscroot").Execute("lshmc -n").out;
  EXPECT_TRUE(two_interfaces.starts_with(
      "hostname=hmc01,domain=example.com,\"ipaddr=192.168.100.10,10.20.0.5\","
      "\"networkmask=255.255.255.0,255.255.0.0\",gateway=192.168.100.1,"
      "\"nameserver=192.168.100.2,192.168.100.3\",domainsuffix=example.com,"))
      << two_interfaces;
  EXPECT_NE(two_interfaces.find(",ipv4addr_eth1=10.20.0.5,"), std::string::npos);
  EXPECT_TRUE(two_interfaces.ends_with(",tso_eth1=off\n"));
  // Exactly one newline: the record and its terminator.
  EXPECT_EQ(std::ranges::count(two_interfaces, '\n'), 1);

  // With one interface no value needs quotes, and an empty domainsuffix still appears as
  // domainsuffix=.
  const std::string one_interface = Run("lshmc -n").out;
  EXPECT_TRUE(one_interface.starts_with(
      "hostname=hmc9,domain=lab.example,ipaddr=10.1.2.3,networkmask=255.255.255.0,"
      "gateway=10.1.2.1,nameserver=10.1.2.53,domainsuffix=,"))
      << one_interface;
}

// -F keeps the comma quoting per value, uses the separator between the names as the output
// separator, and --header prints the field list first.
TEST_F(CommandsTest, LshmcFieldListPrintsBareValues) {
  struct Case {
    const char* line;
    const char* out;
  };
  World example = LoadWorld(testing::ExampleWorldJson());
  const Console console(example, "hscroot");
  for (const Case& c : {
           Case{"lshmc -n -F hostname", "hmc01\n"},
           Case{"lshmc -n -F hostname,ipaddr", "hmc01,\"192.168.100.10,10.20.0.5\"\n"},
           Case{"lshmc -n -F hostname:domain --header", "hostname:domain\nhmc01:example.com\n"},
           Case{"lshmc -V -F base_version", "\"V10R3\n\"\n"},
       }) {
    const shell::Outcome outcome = console.Execute(c.line);
    EXPECT_EQ(outcome.out, c.out) << c.line;
    EXPECT_EQ(outcome.status, 0) << c.line;
  }
}

// The invalid-attribute message goes to stdout, not stderr, with status 1.
TEST_F(CommandsTest, LshmcUnknownAttributeGivesTheInvalidAttributeMessage) {
  const shell::Outcome outcome = Run("lshmc -n -F hostname,bogus");
  EXPECT_EQ(outcome.out,
            "An invalid attribute was entered.  The invalid attribute is bogus.  Please correct "
            "your entry and retry the command.\n");
  EXPECT_EQ(outcome.status, 1);
}

// Each bad line fails with status 1, nothing on stdout, and a reason followed by the usage on
// stderr.
TEST_F(CommandsTest, LshmcRejectsBadCommandLinesWithUsage) {
  struct Case {
    const char* line;
    const char* reason;
  };
  for (const Case& c : {
           Case{"lshmc", "A required option is missing."},
           Case{"lshmc -x", "An invalid option was entered: -x"},
           Case{"lshmc --version", "An invalid option was entered: --version"},
           Case{"lshmc -V -n", "Only one of the following options"},
           Case{"lshmc -V -V", "Only one of the following options"},
           Case{"lshmc -V extra", "An invalid parameter was entered: extra"},
           Case{"lshmc -n -F name -F name", "The -F option was specified more than once."},
           Case{"lshmc -V --header", "The --header option is only valid with the -F option."},
       }) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    EXPECT_EQ(outcome.out, "") << c.line;
    EXPECT_TRUE(outcome.err.starts_with(c.reason)) << c.line << "\n" << outcome.err;
    EXPECT_NE(outcome.err.find("\nUsage: lshmc {-b | -D"), std::string::npos) << c.line;
  }
}

// The vpd value is one quoted block of starred lines, and its date line uses the console clock.
TEST_F(CommandsTest, LshmcVpdNamesTheConsoleMachine) {
  const std::string vpd = Run("lshmc -v").out;
  EXPECT_TRUE(vpd.starts_with("\"vpd=*FC ????????\n")) << vpd;
  EXPECT_NE(vpd.find("\n*N2 Wed May 01 10:03:04 CEST 2024\n"), std::string::npos) << vpd;
  EXPECT_NE(vpd.find("\n*TM 7063-CR1\n*SE ABC1234\n"), std::string::npos) << vpd;
  EXPECT_TRUE(vpd.ends_with("*RM V9R1M941.2004200914\n\"\n")) << vpd;
}

// The console clock is two hours ahead of UTC: 10:03:04 CEST is 08:03:04 UTC, %z prints +0200, and
// the day of month is space-padded as in May  1.
TEST_F(CommandsTest, DateUsesTheConsoleClockAndZone) {
  struct Case {
    const char* line;
    const char* out;
    const char* err;
    int status;
  };
  for (const Case& c : {
           Case{"date", "Wed May  1 10:03:04 CEST 2024\n", "", 0},
           Case{"date -u", "Wed May  1 08:03:04 UTC 2024\n", "", 0},
           Case{"date +%Y-%m-%dT%H:%M:%S%z", "2024-05-01T10:03:04+0200\n", "", 0},
           Case{"date +%s", "1714550584\n", "", 0},
           Case{"date -x", "", "date: invalid option -- 'x'\nTry 'date --help' for more "
                               "information.\n", 1},
           Case{"date tomorrow", "", "date: invalid date 'tomorrow'\n", 1},
       }) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.out, c.out) << c.line;
    EXPECT_EQ(outcome.err, c.err) << c.line;
    EXPECT_EQ(outcome.status, c.status) << c.line;
  }
}

// /proc/uptime holds fixed values in the frozen world, while /etc/passwd gets the no-such-file
// error of cat and status 1.
TEST_F(CommandsTest, UptimeComesFromProc) {
  EXPECT_EQ(Run("cat /proc/uptime").out, "12345.67 23456.78\n");
  const shell::Outcome missing = Run("cat /etc/passwd");
  EXPECT_EQ(missing.err, "cat: /etc/passwd: No such file or directory\n");
  EXPECT_EQ(missing.status, 1);
}

// The example world's clock runs, so the values read are at least the stored ones rather than
// equal to them.
TEST_F(CommandsTest, UptimeGrowsOnARunningClock) {
  World example = LoadWorld(testing::ExampleWorldJson());
  const Console console(example, "hscroot");
  double uptime = 0;
  double idle = 0;
  ASSERT_EQ(std::sscanf(console.Execute("cat /proc/uptime").out.c_str(), "%lf %lf", &uptime,
                        &idle),
            2);
  EXPECT_GE(uptime, 12345.67);
  EXPECT_GE(idle, 23456.78);
}

// The filters behave like their GNU counterparts: grep -q prints nothing and returns 1 when
// nothing matches, and a leading ! turns that into 0.
TEST_F(CommandsTest, PipelinesThroughTheWhitelistedFilters) {
  struct Case {
    const char* line;
    const char* out;
    int status;
  };
  for (const Case& c : {
           // Splitting HMC Build level 2004200914 on spaces makes the build number field 4; lshmc
           // -V has seven lines, which wc -l counts and tail -n +5 starts from the fifth.
           Case{"lshmc -V | grep 'HMC Build level' | cut -d' ' -f 4", "2004200914\n", 0},
           Case{"lshmc -V | grep -c Release", "1\n", 0},
           Case{"lshmc -V | grep -i 'service pack'", " Service Pack: 941\n", 0},
           Case{"lshmc -V | grep -q nothing-like-this", "", 1},
           Case{"lshmc -V | grep -qi RELEASE", "", 0},
           Case{"! lshmc -V | grep -q nothing-like-this", "", 0},
           Case{"lshmc -V | grep -v -E '^(\"| )' | head -n 1", "HMC Build level 2004200914\n", 0},
           Case{"lshmc -V | grep -n Release", "2: Release: 1\n", 0},
           Case{"lshmc -V | grep -F '(04-22'", "MH01860: Required fix for HMC V9R1 M941 "
                                                 "(04-22-2021)\n", 0},
           Case{"lshmc -V | wc -l", "7\n", 0},
           Case{"echo x | grep ''", "x\n", 0},
           Case{"lshmc -V | head -2 | tail -n 1", " Release: 1\n", 0},
           Case{"lshmc -V | tail -n +5 | head -n 1", "MH01860: Required fix for HMC V9R1 M941 "
                                                      "(04-22-2021)\n", 0},
           Case{"lshmc -n -F ipaddr,networkmask | cut -d, -f2", "255.255.255.0\n", 0},
           Case{"echo b a c | cut -d' ' -f 2-", "a c\n", 0},
           Case{"echo abcdef | cut -c 2-3,5", "bce\n", 0},
           Case{"echo no-delimiter | cut -d: -f2", "no-delimiter\n", 0},
           Case{"echo no-delimiter | cut -s -d: -f2", "", 0},
           Case{"echo -e 'b\\na\\nb\\nc' | sort", "a\nb\nb\nc\n", 0},
           Case{"echo -e 'b\\na\\nb\\nc' | sort -r -u", "c\nb\na\n", 0},
           Case{"echo -e '10\\n9\\n100' | sort -n", "9\n10\n100\n", 0},
           Case{"echo one two three | wc -w", "3\n", 0},
           Case{"echo abc | wc", "      1       1       4\n", 0},
           Case{"cat /proc/uptime | cut -d' ' -f1", "12345.67\n", 0},
           Case{"grep -c . /proc/uptime", "1\n", 0},
       }) {
    // Every case must leave stderr empty; plain wc on abc prints 1 line, 1 word and 4 bytes, each
    // right-aligned in seven columns and separated by single spaces.
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.out, c.out) << c.line;
    EXPECT_EQ(outcome.err, "") << c.line;
    EXPECT_EQ(outcome.status, c.status) << c.line;
  }
}

// Exit statuses follow each tool: grep and sort fail with 2, while cut, head and wc fail with 1,
// always with nothing on stdout.
TEST_F(CommandsTest, FiltersFailLikeGnuTools) {
  struct Case {
    const char* line;
    const char* err;
    int status;
  };
  for (const Case& c : {
           // A bad option, a missing argument and a missing pattern each add grep's usage line and
           // help hint, while a bad regular expression gives only the error.
           Case{"echo x | grep", "Usage: grep [OPTION]... PATTERNS [FILE]...\nTry 'grep --help' "
                                 "for more information.\n", 2},
           Case{"echo x | grep -z x", "grep: invalid option -- 'z'\nUsage: grep [OPTION]... "
                                      "PATTERNS [FILE]...\nTry 'grep --help' for more "
                                      "information.\n", 2},
           Case{"echo x | grep -e", "grep: option requires an argument -- 'e'\nUsage: grep "
                                    "[OPTION]... PATTERNS [FILE]...\nTry 'grep --help' for more "
                                    "information.\n", 2},
           Case{"echo x | grep '['", "grep: Invalid regular expression\n", 2},
           Case{"echo x | cut -d,", "cut: you must specify a list of bytes, characters, or "
                                    "fields\nTry 'cut --help' for more information.\n", 1},
           Case{"echo x | cut -d ab -f1", "cut: the delimiter must be a single character\nTry "
                                          "'cut --help' for more information.\n", 1},
           Case{"echo x | cut -f 0", "cut: invalid field value '0'\nTry 'cut --help' for more "
                                     "information.\n", 1},
           Case{"echo x | head -n many", "head: invalid number of lines: 'many'\n", 1},
           Case{"echo x | sort -k2", "sort: invalid option -- 'k'\nTry 'sort --help' for more "
                                     "information.\n", 2},
           Case{"echo x | wc -L", "wc: invalid option -- 'L'\nTry 'wc --help' for more "
                                  "information.\n", 1},
       }) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.out, "") << c.line;
    EXPECT_EQ(outcome.err, c.err) << c.line;
    EXPECT_EQ(outcome.status, c.status) << c.line;
  }
}

// Command substitution in any form, whether unquoted, backquoted or inside double quotes, is
// refused with status 1; the rest of the line after the semicolon never runs, so stdout stays
// empty.
TEST_F(CommandsTest, CommandSubstitutionIsRefusedAndEndsTheLine) {
  for (const char* line : {"echo $(lshmc -V); echo after", "echo `lshmc -V`; echo after",
                           "echo \"$(date)\"; echo after"}) {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.out, "") << line;
    EXPECT_TRUE(outcome.err.starts_with("/bin/bash: ")) << line;
    EXPECT_TRUE(outcome.err.ends_with(": restricted: cannot use command substitution\n")) << line;
    EXPECT_EQ(outcome.status, 1) << line;
  }
  // Single quotes and backslashes keep the same characters literal, so they print unchanged.
  EXPECT_EQ(Run("echo '$(date)' \\`date\\`").out, "$(date) `date`\n");
}

// An unknown command gets bash's answer: command not found on stderr and status 127.
TEST_F(CommandsTest, UnknownCommandsAreBashsCommandNotFound) {
  const shell::Outcome outcome = Run("last -b");
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "/bin/bash: last: command not found\n");
  EXPECT_EQ(outcome.status, 127);
}

// The variables and the tilde expand to the logged-in user's home and name and to the console's
// host name.
TEST_F(CommandsTest, LoginEnvironmentIsTheConsoleUsers) {
  EXPECT_EQ(Run("echo $HOME $USER $HOSTNAME ~").out,
            "/home/hscroot hscroot hmc9 /home/hscroot\n");
  // A variable assignment before a command is accepted, and the pipeline still prints the first
  // line of the version.
  EXPECT_EQ(Run("LANG=en_US lshmc -V | head -n 1").out, "\"version= Version: 9\n");
}

}  // namespace
}  // namespace vantrel::hmcsim

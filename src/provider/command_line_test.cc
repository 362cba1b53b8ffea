/*
 * Checks ParseCommandLine against Go's flag behaviour: the debug value each accepted command line
 * yields, and the exact texts of errors and help.
 */
#include "provider/command_line.h"

#include <gtest/gtest.h>

namespace vantrel::provider {
namespace {

TEST(CommandLineTest, DebugFlagAsGoParsesIt) {
  // Each row is an argument list and the debug value it must yield. Rows that stop at "stray" or
  // "--" leave later options unread, so "-nonsense" never fails.
  const struct {
    std::vector<std::string> arguments;
    bool want_debug;
  } accepted[] = {
      {{}, false},
      {{"-debug"}, true},
      {{"--debug"}, true},
      {{"-debug=true"}, true},
      {{"-debug=1"}, true},
      {{"-debug=false"}, false},
      {{"-debug", "-debug=F"}, false},
      {{"stray", "-nonsense"}, false},  // options end at the first other argument
      {{"--", "-debug"}, false},
  };
  for (const auto& c : accepted) {
    const auto parsed = ParseCommandLine("prog", c.arguments);
    // The argument list is printed on failure, since a row carries no name of its own.
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(std::get<CommandLine>(parsed).debug, c.want_debug);
  }
}

TEST(CommandLineTest, OtherOptionsAreErrors) {
  const auto unknown = ParseCommandLine("prog", {"-verbose"});
  ASSERT_TRUE(std::holds_alternative<UsageError>(unknown));
  // The full text pins the Go-style error line and the usage block appended after it.
  EXPECT_EQ(std::get<UsageError>(unknown).text,
            "flag provided but not defined: -verbose\nUsage of prog:\n  -debug\n    \tset to true "
            "to run the provider with support for debuggers like delve\n");

  const auto bad_value = ParseCommandLine("prog", {"-debug=yes"});
  ASSERT_TRUE(std::holds_alternative<UsageError>(bad_value));
  // Only the first line is checked here, since the usage text that follows is already pinned
  // above.
  EXPECT_TRUE(std::get<UsageError>(bad_value).text.starts_with(
      "invalid boolean value \"yes\" for -debug: parse error\n"));

  EXPECT_TRUE(std::holds_alternative<HelpRequested>(ParseCommandLine("prog", {"-h"})));
  EXPECT_TRUE(std::holds_alternative<HelpRequested>(ParseCommandLine("prog", {"--help"})));
}

}  // namespace
}  // namespace vantrel::provider

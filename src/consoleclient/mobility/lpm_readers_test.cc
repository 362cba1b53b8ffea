// The pure readers of the mobility commands' outputs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "consoleclient/mobility/lpm_queries.h"
#include "consoleclient/mobility/lpm_status.h"
#include "consoleclient/mobility/lpm_validation.h"
#include "consoleclient/mobility/remote_restart.h"
#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each output is split into lines and each line is trimmed. A line holding "error" in any case is
// an error; otherwise a line holding "warning" is a warning. Lines with neither word, such as
// "HSCLA295 note" or blank ones, are dropped.
TEST(ReadLPMValidationTest, ClassifiesLinesAndFailures) {
  // This is a command failure from the runner. Its message becomes the only error when the failed
  // output holds no error line, as in the last case.
  const Error runner = Error::Wrapping("HMC command failed: migrlpar ...", ErrCommandFailed());
  const struct {
    std::string name;
    std::string output;
    std::optional<Error> failure;
    bool valid;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  } cases[] = {
      {"a silent success is valid", "", std::nullopt, true, {}, {}},
      {"a warning leaves it valid",
       "  Warning: the profile is replaced  \n\nHSCLA295 note",
       std::nullopt,
       true,
       {},
       {"Warning: the profile is replaced"}},
      {"a line with both words is only an error",
       "warning: error ahead\nWARNING only",
       std::nullopt,
       false,
       {"warning: error ahead"},
       {"WARNING only"}},
      {"a failure's ERROR lines are its errors, not the runner's text",
       "ERROR: no VIOS\nHSCLA224 detail\nsecond ERROR",
       runner,
       false,
       {"ERROR: no VIOS", "second ERROR"},
       {}},
      {"a failure without error lines gives the runner's text",
       "HSCL8012 The managed system B was not found.\nWarning x",
       runner,
       false,
       {runner.message()},
       {"Warning x"}},
  };
  for (const auto& c : cases) {
    const LPMValidationResult result = readLPMValidation(c.output, c.failure);
    EXPECT_EQ(result.IsValid, c.valid) << c.name;
    EXPECT_EQ(result.Errors, c.errors) << c.name;
    EXPECT_EQ(result.Warnings, c.warnings) << c.name;
  }
}

// The command holds ": " inside its quoted name, so the cause is looked for only after the whole
// "<sentinel>: <command>: " prefix. Here the first ": " after "status 1" starts the output, and
// the output keeps its own colons.
TEST(FailedCommandOutputTest, TakesTheOutputAfterTheRunnersCause) {
  const std::string command = "migrlpar -o v -m A -t B -p \"a: b\"";
  const auto failed = [&](const std::string& rest) {
    return Error::Wrapping("HMC command failed: " + command + ": " + rest, ErrCommandFailed());
  };
  EXPECT_EQ(
      failedCommandOutput(failed("Process exited with status 1: Errors:\nHSCLA224 x: y"), command),
      "Errors:\nHSCLA224 x: y");
  // A cause with no ": " after it carries no output.
  EXPECT_EQ(failedCommandOutput(failed("Process exited with status 1"), command), "");
  // Another command's error, or an error of no command, carries no output of this one.
  EXPECT_EQ(failedCommandOutput(failed("Process exited with status 1: out"), "migrlpar"), "");
  EXPECT_EQ(failedCommandOutput(ErrNotConnected(), command), "");
}

// Names are trimmed lines compared whole, so "web 011" does not list "web 01". The empty-listing
// notice is never a name, even when asked for by that same text.
TEST(ListsLPARTest, FindsTheWholeNameOnItsOwnLine) {
  EXPECT_TRUE(listsLPAR("vios1\nweb 01\n", "web 01"));
  EXPECT_FALSE(listsLPAR("vios1\nweb 011\n", "web 01"));
  EXPECT_FALSE(listsLPAR("No results were found.\n", "No results were found."));
  EXPECT_FALSE(listsLPAR("", "web 01"));
}

// Blank lines drop out and "  db01 " is trimmed to "db01", while the blank inside "web 01" stays.
TEST(ReadPartitionNamesTest, KeepsNamesButNotTheEmptyListingNotice) {
  EXPECT_THAT(readPartitionNames("web 01\n\n  db01 \n"), ElementsAre("web 01", "db01"));
  EXPECT_THAT(readPartitionNames("No results were found.\n"), IsEmpty());
}

// Both keys are always present. The cases show that "1", "true" and "yes" read as true, and that
// only the first line counts ("0,true\n1,1" gives false, true). A missing second field reads as
// false, and empty output or the notice gives false for both.
TEST(ReadSRRStatusTest, HasBothFlagsWhateverTheOutput) {
  const struct {
    std::string output;
    bool simplified;
    bool remote;
  } cases[] = {
      {"1,0", true, false},
      {"0,true\n1,1", false, true},
      {"yes", true, false},
      {"", false, false},
      {"No results were found.", false, false},
  };
  for (const auto& c : cases) {
    const std::map<std::string, bool> status = readSRRStatus(c.output);
    EXPECT_EQ(status,
              (std::map<std::string, bool>{{"simplified_remote_restart_capable", c.simplified},
                                           {"remote_restart_capable", c.remote}}))
        << c.output;
  }
}

// Either capability field set to "1" means the system moves partitions. A value that is not a
// number, or no value, counts as not set.
TEST(ReadSystemMobilityTest, ReadsTheCapabilitiesAndTheMoverServicePartitions) {
  const struct {
    std::string capabilities;
    bool moves;
  } cases[] = {
      {"1,0\n", true}, {"0,1", true}, {"0,0\n", false}, {"unavailable,unavailable\n", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(readSystemMovesPartitions(c.capabilities), c.moves);

  // Each line is a name, a type and a mover-service flag. The quoted "web, 01" stays one field
  // with its comma.
  const std::string partitions =
      "vios1,vioserver,1\n\"web, 01\",aixlinux,null\nvios2,vioserver,0\nvios 3,vioserver,1\n"
      "ibmi,os400,null\n";
  // Only the partitions that are not VIOS come back, in listing order.
  EXPECT_THAT(readMovablePartitions(partitions), ElementsAre("web, 01", "ibmi"));
  EXPECT_THAT(readMovablePartitions("No results were found.\n"), IsEmpty());

  // The mover services are the VIOS whose flag is 1, joined by commas, so vios2 with 0 is left
  // out. mobility_capable is "1" because the inactive field is "1".
  EXPECT_EQ(readSystemMobilityInfo("sys 1,0,1\n", partitions),
            (AttributeMap{{"name", "sys 1"},
                          {"active_lpar_mobility_capable", "0"},
                          {"inactive_lpar_mobility_capable", "1"},
                          {"mobility_capable", "1"},
                          {"mover_service_lpar", "vios1,vios 3"}}));
  // Empty capabilities add no name or capability keys and give mobility_capable "0". A listing
  // with no VIOS flagged 1 gives "none".
  EXPECT_EQ(readSystemMobilityInfo("", "web,aixlinux,null\n"),
            (AttributeMap{{"mobility_capable", "0"}, {"mover_service_lpar", "none"}}));
}

}  // namespace
}  // namespace vantrel::console

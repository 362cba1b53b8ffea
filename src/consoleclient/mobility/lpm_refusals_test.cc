// Names the console would misread, and operations it has no command for, are refused before
// anything is sent: on a client that was never connected, a refusal is an error without
// ErrNotConnected, and an accepted name gets as far as the runner (ErrNotConnected, wrapped in
// the operation's text).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "consoleclient/mobility/lpm_migrate.h"
#include "consoleclient/mobility/lpm_queries.h"
#include "consoleclient/mobility/lpm_validation.h"
#include "consoleclient/mobility/remote_restart.h"
#include "consoleclient/session/disconnected_client_test_util.h"
#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

using test_util::disconnectedClient;
using test_util::errorOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A success becomes the error "<succeeded>". An operation that wrongly succeeds then fails the
// text check instead of having an error read from a success.
Error statusError(const Status& status) {
  return status ? Error::New("<succeeded>") : status.error();
}

// Builds a move of web01 from A to B with one virtual SCSI mapping whose only name is the given
// target VIOS, so that name is the one under test. The backing device stays empty, as a move
// requires.
LPMOperation withTargetVIOS(std::string vios) {
  LPMOperation lpm;
  lpm.LPARName = "web01";
  lpm.SourceSystem = "A";
  lpm.TargetSystem = "B";
  lpm.VirtualSCSIMappings = {{.ClientSlot = 5,
                              .SourceVIOSName = "",
                              .SourceVIOSSlot = 0,
                              .TargetVIOSName = std::move(vios),
                              .TargetVIOSSlot = 0,
                              .TargetBackingDev = ""}};
  return lpm;
}

TEST(LPMRefusalsTest, SeparatorsAreRefusedBeforeSendingAndOtherNamesAreSent) {
  const auto client = disconnectedClient();
  const struct {
    std::string name;
    // run returns the case's error, taken from a Status through statusError or from a Result
    // through errorOf.
    std::function<Error(const Client&)> run;
    // refused is true when the name check stops the case, and false when the case reaches the
    // runner.
    bool refused;
    std::string text;
  } cases[] = {
      {"a move with a comma in a target VIOS",
       [](const Client& c) {
         return statusError(MigrateLPARWithOptions(c, withTargetVIOS("a,b")));
       },
       true, "LPM migration failed for web01: target VIOS name holds a comma"},
      {"a move with shell characters in a target VIOS",
       [](const Client& c) {
         // A blank and a dollar are not refused, so this move reaches the runner.
         return statusError(MigrateLPARWithOptions(c, withTargetVIOS("a $b")));
       },
       false, "LPM migration failed for web01: not connected to HMC"},
      {"an inactive move reads the state first",
       [](const Client& c) { return statusError(MigrateLPARInactive(c, "A", "B", "web01")); },
       false, "inactive LPM migration failed for web01 from A to B: failed to get LPAR state"},
      {"SRR with a comma in the partition name",
       [](const Client& c) { return statusError(EnableSimplifiedRemoteRestart(c, "s", "a,b")); },
       true, "failed to enable SRR for a,b: partition name holds a comma"},
      {"SRR with a double quote in the partition name",
       [](const Client& c) { return statusError(DisableSimplifiedRemoteRestart(c, "s", "a\"b")); },
       true, "failed to disable SRR for a\"b: partition name holds a double quote"},
      {"SRR with a blank and a dollar in the partition name",
       [](const Client& c) { return statusError(EnableSimplifiedRemoteRestart(c, "s", "a $b")); },
       false, "failed to enable SRR for a $b: not connected to HMC"},
      {"SRR status through a filter with a comma",
       [](const Client& c) { return errorOf(GetSRRStatus(c, "s", "a,b")); }, true,
       "failed to get SRR status for a,b: partition name holds a comma"},
      {"mobility of a partition through a filter with a double quote",
       [](const Client& c) { return errorOf(IsLPARMobileCapable(c, "s", "a\"b")); }, true,
       "failed to check mobility capability for a\"b: partition name holds a double quote"},
  };
  for (const auto& c : cases) {
    const Error error = c.run(*client);
    EXPECT_THAT(error.message(), HasSubstr(c.text)) << c.name;
    // Is finds ErrNotConnected inside the wrapping text exactly when the case was not refused.
    EXPECT_EQ(Is(error, ErrNotConnected()), !c.refused) << c.name;
  }
}

// What the console's command line has no command or option for fails with ErrNotSupported,
// before anything is sent.
TEST(LPMRefusalsTest, WhatTheConsoleCannotDoIsNotSupported) {
  const auto client = disconnectedClient();
  const struct {
    std::string name;
    std::function<Error(const Client&)> run;
    std::string text;
  } cases[] = {
      {"a move that renames the partition",
       [](const Client& c) {
         LPMOperation lpm = withTargetVIOS("vios2");
         // A target name other than web01 renames the partition, which has no console option.
         lpm.TargetLPARName = "web02";
         return statusError(MigrateLPARWithOptions(c, lpm));
       },
       "LPM migration failed for web01: a new partition name on the target (a move keeps the "
       "name): not supported by the HMC command line"},
      {"the clean-up of a move",
       [](const Client& c) { return statusError(CleanupLPM(c, "A", "web01")); },
       "LPM cleanup failed for web01 on A: cleaning up after a move: not supported by the HMC "
       "command line"},
      {"the history of moves",
       [](const Client& c) { return errorOf(GetLPMMigrationHistory(c, "A", "web01")); },
       "failed to get LPM history for web01: the history of moves: not supported by the HMC "
       "command line"},
      {"suggested target VIOS",
       [](const Client& c) { return errorOf(GetRecommendedTargetVIOS(c, "A", "B", "web01")); },
       "failed to get suggested VIOS for web01: suggested target VIOS: not supported by the HMC "
       "command line"},
  };
  for (const auto& c : cases) {
    const Error error = c.run(*client);
    // The whole message is compared: the operation's text, what was asked for, then the
    // not-supported text.
    EXPECT_EQ(error.message(), c.text) << c.name;
    EXPECT_TRUE(Is(error, ErrNotSupported())) << c.name;
    // The absence of ErrNotConnected shows the refusal came before the runner.
    EXPECT_FALSE(Is(error, ErrNotConnected())) << c.name;
  }
}

// A refusal during validation is not an error. ValidateLPMWithOptions returns an invalid result
// whose one error is the refusal's text, here a colon in the target VIOS name, and it still fills
// in the names.
TEST(LPMRefusalsTest, AValidationWithARefusedNameIsInvalidWithTheReason) {
  const auto client = disconnectedClient();
  const LPMValidationResult result = ValidateLPMWithOptions(*client, withTargetVIOS("v:1"));
  EXPECT_FALSE(result.IsValid);
  ASSERT_EQ(result.Errors.size(), 1u);
  EXPECT_THAT(result.Errors[0], HasSubstr("target VIOS name holds a colon"));
  EXPECT_EQ(result.LPARName, "web01");

  // The TargetVIOS list has no console option, so it is refused even though the mapping alone
  // passes. The result still echoes the list.
  LPMOperation with_list = withTargetVIOS("vios2");
  with_list.TargetVIOS = {"vios2"};
  const LPMValidationResult listed = ValidateLPMWithOptions(*client, with_list);
  EXPECT_FALSE(listed.IsValid);
  ASSERT_EQ(listed.Errors.size(), 1u);
  EXPECT_THAT(listed.Errors[0], HasSubstr("not supported by the HMC command line"));
  EXPECT_THAT(listed.TargetVIOS, ElementsAre("vios2"));
}

}  // namespace
}  // namespace vantrel::console

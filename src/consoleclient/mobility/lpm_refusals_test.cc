// Names the console would misread are refused before anything is sent: on a client that was
// never connected, a refusal is an error without ErrNotConnected, and an accepted name gets
// as far as the runner (ErrNotConnected, wrapped in the operation's text).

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

Error statusError(const Status& status) {
  return status ? Error::New("<succeeded>") : status.error();
}

LPMOperation withTargetVIOS(std::string vios) {
  LPMOperation lpm;
  lpm.LPARName = "web01";
  lpm.SourceSystem = "A";
  lpm.TargetSystem = "B";
  lpm.TargetVIOS = {std::move(vios)};
  return lpm;
}

TEST(LPMRefusalsTest, SeparatorsAreRefusedBeforeSendingAndOtherNamesAreSent) {
  const auto client = disconnectedClient();
  const struct {
    std::string name;
    std::function<Error(const Client&)> run;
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
         return statusError(MigrateLPARWithOptions(c, withTargetVIOS("a $b")));
       },
       false, "LPM migration failed for web01: not connected to HMC"},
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
    EXPECT_EQ(Is(error, ErrNotConnected()), !c.refused) << c.name;
  }
}

TEST(LPMRefusalsTest, AValidationWithARefusedNameIsInvalidWithTheReason) {
  const auto client = disconnectedClient();
  const LPMValidationResult result = ValidateLPMWithOptions(*client, withTargetVIOS("v:1"));
  EXPECT_FALSE(result.IsValid);
  ASSERT_EQ(result.Errors.size(), 1u);
  EXPECT_THAT(result.Errors[0], HasSubstr("target VIOS name holds a colon"));
  EXPECT_THAT(result.TargetVIOS, ElementsAre("v:1"));
  EXPECT_EQ(result.LPARName, "web01");
}

}  // namespace
}  // namespace vantrel::console

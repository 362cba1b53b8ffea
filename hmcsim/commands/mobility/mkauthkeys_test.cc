// mkauthkeys --ip: testing and setting up the keys that let this console log in to another.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/mobility/mobility_test_world.h"

namespace vantrel::hmcsim::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The exact HSCL3653 line with its line end for hscroot; the refusal without -u expects hscroot
// too, which RemoteUser gives from the session's USER or its default.
constexpr const char* kNoKeysForHscroot =
    "HSCL3653 The Secure Shell (SSH) communication configuration between the source and "
    "destination management consoles has not been set up properly for the remote user "
    "hscroot. Run the mkauthkeys command to set up the SSH communication authentication keys.\n";

// Every refusal fails with status 1, prints its message on stdout and sets no keys; only then does
// the right password set up keys that the --test of that one user accepts.
TEST_F(InstantMoves, MkauthkeysSetsUpTheKeysOnlyWithTheRemoteUsersPassword) {
  // A command line and the whole stdout it must print.
  const struct {
    std::string line;
    std::string answer;
  } refusals[] = {
      {"mkauthkeys --ip 10.9.9.9 -u hscroot --test", kNoKeysForHscroot},
      {"mkauthkeys --ip 10.9.9.9 --test", kNoKeysForHscroot},
      {"mkauthkeys --ip 10.9.9.8 -u hscroot --test",
       "HSCLA2B0 The management console 10.9.9.8 could not be reached.\n"},
      {"mkauthkeys --ip 10.9.9.9 -u hscroot --passwd \"pa sS\"",
       "HSCLA2B1 The user hscroot could not log in to the management console 10.9.9.9.\n"},
      // The password of the world's remote user is no other user's.
      {"mkauthkeys --ip 10.9.9.9 -u admin --passwd \"pa ss\"",
       "HSCLA2B1 The user admin could not log in to the management console 10.9.9.9.\n"},
      {"mkauthkeys --ip 10.9.9.8 -u hscroot --passwd \"pa ss\"",
       "HSCLA2B0 The management console 10.9.9.8 could not be reached.\n"},
  };
  for (const auto& c : refusals) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    EXPECT_EQ(outcome.out, c.answer) << c.line;
    // "pa s" begins both passwords these lines give, so neither may be echoed on stdout or stderr.
    EXPECT_THAT(outcome.out + outcome.err, Not(HasSubstr("pa s"))) << c.line;
  }
  // Still no keys after the refusals; the right password sets them up, for that user only.
  EXPECT_EQ(Run("mkauthkeys --ip 10.9.9.9 -u hscroot --test").status, 1);
  // Right user and password: SetUpKeys sets keys_exchanged and prints nothing.
  EXPECT_EQ(Out("mkauthkeys --ip 10.9.9.9 -u hscroot --passwd \"pa ss\""), "");
  EXPECT_EQ(Out("mkauthkeys --ip 10.9.9.9 -u hscroot --test"), "");
  // Without -u the defaulted user is hscroot here, so the keys let it in.
  EXPECT_EQ(Out("mkauthkeys --ip 10.9.9.9 --test"), "");
  // RemoteKeysSetUp also needs the user to be the remote console's, so admin is still refused.
  EXPECT_THAT(Run("mkauthkeys --ip 10.9.9.9 -u admin --test").out,
              HasSubstr("for the remote user admin."));
}

// Missing --ip, neither --passwd nor --test, both of them, and a stray operand: each is a usage
// error with the usage on stderr.
TEST_F(InstantMoves, MkauthkeysBadLines) {
  for (const std::string line : {
           "mkauthkeys -u hscroot --test",
           "mkauthkeys --ip 10.9.9.9 -u hscroot",
           "mkauthkeys --ip 10.9.9.9 -u hscroot --test --passwd \"pa ss\"",
           "mkauthkeys --ip 10.9.9.9 --test extra",
       }) {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 1) << line;
    EXPECT_THAT(outcome.err, HasSubstr("Usage: mkauthkeys")) << line;
  }
  // -a is parsed as a valued option and then reported as not simulated.
  EXPECT_THAT(Run("mkauthkeys -a \"ssh-rsa AAAA\"").err,
              HasSubstr("not available on this simulated console"));
}

}  // namespace
}  // namespace vantrel::hmcsim::testing

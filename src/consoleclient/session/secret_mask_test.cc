#include "consoleclient/session/secret_mask.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "consoleclient/readers/quote.h"
#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Every message of the chain, outermost first.
std::vector<std::string> chainTexts(const Error& error) {
  std::vector<std::string> texts;
  for (const Error* link = &error; link != nullptr; link = link->cause()) {
    texts.push_back(link->message());
  }
  return texts;
}

// The runner's error for the key set-up of a move to another console, whose line holds the
// password as quoteArg wrote it, with output that repeats it escaped and raw, wrapped twice
// as the operations wrap it.
Error failedRemoteMove(const std::string& password) {
  const std::string runner_text =
      "HMC command failed: mkauthkeys --ip 10.0.0.9 -u hscroot --passwd " + quoteArg(password) +
      ": Process exited with status 1: echo " + escapeForDoubleQuotes(password) + " / " + password;
  const Error runner = Error::Wrapping(runner_text, ErrCommandFailed());
  const Error middle = Error::Wrap("remote HMC LPM migration failed for lp", runner);
  return Error::Wrap("outer", middle);
}

TEST(MaskSecretTest, MasksEveryFormInEveryLinkAndKeepsTheSentinel) {
  for (const std::string& password :
       {std::string("pa ss\"w$o\\r`d"), std::string("simple"), std::string("a b")}) {
    const Error masked = maskSecret(failedRemoteMove(password), password);
    for (const std::string& text : chainTexts(masked)) {
      EXPECT_THAT(text, Not(HasSubstr(password))) << password;
      EXPECT_THAT(text, Not(HasSubstr(quoteArg(password)))) << password;
      EXPECT_THAT(text, Not(HasSubstr(escapeForDoubleQuotes(password)))) << password;
    }
    EXPECT_THAT(masked.message(),
                HasSubstr("mkauthkeys --ip 10.0.0.9 -u hscroot --passwd ********: Process exited"))
        << password;
    EXPECT_THAT(masked.message(), HasSubstr("echo ******** / ********")) << password;
    EXPECT_TRUE(Is(masked, ErrCommandFailed())) << password;
    EXPECT_EQ(chainTexts(masked).size(), 4u) << password;
  }
}

TEST(MaskSecretTest, LeavesErrorsWithoutTheSecretAsTheyAre) {
  const Error original = failedRemoteMove("secret");
  // An empty password would match everywhere; it masks nothing.
  const Error unmasked = maskSecret(original, "");
  EXPECT_TRUE(Is(unmasked, original));
  EXPECT_EQ(unmasked.message(), original.message());
  // A password the chain does not hold leaves every link, identity included.
  EXPECT_TRUE(Is(maskSecret(original, "not-there"), original));
  // A password found in a sentinel's fixed text still leaves the sentinel detectable.
  const Error masked = maskSecret(original, "command");
  EXPECT_TRUE(Is(masked, ErrCommandFailed()));
  EXPECT_THAT(masked.message(), Not(HasSubstr("command")));
}

}  // namespace
}  // namespace vantrel::console

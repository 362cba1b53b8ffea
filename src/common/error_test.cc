/*
 * Checks that Wrap and Wrapping build the full message text and that Is follows node identity down
 * the cause chain.
 */
#include "common/error.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ErrorTest, WrapChainsMessagesAndKeepsIdentity) {
  const Error sentinel = Error::New("HMC command failed");
  const Error middle = Error::Wrap("failed to get LPAR web01 on sys1", sentinel);
  // Wrapping uses the text exactly as given, so the parentheses appear and no ": " is added.
  const Error outer = Error::Wrapping("outer (" + middle.message() + ")", middle);

  EXPECT_EQ(middle.message(), "failed to get LPAR web01 on sys1: HMC command failed");
  EXPECT_EQ(outer.message(), "outer (failed to get LPAR web01 on sys1: HMC command failed)");
  EXPECT_TRUE(Is(outer, sentinel));
  EXPECT_TRUE(Is(outer, middle));
  EXPECT_TRUE(Is(sentinel, sentinel));
}

TEST(ErrorTest, EqualTextIsNotTheSameError) {
  const Error sentinel = Error::New("invalid configuration");
  const Error lookalike = Error::New("invalid configuration");
  const Error copy = sentinel;  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_FALSE(Is(lookalike, sentinel));
  // Is only looks down from its first argument, so a sentinel does not match an error that wraps
  // it.
  EXPECT_FALSE(Is(sentinel, Error::Wrap("x", sentinel)));
  EXPECT_TRUE(Is(copy, sentinel));
}

}  // namespace
}  // namespace vantrel

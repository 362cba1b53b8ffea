/*
 * Checks that Diagnostics keeps insertion order, drops exact repeats whether added directly or
 * through Append, and treats the path as part of a diagnostic's identity.
 */
#include "tfplugin/framework/diagnostics.h"

#include <gtest/gtest.h>

namespace vantrel::tf {
namespace {

TEST(DiagnosticsTest, KeepsOrderDropsRepeatsAndKnowsErrors) {
  Diagnostics diagnostics;
  diagnostics.AddWarning("w", "d");
  EXPECT_FALSE(diagnostics.HasError());
  diagnostics.AddAttributeError(AttributePath().Attribute("a"), "e", "d");
  diagnostics.AddError("e", "d");  // same text, no path: a different diagnostic
  Diagnostics again;
  again.AddWarning("w", "d");
  again.AddAttributeError(AttributePath().Attribute("a"), "e", "d");
  diagnostics.Append(again);

  // Three remain: both entries taken over from again were repeats and were dropped.
  ASSERT_EQ(diagnostics.size(), 3u) << diagnostics;
  EXPECT_TRUE(diagnostics.HasError());
  EXPECT_EQ(diagnostics[0].severity, Severity::kWarning);
  EXPECT_EQ(diagnostics[1].path, AttributePath().Attribute("a"));
  EXPECT_FALSE(diagnostics[2].path.has_value());
}

}  // namespace
}  // namespace vantrel::tf

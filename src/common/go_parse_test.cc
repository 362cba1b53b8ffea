/*
 * Table-driven checks of the integer and bool readers against the exact inputs they must accept
 * and refuse.
 */
#include "common/go_parse.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vantrel {
namespace {

TEST(GoParseTest, ParseGoInt64) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  // Covers both int64 limits and the first value past the top, lone signs, doubled signs, blanks
  // at either end, and hex, underscore, exponent and decimal forms.
  const struct {
    std::string text;
    std::optional<std::int64_t> want;
  } cases[] = {
      {"22", 22},
      {"+22", 22},
      {"-7", -7},
      {"0", 0},
      {"9223372036854775807", kMax},
      {"-9223372036854775808", kMin},
      {"9223372036854775808", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"--1", std::nullopt},
      {" 22", std::nullopt},
      {"22 ", std::nullopt},
      {"0x16", std::nullopt},
      {"1_000", std::nullopt},
      {"2e3", std::nullopt},
      {"22.0", std::nullopt},
  };
  // The text is printed in quotes so that a failing blank or empty case is visible.
  for (const auto &c : cases)
    EXPECT_EQ(ParseGoInt64(c.text), c.want) << "'" << c.text << "'";
}

TEST(GoParseTest, ParseGoBool) {
  for (const char *text : {"1", "t", "T", "TRUE", "true", "True"})
    EXPECT_EQ(ParseGoBool(text), true);
  for (const char *text : {"0", "f", "F", "FALSE", "false", "False"})
    EXPECT_EQ(ParseGoBool(text), false);
  // Mixed case, a leading space and words that other tools accept must all give nullopt.
  for (const char *text : {"", "yes", "on", "tRUE", "2", " true"})
    EXPECT_EQ(ParseGoBool(text), std::nullopt);
}

} // namespace
} // namespace vantrel

/*
 * Checks that converting seconds and adding to a deadline clamp at the int64 and clock limits
 * instead of wrapping.
 */
#include "common/saturating.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

using std::chrono::nanoseconds;
using std::chrono::steady_clock;

TEST(SaturatingTest, SecondsClampInsteadOfWrapping) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  // 9'223'372'036 is the int64 maximum divided by one billion, so it is the largest count that
  // converts exactly. One second more clamps to the maximum, and the int64 minimum clamps to the
  // minimum.
  const struct {
    std::int64_t seconds;
    std::int64_t want_nanoseconds;
  } cases[] = {
      {0, 0},
      {30, 30'000'000'000},
      {-5, -5'000'000'000},
      {9'223'372'036, 9'223'372'036'000'000'000},
      {9'223'372'037, kMax},
      {kMax, kMax},
      {kMin, kMin},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SaturatingSeconds(c.seconds).count(), c.want_nanoseconds) << c.seconds;
  }
}

TEST(SaturatingTest, DeadlineClampsAtTheEndsOfTheClock) {
  const auto now = steady_clock::now();
  EXPECT_EQ(SaturatingAdd<steady_clock>(now, nanoseconds(5)), now + nanoseconds(5));
  // Adding the largest duration to the current time overflows, so the result must be the clock's
  // last time point.
  EXPECT_EQ(SaturatingAdd<steady_clock>(now, nanoseconds::max()), steady_clock::time_point::max());
  // Subtracting below the first time point must stay at the first time point.
  EXPECT_EQ(SaturatingAdd<steady_clock>(steady_clock::time_point::min(), nanoseconds(-1)),
            steady_clock::time_point::min());
}

}  // namespace
}  // namespace vantrel

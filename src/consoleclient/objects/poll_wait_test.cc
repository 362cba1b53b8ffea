#include "consoleclient/objects/poll_wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "manual_clock_env.h"

namespace vantrel::console {
namespace {

using std::chrono::nanoseconds;
using std::chrono::seconds;
using ::testing::ElementsAreArray;

// When each reading came, counted from the start of the wait, and how the wait ended.
struct Readings {
  std::vector<seconds> at;
  Result<PollEnd> end = PollEnd::kReached;
};

// Polls with a check that says yes at reading number `yes_at` (counted from 0; never when
// negative) and records when each reading came.
Readings poll(nanoseconds interval, nanoseconds limit, int yes_at) {
  testing::ManualClockEnv clock;
  const auto start = clock.MonotonicNow();
  Readings readings;
  readings.end = pollUntil(clock, interval, limit, [&]() -> Result<bool> {
    readings.at.push_back(std::chrono::duration_cast<seconds>(clock.MonotonicNow() - start));
    return static_cast<int>(readings.at.size()) - 1 == yes_at;
  });
  return readings;
}

TEST(PollUntilTest, ReadsAtOnceThenEveryIntervalUntilYesOrTheLimit) {
  // Every case reads every 10 s, from the start: the count says how many readings came.
  const struct {
    const char* name;
    nanoseconds interval;
    nanoseconds limit;
    int yes_at;
    int readings;
    PollEnd end;
  } cases[] = {
      {"yes at once", seconds(10), seconds(60), 0, 1, PollEnd::kReached},
      {"yes at the third reading", seconds(10), seconds(60), 2, 3, PollEnd::kReached},
      {"zero limit: one reading", seconds(10), seconds(0), -1, 1, PollEnd::kTimedOut},
      {"negative limit: one reading", seconds(10), seconds(-5), -1, 1, PollEnd::kTimedOut},
      // Tested after each reading only: the reading at 30 s is the first past 25 s.
      {"limit between readings", seconds(10), seconds(25), -1, 4, PollEnd::kTimedOut},
      {"limit on a reading", seconds(10), seconds(20), -1, 3, PollEnd::kTimedOut},
      // A reading at the limit that says yes still counts.
      {"yes at the limit", seconds(10), seconds(20), 2, 3, PollEnd::kReached},
      // No interval would ask the console without a pause: the default one is used.
      {"zero interval", seconds(0), seconds(15), -1, 3, PollEnd::kTimedOut},
      {"negative interval", seconds(-1), seconds(15), -1, 3, PollEnd::kTimedOut},
      // A limit too large to add to the clock does not wrap into the past.
      {"endless limit", seconds(10), nanoseconds::max(), 1, 2, PollEnd::kReached},
  };
  for (const auto& c : cases) {
    const Readings got = poll(c.interval, c.limit, c.yes_at);
    std::vector<seconds> expected;
    for (int i = 0; i < c.readings; ++i) expected.push_back(seconds(10) * i);
    EXPECT_THAT(got.at, ElementsAreArray(expected)) << c.name;
    ASSERT_TRUE(got.end) << c.name;
    EXPECT_EQ(*got.end, c.end) << c.name;
  }
}

TEST(PollUntilTest, AFailedReadingEndsTheWaitWithItsErrorUnchanged) {
  testing::ManualClockEnv clock;
  const Error failure = Error::New("failed to get LPAR state for lp1 on sys1: gone");
  int readings = 0;
  const Result<PollEnd> end = pollUntil(clock, seconds(10), seconds(60), [&]() -> Result<bool> {
    ++readings;
    if (readings == 2) return std::unexpected(failure);
    return false;
  });
  ASSERT_FALSE(end);
  EXPECT_TRUE(Is(end.error(), failure));
  EXPECT_EQ(readings, 2);
  EXPECT_EQ(clock.Sleeps(), 1);
}

}  // namespace
}  // namespace vantrel::console

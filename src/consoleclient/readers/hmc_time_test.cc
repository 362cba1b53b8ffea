/*
 * Tests parseHMCTime against instants built with chrono alone. One instant, 2024-03-15 14:05:09
 * UTC, is written in each accepted layout and zone, with edge cases for the 12-hour clock, leap
 * days and offsets that cross a year. A list of near misses, each off by one blank, digit, case or
 * field range, must all give kZeroTime.
 */
#include "consoleclient/readers/hmc_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace vantrel::console {
namespace {

// Gives the expected instant by plain calendar arithmetic in UTC, independent of the parser.
std::chrono::sys_seconds hmcTimeUtc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return std::chrono::sys_days{std::chrono::year{y} / mo / d} + std::chrono::hours{h} +
         std::chrono::minutes{mi} + std::chrono::seconds{s};
}

TEST(ParseHMCTimeTest, ZeroTimeIsYearOneAsUnixTime) {
  // From 0001-01-01 to 1970-01-01 there are 719162 days; times 86400 that is 62135596800 seconds
  // before the epoch.
  EXPECT_EQ(kZeroTime.time_since_epoch().count(), -62135596800);
}

TEST(ParseHMCTimeTest, ReadsEveryConsoleLayout) {
  // EST adds 5 hours (19:05), PDT adds 7 (21:05), CEST subtracts 2 (12:05), and -05:30 turns 08:35
  // into 14:05; 12 PM stays 12 and 12 AM becomes 0.
  const auto want = hmcTimeUtc(2024, 3, 15, 14, 5, 9);
  const struct {
    std::string text;
    std::chrono::sys_seconds want;
  } cases[] = {
      {"03/15/2024 14:05:09", want},
      {"03/15/2024 4:05:09", hmcTimeUtc(2024, 3, 15, 4, 5, 9)},
      {"2024-03-15 14:05:09", want},
      {"03/15/2024 02:05:09 PM", want},
      {"03/15/2024 12:05:09 PM", hmcTimeUtc(2024, 3, 15, 12, 5, 9)},
      {"03/15/2024 12:05:09 AM", hmcTimeUtc(2024, 3, 15, 0, 5, 9)},
      {"03/15/2024 11:59:59 AM", hmcTimeUtc(2024, 3, 15, 11, 59, 59)},
      {"2024-03-15T14:05:09", want},
      {"Fri Mar 15 14:05:09 UTC 2024", want},
      {"fri MAR 15 14:05:09 UTC 2024", want},
      {"Tue Mar  5 14:05:09 UTC 2024", hmcTimeUtc(2024, 3, 5, 14, 5, 9)},
      {"Tue Mar 5 14:05:09 UTC 2024", hmcTimeUtc(2024, 3, 5, 14, 5, 9)},
      {"Mon Mar 15 14:05:09 UTC 2024", want},  // the weekday is not checked
      {"Fri Mar 15 14:05:09 GMT 2024", want},
      {"Fri Mar 15 14:05:09 EST 2024", hmcTimeUtc(2024, 3, 15, 19, 5, 9)},
      {"Fri Mar 15 14:05:09 PDT 2024", hmcTimeUtc(2024, 3, 15, 21, 5, 9)},
      {"Fri Mar 15 14:05:09 CEST 2024", hmcTimeUtc(2024, 3, 15, 12, 5, 9)},
      {"Fri Mar 15 14:05:09 JST 2024", want},  // unknown abbreviations count as UTC
      {"2024-03-15T14:05:09Z", want},
      {"2024-03-15T15:05:09+01:00", want},
      {"2024-03-15T08:35:09-05:30", want},
      {"2024-01-01T00:30:00+01:00", hmcTimeUtc(2023, 12, 31, 23, 30, 0)},
      {"02/29/2024 10:00:00", hmcTimeUtc(2024, 2, 29, 10, 0, 0)},
      {"12/31/9999 23:59:59", hmcTimeUtc(9999, 12, 31, 23, 59, 59)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseHMCTime(c.text), c.want) << c.text;
  }
}

TEST(ParseHMCTimeTest, GivesZeroTimeForAnythingElse) {
  // Leading or trailing text, one-digit fields, impossible dates such as Feb 30 or Feb 29 2023,
  // fields out of range, lowercase pm or z, fractions and colonless offsets all have to fail.
  for (const char* text : {
           "",
           "2024-03-15 14:05:09 ",
           " 2024-03-15 14:05:09",
           "Fri Mar 15 14:05:09 UTC 2024\n",
           "3/15/2024 14:05:09",
           "03/15/24 14:05:09",
           "2024-3-15 14:05:09",
           "2024-03-15  14:05:09",
           "02/30/2024 10:00:00",
           "02/29/2023 10:00:00",
           "13/01/2024 10:00:00",
           "00/01/2024 10:00:00",
           "03/00/2024 10:00:00",
           "03/15/2024 24:00:00",
           "03/15/2024 23:60:00",
           "03/15/2024 23:59:60",
           "03/15/2024 123:00:00",
           "03/15/2024 14:5:09",
           "03/15/2024 00:05:09 AM",
           "03/15/2024 13:05:09 PM",
           "03/15/2024 2:05:09 PM",
           "03/15/2024 02:05:09 pm",
           "03/15/2024 02:05:09PM",
           "2024-03-15T14:05:09.5Z",
           "2024-03-15T14:05:09+24:00",
           "2024-03-15T14:05:09+01:60",
           "2024-03-15T14:05:09+0100",
           "2024-03-15T14:05:09z",
           "Fri Mar 15 14:05:09 2024",
           "Fri Mar 15 14:05:09 +0100 2024",
           "Fri Mar 32 14:05:09 UTC 2024",
           "Fri Foo 15 14:05:09 UTC 2024",
           "Fri Mar 15 14:05:09 UTC 24",
           "null",
       }) {
    EXPECT_EQ(parseHMCTime(text), kZeroTime) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace vantrel::console

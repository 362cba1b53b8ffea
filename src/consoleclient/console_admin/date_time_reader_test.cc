/*
 * Tests parseHMCDateTime against two tables. The first holds accepted texts, each with the UTC
 * instant it must give. The second holds texts it must refuse. Accepted cases cover known zone
 * abbreviations, ambiguous or unknown ones read as UTC, the GMT±h form, numeric offsets, a
 * one-digit hour and a leap day. The refusals check that every error names the numeric form, and
 * one checks the whole message.
 */
#include "consoleclient/console_admin/date_time_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace vantrel::console {
namespace {

// Builds the expected instant directly in UTC, so each case states its conversion: 14:05:09 CET,
// one hour east, must equal dateTimeReaderUtc(2024, 3, 15, 13, 5, 9).
std::chrono::sys_seconds dateTimeReaderUtc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return std::chrono::sys_days{std::chrono::year{y} / mo / d} + std::chrono::hours{h} +
         std::chrono::minutes{mi} + std::chrono::seconds{s};
}

TEST(ParseHMCDateTimeTest, AppliesTheZoneThatFollowsTheTime) {
  const struct {
    std::string text;
    std::chrono::sys_seconds want;
  } cases[] = {
      {"2024-03-15 14:05:09 UTC", dateTimeReaderUtc(2024, 3, 15, 14, 5, 9)},
      {"  2024-03-15 14:05:09 UTC\n", dateTimeReaderUtc(2024, 3, 15, 14, 5, 9)},
      {"2024-03-15 14:05:09 CET", dateTimeReaderUtc(2024, 3, 15, 13, 5, 9)},
      {"2024-07-15 14:05:09 CEST", dateTimeReaderUtc(2024, 7, 15, 12, 5, 9)},
      {"2024-03-15 14:05:09 EST", dateTimeReaderUtc(2024, 3, 15, 19, 5, 9)},
      {"2024-01-01 02:00:00 NZDT", dateTimeReaderUtc(2023, 12, 31, 13, 0, 0)},
      // Ambiguous or unknown abbreviations carry no offset.
      {"2024-03-15 14:05:09 IST", dateTimeReaderUtc(2024, 3, 15, 14, 5, 9)},
      {"2024-03-15 14:05:09 XYZ", dateTimeReaderUtc(2024, 3, 15, 14, 5, 9)},
      {"2024-03-15 14:05:09 GMT+3", dateTimeReaderUtc(2024, 3, 15, 11, 5, 9)},
      {"2024-03-15 14:05:09 GMT-10", dateTimeReaderUtc(2024, 3, 16, 0, 5, 9)},
      // Zones without letters, as date prints them.
      {"2024-03-15 14:05:09 +04", dateTimeReaderUtc(2024, 3, 15, 10, 5, 9)},
      {"2024-03-15 14:05:09 -03", dateTimeReaderUtc(2024, 3, 15, 17, 5, 9)},
      {"2024-03-15 14:05:09 +0530", dateTimeReaderUtc(2024, 3, 15, 8, 35, 9)},
      {"2024-03-15 14:05:09 -0330", dateTimeReaderUtc(2024, 3, 15, 17, 35, 9)},
      {"2024-03-15 4:05:09 UTC", dateTimeReaderUtc(2024, 3, 15, 4, 5, 9)},
      {"2024-02-29 23:59:59 UTC", dateTimeReaderUtc(2024, 2, 29, 23, 59, 59)},
  };
  // ASSERT_TRUE returns from the test on the first refused text, so *got below is never read from
  // an error.
  for (const auto& c : cases) {
    const auto got = parseHMCDateTime(c.text);
    ASSERT_TRUE(got) << c.text << ": " << got.error().message();
    EXPECT_EQ(*got, c.want) << c.text;
  }
}

// "24:00:00" and "14:60:00" pass the digit reading and are refused only when the instant is made;
// the other texts fail in the date reading or in both zone readers.
TEST(ParseHMCDateTimeTest, RefusesWhatIsNotSuchATime) {
  const std::string cases[] = {
      "",
      "2024-03-15 14:05:09",                    // no zone
      "2024-03-15 14:05:09 dateTimeReaderUtc",  // abbreviations are capitals
      "2024-03-15 14:05:09 UTCPLUS",            // too long for an abbreviation
      "2024-03-15 14:05:09 +1",
      "2024-03-15 14:05:09 +01:00",
      "2024-03-15 14:05:09 +2460",
      "2024-03-15T14:05:09 UTC",
      "2023-02-29 10:00:00 UTC",  // no such day
      "2024-03-15 24:00:00 UTC",
      "2024-03-15 14:60:00 UTC",
      "Fri Mar 15 14:05:09 UTC 2024",
      "date: command not found",
  };
  for (const std::string& text : cases) {
    const auto got = parseHMCDateTime(text);
    // ASSERT_FALSE guards the error() call below, which needs a failed result.
    ASSERT_FALSE(got) << text;
    EXPECT_NE(got.error().message().find("numeric zone offset"), std::string::npos)
        << got.error().message();
  }
  // Outer blanks are trimmed before the text is quoted, so the message quotes only the date text;
  // "+1" fails because a numeric offset needs two hour digits and two characters are too few for
  // an abbreviation.
  EXPECT_EQ(parseHMCDateTime(" 2024-03-15 14:05:09 +1 ").error().message(),
            "cannot read \"2024-03-15 14:05:09 +1\" as a date and time with a numeric zone "
            "offset (YYYY-MM-DD hh:mm:ss +hhmm)");
}

}  // namespace
}  // namespace vantrel::console

/*
 * Table-driven checks that GoQuote, GoDuration and FormatFixed print values as Go's %q,
 * time.Duration and %.Nf do. The cases cover invalid and non-printing UTF-8, both duration
 * extremes, exact binary ties, the largest and smallest doubles, and the special values. The last
 * test installs a comma-decimal global locale to show that FormatFixed's output ignores it.
 */
#include "common/go_format.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

namespace vantrel {
namespace {

using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::nanoseconds;
using std::chrono::seconds;

TEST(GoQuoteTest, EscapesLikeStrconvQuote) {
  const struct {
    std::string text;
    std::string want;
  } cases[] = {
      {"", R"("")"},
      {"lpar1", R"("lpar1")"},
      {"my lpar's", R"("my lpar's")"},
      {"a\"b", R"("a\"b")"},
      {"a\\b", R"("a\\b")"},
      {"\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
      {std::string("\0\x01\x1f", 3), R"("\x00\x01\x1f")"},
      {"\x7f", R"("\x7f")"},
      {"Zespół 日本 😀", "\"Zespół 日本 😀\""},
      {"\xEF\xBF\xBD", "\"\xEF\xBF\xBD\""},  // a real U+FFFD prints
      {"\xFF", R"("\xff")"},
      {"a\xE2\x82", R"("a\xe2\x82")"},
      {"\xC0\xAF", R"("\xc0\xaf")"},
      {"\xED\xA0\x80", R"("\xed\xa0\x80")"},
      {"\xC2\x85", R"("\u0085")"},
      {"\xC2\xA0", R"("\u00a0")"},
      {"\xC2\xAD", R"("\u00ad")"},
      {"\xE2\x80\x8B", R"("\u200b")"},
      {"\xE2\x80\xA8", R"("\u2028")"},
      {"\xEF\xBB\xBF", R"("\ufeff")"},
      {"\xEE\x80\x80", R"("\ue000")"},
      {"\xF3\xB0\x80\x80", R"("\U000f0000")"},
  };
  for (const auto& c : cases) {
    // The rows carry no labels, so the expected text is streamed to name the failing one.
    EXPECT_EQ(GoQuote(c.text), c.want) << c.want;
  }
}

// The extremes exercise the unsigned magnitude: min() is 9223372036854775808 ns, one more than
// max(), so it ends in 808 where max() ends in 807.
TEST(GoDurationTest, PrintsLikeTimeDurationString) {
  const struct {
    nanoseconds duration;
    std::string want;
  } cases[] = {
      {nanoseconds(0), "0s"},
      {nanoseconds(1), "1ns"},
      {nanoseconds(999), "999ns"},
      {microseconds(1), "1µs"},
      {nanoseconds(1500), "1.5µs"},
      {nanoseconds(1'230'000), "1.23ms"},
      {milliseconds(300), "300ms"},
      {milliseconds(1500), "1.5s"},
      {nanoseconds(1'000'000'001), "1.000000001s"},
      {seconds(5), "5s"},
      {minutes(2), "2m0s"},
      {seconds(120) + milliseconds(1), "2m0.001s"},
      {hours(1), "1h0m0s"},
      {hours(1) + minutes(2) + milliseconds(3004), "1h2m3.004s"},
      {hours(100), "100h0m0s"},
      {-seconds(90), "-1m30s"},
      {-nanoseconds(1), "-1ns"},
      {nanoseconds::max(), "2562047h47m16.854775807s"},
      {nanoseconds::min(), "-2562047h47m16.854775808s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GoDuration(c.duration), c.want) << c.duration.count();
  }
}

// 2.675 rounds down because its stored double lies just below it, while 0.125, 2.5 and 0.5 are
// exact ties that go to the even digit. -0.001 and -0.0 keep their sign.
TEST(FormatFixedTest, RoundsTheExactBinaryValueTiesToEven) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    int precision;
    std::string want;
  } cases[] = {
      {0.125, 2, "0.12"},  // exact tie: even digit
      {0.375, 2, "0.38"},
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {0.5, 0, "0"},
      {1.005, 2, "1.00"},  // 1.00499999999999989...
      {2.675, 2, "2.67"},
      {0.1, 20, "0.10000000000000000555"},
      {123.456, 2, "123.46"},
      {-1.5, 0, "-2"},
      {-2.5, 0, "-2"},
      {-0.001, 2, "-0.00"},
      {-0.0, 0, "-0"},
      {0.0, 2, "0.00"},
      {7, 0, "7"},
      {1e21, 0, "1000000000000000000000"},
      {5e-324, 2, "0.00"},
      {1.5, -1, "2"},
      {std::nan(""), 2, "NaN"},
      {-std::nan(""), 0, "NaN"},
      {kInf, 2, "+Inf"},
      {-kInf, 0, "-Inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.precision), c.want) << c.value << " %." << c.precision;
  }
  const std::string largest = FormatFixed(std::numeric_limits<double>::max(), 2);
  // 309 integer digits plus the point and two decimals make 312 characters, within the buffer
  // FormatFixed sizes as precision plus 312.
  EXPECT_EQ(largest.size(), 309u + 3u);
  EXPECT_TRUE(largest.starts_with("17976931348623157")) << largest;
  EXPECT_TRUE(largest.ends_with(".00")) << largest;
}

// A numeric punctuation that writes "1.234,5", to catch formatting that follows the
// global C++ locale.
class CommaDecimals : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(FormatFixedTest, IgnoresTheGlobalLocale) {
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  const std::string got = FormatFixed(1234.5, 2);
  // The previous locale is restored before the check, so later tests do not run under comma
  // decimals.
  std::locale::global(previous);
  EXPECT_EQ(got, "1234.50");
}

}  // namespace
}  // namespace vantrel

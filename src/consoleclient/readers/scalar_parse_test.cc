/*
 * Table tests for the scalar readers: each case pairs an input text with the value it must give,
 * covering white space, signs, saturation at the limits and the zero returned for unreadable text.
 * A scoped global locale with comma decimals checks that the conversions stay independent of the
 * process locale.
 */
#include "consoleclient/readers/scalar_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <vector>

namespace vantrel::console {
namespace {

using Strings = std::vector<std::string>;

// A numeric punctuation that writes "1.234,5", to catch conversions that follow the
// global C++ locale (streams do; from_chars does not).
class CommaDecimals : public std::numpunct<char> {
 protected:
  // Under this facet a reader that followed the locale would take "1,5" as 1.5 and "1.000" as
  // 1000.
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

class ScopedGlobalLocale {
 public:
  // std::locale::global installs the new locale and returns the one it replaces. The destructor
  // puts that one back, so later tests see the usual locale.
  explicit ScopedGlobalLocale(const std::locale& locale) : previous_(std::locale::global(locale)) {}
  ~ScopedGlobalLocale() { std::locale::global(previous_); }
  ScopedGlobalLocale(const ScopedGlobalLocale&) = delete;
  ScopedGlobalLocale& operator=(const ScopedGlobalLocale&) = delete;

 private:
  std::locale previous_;
};

TEST(ParseIntTest, ReadsSignedDecimalsAndSaturates) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  // The limit rows cover both ways of saturating. Just past the int64 range the digits still fit
  // in uint64, while 23 digits overflow from_chars itself.
  const struct {
    std::string text;
    std::int64_t want;
  } cases[] = {
      {"42", 42},
      {"  42  ", 42},
      {"\t15\r\n", 15},
      {"\xC2\xA0" "7\xC2\xA0", 7},
      {"+7", 7},
      {"-7", -7},
      {"007", 7},
      {"-0", 0},
      {"9223372036854775807", kMax},
      {"9223372036854775808", kMax},
      {"99999999999999999999999", kMax},
      {"-9223372036854775808", kMin},
      {"-9223372036854775809", kMin},
      {"-99999999999999999999999", kMin},
      {"", 0},
      {"   ", 0},
      {"null", 0},
      {"none", 0},
      {"1.5", 0},
      {"12abc", 0},
      {"1 2", 0},
      {"+", 0},
      {"-", 0},
      {"+-5", 0},
      {"-+5", 0},
      {"--5", 0},
      {"0x10", 0},
      {"1_000", 0},
      {"1,000", 0},
  };
  // Both names are checked on every case, since parseInt only forwards to parseInt64.
  for (const auto& c : cases) {
    EXPECT_EQ(parseInt(c.text), c.want) << '"' << c.text << '"';
    EXPECT_EQ(parseInt64(c.text), c.want) << '"' << c.text << '"';
  }
}

TEST(ParseFloatTest, ReadsDecimalNumbersOnly) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    std::string text;
    double want;
  } cases[] = {
      {"1.5", 1.5},
      {" 0.75 ", 0.75},
      {"-2.25", -2.25},
      {"+3", 3},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1E-2", 0.01},
      {"2.5e+1", 25},
      {"0.1", 0.1},
      {"4.9e-324", 4.9e-324},
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"1234567890e300", kInf},
      {"0.000001e310", 1e304},
      {"1e99999999999999999999", kInf},
      {"1e-400", 0},
      {"1e-99999999999999999999", 0},
      {"0e999999", 0},
      {"", 0},
      {"null", 0},
      {"inf", 0},
      {"-Infinity", 0},
      {"nan", 0},
      {"0x1p3", 0},
      {"1.5x", 0},
      {"1,5", 0},
      {"1e", 0},
      {"e5", 0},
      {".", 0},
      {"+-1", 0},
      {"--1", 0},
      {"1_0", 0},
  };
  // Exact equality is meant: each result is compared with the double the compiler reads from the
  // same literal.
  for (const auto& c : cases) {
    EXPECT_EQ(parseFloat(c.text), c.want) << '"' << c.text << '"';
  }
  // EXPECT_EQ against 0 also passes for -0.0, so the sign of an underflowed negative number is
  // checked apart.
  EXPECT_TRUE(std::signbit(parseFloat("-1e-400")));
}

TEST(ParseFloatTest, IgnoresTheGlobalLocale) {
  // The std::locale takes over the CommaDecimals facet, and the guard restores the previous global
  // locale when the test ends.
  const ScopedGlobalLocale comma(std::locale(std::locale::classic(), new CommaDecimals));
  EXPECT_EQ(parseFloat("1.5"), 1.5);
  // Zero, not 1.5: a comma is never a decimal point to from_chars, whatever the locale says.
  EXPECT_EQ(parseFloat("1,5"), 0);
  // Zero rather than 1000, because grouping separators are never read.
  EXPECT_EQ(parseInt("1.000"), 0);
}

TEST(ParseBoolTest, AcceptsOnlyFourWords) {
  for (const char* text : {"1", "true", "TRUE", "Yes", "enabled", "Enabled", " yes\n"}) {
    EXPECT_TRUE(parseBool(text)) << text;
  }
  // Near misses: other common spellings of on and off, a prefix match, inner blanks and a leading
  // zero.
  for (const char* text : {"0", "false", "no", "disabled", "on", "", "2", "y", "enabledx",
                           "t rue", "01"}) {
    EXPECT_FALSE(parseBool(text)) << text;
  }
}

TEST(ParseQuotedListTest, SplitsTrimsAndDropsEmptyItems) {
  const struct {
    std::string text;
    Strings want;
  } cases[] = {
      {"\"192.168.200.34,192.168.2.10\"", {"192.168.200.34", "192.168.2.10"}},
      {"a, b ,c", {"a", "b", "c"}},
      {"a,,b,", {"a", "b"}},
      {"\"\"\"x\"\"\"", {"x"}},
      {"single", {"single"}},
      {"None", {"None"}},
      {"\"none\"", {}},
      {"none", {}},
      {" none ", {}},
      {"\"\"", {}},
      {"", {}},
      {",,", {}},
  };
  // Items are compared in order. "None" stays a single item because only lowercase none means
  // empty.
  for (const auto& c : cases) {
    EXPECT_EQ(parseQuotedList(c.text), c.want) << c.text;
  }
}

}  // namespace
}  // namespace vantrel::console

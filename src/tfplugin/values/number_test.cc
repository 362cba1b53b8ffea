/*
 * Exercises Number through its public API: parsing text into normalized forms, rejecting malformed
 * or out-of-range text, building from doubles, rendering plain decimals, Terraform-style equality
 * and nearest-double conversion. The helpers Parsed and FromDouble unwrap results and fall back to
 * zero so a case keeps running, and Parsed also fails the test when parsing fails.
 */
#include "tfplugin/values/number.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace vantrel::tf {
namespace {

Number Parsed(std::string_view text) {
  auto number = Number::Parse(text);
  EXPECT_TRUE(number.has_value()) << text << ": " << (number ? "" : number.error().message());
  // Falls back to zero so the remaining expectations still run after a failed parse.
  return number.value_or(Number());
}

// Reports nothing on failure; the NaN case calls Number::FromDouble directly to see the error.
Number FromDouble(double d) { return Number::FromDouble(d).value_or(Number()); }

// A 1 followed by 400 zeros, the plain rendering of 1e400.
const std::string kOneE400 = "1" + std::string(400, '0');

// Parsing picks the narrowest exact form; the observable consequences are which exact
// conversions succeed and the plain text rendering.
TEST(NumberTest, ParseKeepsEveryValueExactly) {
  // int64 and uint64 are the expected ToInt64 and ToUint64 results, exact_double says whether
  // ToExactDouble succeeds, and rendered is the expected ToString text.
  struct Case {
    std::string text;
    std::optional<std::int64_t> int64;
    std::optional<std::uint64_t> uint64;
    bool exact_double;
    std::string rendered;
  };
  // "9223372036854775807" is not an exact double because its nearest double is 2^63;
  // "-9223372036854775809" is beyond int64 and its nearest double differs, so it stays a Decimal;
  // "18446744073709551616" is 2^64, which a double holds exactly.
  const Case cases[] = {
      {"0", 0, 0, true, "0"},
      {"-0.000", 0, 0, true, "0"},
      {"12", 12, 12, true, "12"},
      {"1e2", 100, 100, true, "100"},
      {"-7", -7, std::nullopt, true, "-7"},
      {"1.50", std::nullopt, std::nullopt, true, "1.5"},
      {".5", std::nullopt, std::nullopt, true, "0.5"},
      {"5.", 5, 5, true, "5"},
      {"+2.5E-3", std::nullopt, std::nullopt, false, "0.0025"},
      {"0.1", std::nullopt, std::nullopt, false, "0.1"},
      {"9223372036854775807", INT64_MAX, INT64_MAX, false, "9223372036854775807"},
      {"-9223372036854775808", INT64_MIN, std::nullopt, true, "-9223372036854775808"},
      {"9223372036854775808", std::nullopt, 9223372036854775808u, true, "9223372036854775808"},
      {"18446744073709551615", std::nullopt, UINT64_MAX, false, "18446744073709551615"},
      {"-9223372036854775809", std::nullopt, std::nullopt, false, "-9223372036854775809"},
      {"18446744073709551616", std::nullopt, std::nullopt, true, "18446744073709551616"},
      {"18446744073709551617", std::nullopt, std::nullopt, false, "18446744073709551617"},
      {"9007199254740993", 9007199254740993, 9007199254740993u, false, "9007199254740993"},
      {"1e400", std::nullopt, std::nullopt, false, kOneE400},
      {"1e-5", std::nullopt, std::nullopt, false, "0.00001"},
      {"-123.456e1", std::nullopt, std::nullopt, false, "-1234.56"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Number n = Parsed(c.text);
    EXPECT_EQ(n.ToInt64(), c.int64);
    EXPECT_EQ(n.ToUint64(), c.uint64);
    EXPECT_EQ(n.ToExactDouble().has_value(), c.exact_double);
    EXPECT_EQ(n.ToString(), c.rendered);
    // Round trip: the rendered text must parse back to a number equal under Terraform equality.
    EXPECT_EQ(Parsed(n.ToString()), n) << "plain rendering reads back as the same number";
  }
}

TEST(NumberTest, ParseRejectsWhatIsNotADecimal) {
  // Covers empty text, whitespace on either side, hex, words, a lone point, an exponent with no
  // digits, and doubled signs or points.
  for (const std::string_view text :
       {"", "abc", "1e", "--1", "1-", "0x10", " 1", "1 ", "Inf", "NaN", ".", "1e+", "1.2.3"}) {
    EXPECT_FALSE(Number::Parse(text).has_value()) << "'" << text << "'";
  }
}

TEST(NumberTest, ParseRefusesExponentsWhoseRenderingWouldBeHuge) {
  const auto huge = Number::Parse("1e5000");
  ASSERT_FALSE(huge.has_value());
  EXPECT_NE(huge.error().message().find("out of the supported range"), std::string::npos);
  EXPECT_FALSE(Number::Parse("1e-5000").has_value());
  // An exponent of 23 digits saturates while being read and is still rejected as out of range.
  EXPECT_FALSE(Number::Parse("1e99999999999999999999999").has_value());
  // Zero is zero whatever its exponent.
  EXPECT_EQ(Parsed("0e99999999999"), Number());
}

TEST(NumberTest, FromDoubleNormalizesIntegersAndRejectsNaN) {
  EXPECT_EQ(FromDouble(3.0).ToInt64(), 3);
  // Negative zero is integral and becomes int64 0.
  EXPECT_EQ(FromDouble(-0.0).ToInt64(), 0);
  EXPECT_EQ(FromDouble(9223372036854775808.0).ToUint64(), 9223372036854775808u);
  // 2^64 is integral but outside uint64, so it stays a double and ToUint64 finds no integer form.
  EXPECT_FALSE(FromDouble(18446744073709551616.0).ToUint64().has_value());
  EXPECT_EQ(FromDouble(0.5).ToExactDouble(), 0.5);
  EXPECT_FALSE(Number::FromDouble(std::nan("")).has_value());
}

TEST(NumberTest, DoublesRenderAsShortestOrExactPlainDecimals) {
  const struct {
    double value;
    std::string rendered;
  } cases[] = {
      {0.1, "0.1"},
      {1e-7, "0.0000001"},
      {123.456, "123.456"},
      {-2.5, "-2.5"},
      {1e21, "1000000000000000000000"},
      {1e23, "99999999999999991611392"},  // integers render exactly, not shortest
      {std::numeric_limits<double>::infinity(), "+Inf"},
      {-std::numeric_limits<double>::infinity(), "-Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(FromDouble(c.value).ToString(), c.rendered);
}

// FromDouble(1e23) stays a double because it is at least 2^64, while Parsed("1e23") becomes a
// Decimal because its nearest double is not exactly 1e23, so the two differ; parsed 2^53 + 1 and
// 2^53 from a double are both int64 and compare unequal.
TEST(NumberTest, EqualityFollowsTerraform) {
  const double kInf = std::numeric_limits<double>::infinity();
  const struct {
    Number a;
    Number b;
    bool equal;
    std::string why;
  } cases[] = {
      {FromDouble(0.1), Parsed("0.1"), true, "a float64 equals the decimal of its shortest rendering"},
      {Parsed("0.1"), FromDouble(0.1), true, "symmetric"},
      {Parsed("0.1"), Parsed("0.100"), true, "trailing zeros do not matter"},
      {FromDouble(0.1), Parsed("0.10000000000000001"), false, "more digits than the double's rendering"},
      {Parsed("0.1"), Parsed("0.10000000000000001"), false, "decimals compare digit by digit"},
      {Number::FromInt64(5), FromDouble(5.0), true, "integers of any origin"},
      {Number::FromInt64(5), Parsed("5e0"), true, "integers of any origin"},
      {FromDouble(1e23), Parsed("1e23"), false, "integers compare exactly, not by rendering"},
      {FromDouble(1e23), Parsed("99999999999999991611392"), true, "the double's exact integer"},
      {Number::FromUint64(UINT64_MAX), Parsed("18446744073709551615"), true, "uint64"},
      {Parsed("18446744073709551617"), Parsed("1.8446744073709551617e19"), true, "big integers"},
      {Parsed("9007199254740993"), FromDouble(9007199254740992.0), false, "2^53+1 is not 2^53"},
      {FromDouble(kInf), FromDouble(kInf), true, "infinity"},
      {FromDouble(kInf), FromDouble(-kInf), false, "signed infinity"},
      {FromDouble(-0.0), Number(), true, "negative zero"},
      {Parsed("-0.1"), FromDouble(0.1), false, "sign"},
  };
  // Streams both numbers through operator<< so a failure shows their renderings.
  for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.why << ": " << c.a << " vs " << c.b;
}

TEST(NumberTest, ToDoubleRoundsAndSaturates) {
  EXPECT_EQ(Parsed("0.1").ToDouble(), 0.1);
  EXPECT_EQ(Parsed("1e400").ToDouble(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Parsed("-1e400").ToDouble(), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(Parsed("1e-400").ToDouble(), 0.0);
  EXPECT_EQ(Parsed("18446744073709551617").ToDouble(), 18446744073709551616.0);
}

}  // namespace
}  // namespace vantrel::tf

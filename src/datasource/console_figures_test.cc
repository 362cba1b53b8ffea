/*
 * Checks the two parsers against tables of valid, edge and rejected inputs. Also checks that the
 * attribute readers give null for a missing name, for "null" and for an empty value.
 */
#include "datasource/console_figures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantrel::datasource {
namespace {

// Covers the int64 bounds, both signs, leading whitespace, a lone or doubled sign and a
// hexadecimal prefix. For "0x10", parsing stops at the "x" after reading 0, so the text is
// rejected.
TEST(ConsoleFiguresTest, IntegersReadOnlyWhenWhollyDecimal) {
  const struct {
    std::string text;
    std::optional<std::int64_t> want;
  } cases[] = {
      {"8192", 8192},
      {"+5", 5},
      {"-3", -3},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", std::nullopt},  // out of range
      {"1.5", std::nullopt},                   // a fraction is not an integer
      {"null", std::nullopt},
      {"", std::nullopt},
      {" 5", std::nullopt},
      {"+-5", std::nullopt},
      {"+", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseDecimalInt64(c.text), c.want) << c.text;
  }
}

// "1e400", which overflows a double, and the literal infinities must both come back as nullopt.
TEST(ConsoleFiguresTest, DoublesReadOnlyWhenFinite) {
  const struct {
    std::string text;
    std::optional<double> want;
  } cases[] = {
      {"16.0", 16.0},
      {"0.05", 0.05},
      {"+2", 2.0},
      {"-1e2", -100.0},
      {"null", std::nullopt},
      {"", std::nullopt},
      {"1.5 ", std::nullopt},
      {"NaN", std::nullopt},  // Terraform has no NaN
      {"inf", std::nullopt},
      {"1e400", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseFiniteDouble(c.text), c.want) << c.text;
  }
}

// The map holds "units" readable as a double; the other names test each way a figure turns null,
// including a name the map lacks.
TEST(ConsoleFiguresTest, AbsentOrUnreadableAttributesAreNull) {
  const console::AttributeMap attributes{{"units", "4.5"}, {"mem", "null"}, {"empty", ""}};
  EXPECT_EQ(Float64Attribute(attributes, "units"), tf::Float64::Known(4.5));
  EXPECT_TRUE(Float64Attribute(attributes, "absent").IsNull());
  EXPECT_TRUE(Int64Attribute(attributes, "mem").IsNull());
  EXPECT_TRUE(Int64Attribute(attributes, "empty").IsNull());
}

}  // namespace
}  // namespace vantrel::datasource

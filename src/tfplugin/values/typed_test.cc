/*
 * Tests the scalar and list typed fields: zero values for null and unknown, round trips through
 * Value, Int64 fraction and range rules, Float64 overflow and underflow rules, NaN output, and
 * element-by-element list conversion with the failing index in the error.
 */
#include "tfplugin/values/typed.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace vantrel::tf {
namespace {

// value() on the parse result makes a malformed literal throw instead of building a bad test case.
Value TypedNum(std::string_view text) { return Value::Number(Number::Parse(text).value()); }

TEST(TypedTest, NullAndUnknownReadAsZeroValues) {
  EXPECT_TRUE(String().IsNull());
  EXPECT_EQ(String::Unknown().ValueString(), "");
  EXPECT_EQ(Int64::Null().ValueInt64(), 0);
  EXPECT_EQ(Float64::Unknown().ValueFloat64(), 0.0);
  EXPECT_FALSE(Bool::Unknown().ValueBool());
  EXPECT_TRUE(List<String>::Unknown().Elements().empty());
  // Null and a known empty string read the same through ValueString but still compare unequal.
  EXPECT_NE(String::Null(), String::Known(""));
}

TEST(TypedTest, FieldsRoundTripThroughValues) {
  EXPECT_EQ(String::FromValue(String::Known("x").ToValue()), String::Known("x"));
  // INT64_MIN checks that the most negative value survives conversion to Number and back.
  EXPECT_EQ(Int64::FromValue(Int64::Known(INT64_MIN).ToValue()), Int64::Known(INT64_MIN));
  EXPECT_EQ(Float64::FromValue(Float64::Known(0.1).ToValue()), Float64::Known(0.1));
  EXPECT_EQ(Bool::FromValue(Bool::Known(true).ToValue()), Bool::Known(true));
  EXPECT_EQ(String::FromValue(Value::Null(Type::String())), String::Null());
  EXPECT_EQ(Int64::FromValue(Value::Unknown(Type::Number())), Int64::Unknown());
  EXPECT_EQ(String::Unknown().ToValue(), Value::Unknown(Type::String()));
  EXPECT_EQ(Bool::Null().ToValue(), Value::Null(Type::Bool()));
}

TEST(TypedTest, Int64TakesOnlyWholeNumbersInRange) {
  // The string case fails in FromValueWith's type check before the integer lambda runs, so its
  // message names both types.
  const struct {
    Value value;
    std::optional<std::int64_t> want;
    std::string error;
  } cases[] = {
      {TypedNum("9223372036854775807"), INT64_MAX, ""},
      {TypedNum("-9223372036854775808"), INT64_MIN, ""},
      {TypedNum("4e3"), 4000, ""},
      {TypedNum("1.5"), std::nullopt, "value 1.5 is not an integer"},
      {TypedNum("9223372036854775808"), std::nullopt, "cannot be represented as a 64-bit integer"},
      {TypedNum("1e400"), std::nullopt, "cannot be represented as a 64-bit integer"},
      {Value::String("1"), std::nullopt, "number is required, got string"},
  };
  for (const auto& c : cases) {
    const auto got = Int64::FromValue(c.value);
    if (c.want) {
      ASSERT_TRUE(got.has_value()) << c.value << ": " << got.error().message();
      EXPECT_EQ(got->ValueInt64(), *c.want);
    } else {
      ASSERT_FALSE(got.has_value()) << c.value;
      EXPECT_NE(got.error().message().find(c.error), std::string::npos) << got.error().message();
    }
  }
}

TEST(TypedTest, Float64RejectsWhatADoubleCannotHold) {
  EXPECT_EQ(Float64::FromValue(TypedNum("0.1")).value_or(Float64()).ValueFloat64(), 0.1);
  // 2^64 + 1 rounds to 2^64 and is accepted, since rounding is allowed; only infinities and
  // nonzero values that round to zero are refused.
  EXPECT_EQ(Float64::FromValue(TypedNum("18446744073709551617")).value_or(Float64()).ValueFloat64(),
            18446744073709551616.0);
  for (const Value& value :
       {TypedNum("1e400"), TypedNum("-1e400"), TypedNum("1e-400"),
        Value::Number(Number::FromDouble(std::numeric_limits<double>::infinity()).value())}) {
    const auto got = Float64::FromValue(value);
    ASSERT_FALSE(got.has_value()) << value;
    EXPECT_NE(got.error().message().find("cannot be represented as a 64-bit floating point"), std::string::npos);
  }
  // NaN has no Terraform form: it must not turn into a plausible stored value.
  EXPECT_TRUE(Float64::Known(std::nan("")).ToValue().IsUnknown());
}

TEST(TypedTest, ListConvertsEachElementAndNamesTheBadOne) {
  // The null element stays a null String field inside a known list, and ToValue rebuilds an equal
  // Value.
  const Value value = Value::List(Type::String(), {Value::String("a"), Value::Null(Type::String())}).value();
  const auto list = List<String>::FromValue(value);
  ASSERT_TRUE(list.has_value()) << list.error().message();
  ASSERT_EQ(list->Elements().size(), 2u);
  EXPECT_EQ(list->Elements()[0].ValueString(), "a");
  EXPECT_TRUE(list->Elements()[1].IsNull());
  EXPECT_EQ(list->ToValue(), value);

  const auto wrong_type = List<String>::FromValue(Value::List(Type::Number(), {}).value());
  ASSERT_FALSE(wrong_type.has_value());
  // The message is built from the FriendlyName of each type.
  EXPECT_EQ(wrong_type.error().message(), "list of string is required, got list of number");

  const auto bad_element = List<Int64>::FromValue(
      Value::List(Type::Number(), {Value::Int64(1), TypedNum("2.5")}).value());
  ASSERT_FALSE(bad_element.has_value());
  // Error::Wrap puts "element 1: " in front of the element's own message.
  EXPECT_EQ(bad_element.error().message(), "element 1: value 2.5 is not an integer");

  // Nested lists get their type by composing TfType, here a list of list of bool.
  EXPECT_EQ(List<List<Bool>>::Null().ToValue(), Value::Null(Type::List(Type::List(Type::Bool()))));
}

}  // namespace
}  // namespace vantrel::tf

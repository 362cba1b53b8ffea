/*
 * Tests the JSON codec against fixed inputs. The encoding table checks exact output text. The
 * refusal test covers what JSON cannot hold, and the decoding tests cover typed nulls for missing
 * attributes, unknown-attribute handling, digit preservation, alternative spellings and error
 * messages. The last test encodes and decodes whole objects, dynamic slots included, and checks
 * the values are unchanged.
 */
#include "tfplugin/values/json_codec.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace vantrel::tf {
namespace {

// Builds a number from decimal text; the text must be something Number::Parse accepts, since
// value() is taken without a check.
Value JsonCodecNum(std::string_view text) { return Value::Number(Number::Parse(text).value()); }

const Type kJsonCodecDisk = Type::Object({{"name", Type::String()}, {"gb", Type::Number()}});
// A resource schema in the shape raw state is decoded with.
const Type kPartition = Type::Object({
    {"id", Type::String()},
    {"memory", Type::Number()},
    {"tags", Type::Map(Type::String())},
    {"disks", Type::List(kJsonCodecDisk)},
});

// Records a failed decode as a test failure with the JSON and its message, then returns a typed
// null so the calling test can keep comparing.
Value Decoded(std::string_view json, const Type& type, JsonDecodeOptions options = {}) {
  auto value = DecodeJson(json, type, options);
  EXPECT_TRUE(value.has_value()) << json << ": " << (value ? "" : value.error().message());
  return value.value_or(Value::Null(type));
}

TEST(JsonCodecTest, EncodesCompactJsonWithFullPrecision) {
  // Each case pairs a value with the exact text EncodeJson must produce. For example, 1e400 must
  // come out as a 1 followed by 400 zeros, and object members given as b then a must come out as a
  // then b.
  const struct {
    Value value;
    std::string json;
  } cases[] = {
      {Value::Null(Type::String()), "null"},
      {Value::String("a\"b\n\x01"), R"("a\"b\n\u0001")"},
      {Value::Bool(false), "false"},
      {Value::Number(Number::FromDouble(0.1).value()), "0.1"},
      {JsonCodecNum("18446744073709551617"), "18446744073709551617"},
      {JsonCodecNum("1e400"), "1" + std::string(400, '0')},
      {JsonCodecNum("-2.5e-3"), "-0.0025"},
      {Value::Object({{"b", Value::Int64(1)}, {"a", Value::List(Type::Bool(), {}).value()}}),
       R"({"a":[],"b":1})"},
      {Value::Map(Type::String(), {{"z", Value::String("1")}, {"y", Value::Null(Type::String())}})
           .value(),
       R"({"y":null,"z":"1"})"},
      {Value::Tuple({Value::Int64(1), Value::String("x")}), R"([1,"x"])"},
      {Value::Dynamic(Value::List(Type::Number(), {Value::Int64(7)}).value()),
       R"({"value":[7],"type":["list","number"]})"},
      {Value::Null(Type::Dynamic()), "null"},
  };
  // ASSERT stops at the first value that fails to encode, so its error message is printed before
  // any text is compared.
  for (const auto& c : cases) {
    const auto json = EncodeJson(c.value);
    ASSERT_TRUE(json.has_value()) << c.value << ": " << json.error().message();
    EXPECT_EQ(*json, c.json);
  }
}

TEST(JsonCodecTest, EncodeRefusesWhatJsonCannotHold) {
  // The unknown sits two levels down, inside a list element, so the expected message shows that
  // the path is built through attributes and indexes.
  const Value nested_unknown =
      Value::Object({{"disks", Value::List(kJsonCodecDisk,
                                           {Value::Object({{"name", Value::Unknown(Type::String())},
                                                           {"gb", Value::Int64(1)}})})
                                   .value()}});
  const auto unknown = EncodeJson(nested_unknown);
  ASSERT_FALSE(unknown.has_value());
  EXPECT_EQ(unknown.error().message(), "disks[0].name: an unknown value cannot be written as JSON");

  const auto infinity =
      EncodeJson(Value::Number(Number::FromDouble(std::numeric_limits<double>::infinity()).value()));
  ASSERT_FALSE(infinity.has_value());
  EXPECT_NE(infinity.error().message().find("infinity"), std::string::npos);
}

TEST(JsonCodecTest, RawStateMissingAttributesBecomeNullAtEveryLevel) {
  // The outer object leaves out memory and tags, and the disk element leaves out gb; each gap must
  // come back as a null of its declared type.
  const Value got = Decoded(R"({"id":"lpar-1","disks":[{"name":"d0"}]})", kPartition);
  const Value want = Value::Object({
      {"id", Value::String("lpar-1")},
      {"memory", Value::Null(Type::Number())},
      {"tags", Value::Null(Type::Map(Type::String()))},
      {"disks", Value::List(kJsonCodecDisk, {Value::Object({{"name", Value::String("d0")},
                                                            {"gb", Value::Null(Type::Number())}})})
                    .value()},
  });
  EXPECT_EQ(got, want);
  // The decoded type must equal the schema exactly, which holds only because every missing
  // attribute was filled in.
  EXPECT_EQ(got.type(), kPartition);
}

TEST(JsonCodecTest, UndefinedAttributesFailUnlessIgnored) {
  const std::string json = R"({"id":"x","old":{"deep":[1]},"disks":[{"name":"d0","legacy":true}]})";
  // Strict mode stops at the first undefined attribute in member order, so "old" is reported
  // before the nested "legacy".
  const auto strict = DecodeJson(json, kPartition);
  ASSERT_FALSE(strict.has_value());
  EXPECT_NE(strict.error().message().find("unsupported attribute \"old\""), std::string::npos)
      << strict.error().message();

  // In lenient mode both the top-level "old" and the nested "legacy" are dropped, while the
  // defined attributes around them survive.
  const Value lenient = Decoded(json, kPartition, {.ignore_undefined_attributes = true});
  EXPECT_EQ(lenient.Attribute("id"), Value::String("x"));
  EXPECT_FALSE(lenient.HasAttribute("old"));
  EXPECT_EQ(lenient.Attribute("disks").Elements().at(0).Attribute("name"), Value::String("d0"));
}

TEST(JsonCodecTest, NumbersKeepEveryDigit) {
  const struct {
    std::string json;
    Value want;
  } cases[] = {
      {"9223372036854775807", Value::Int64(std::numeric_limits<std::int64_t>::max())},
      {"18446744073709551615", Value::Number(Number::FromUint64(UINT64_MAX))},
      {"18446744073709551617", JsonCodecNum("18446744073709551617")},
      {"123456789012345678901234567890", JsonCodecNum("123456789012345678901234567890")},
      {"9007199254740993", JsonCodecNum("9007199254740993")},
      {"1" + std::string(400, '0'), JsonCodecNum("1e400")},
      {"1e400", JsonCodecNum("1e400")},
      {"0.1", Value::Number(Number::FromDouble(0.1).value())},
      {"-0.000001", JsonCodecNum("-1e-6")},
  };
  // Each case is checked twice: once by value equality, and once by comparing encoded text, so a
  // difference in stored digits also shows up.
  for (const auto& c : cases) {
    const Value got = Decoded(c.json, Type::Number());
    EXPECT_EQ(got, c.want) << c.json;
    EXPECT_EQ(EncodeJson(got).value_or(""), EncodeJson(c.want).value_or("?")) << c.json;
  }
  // 9007199254740993 is 2^53 + 1, which a double cannot hold. It would collapse into
  // 9007199254740992 if decoding went through floating point.
  EXPECT_NE(Decoded("9007199254740993", Type::Number()), Decoded("9007199254740992", Type::Number()));
}

// terraform-plugin-go accepts these spellings of primitives; states written by other tools use them.
TEST(JsonCodecTest, PrimitivesAcceptTheFrameworksAlternativeSpellings) {
  // Each case gives a JSON spelling, the type it is decoded against and the value expected. Quoted
  // numbers, bare numbers as strings, text and digit bools, and a wrapped dynamic with "type"
  // written first are all accepted.
  const struct {
    std::string json;
    Type type;
    Value want;
  } cases[] = {
      {"12.50", Type::String(), Value::String("12.50")},
      {"true", Type::String(), Value::String("true")},
      {R"("0.1")", Type::Number(), JsonCodecNum("0.1")},
      {R"("1")", Type::Bool(), Value::Bool(true)},
      {R"("false")", Type::Bool(), Value::Bool(false)},
      {"0", Type::Bool(), Value::Bool(false)},
      {R"({"type":"string","value":"x"})", Type::Dynamic(), Value::Dynamic(Value::String("x"))},
      {"null", Type::Dynamic(), Value::Null(Type::Dynamic())},
  };
  for (const auto& c : cases) EXPECT_EQ(Decoded(c.json, c.type), c.want) << c.json;
}

TEST(JsonCodecTest, BadInputIsAnErrorNamingThePath) {
  // Each case gives input, type and a fragment the error must contain. Parser errors carry
  // offsets, while codec errors carry paths like disks[0].gb or tags["k"]. "01" fails because the
  // number ends after the leading zero, leaving "1" as trailing data.
  const struct {
    std::string json;
    Type type;
    std::string error;
  } cases[] = {
      {"", Type::String(), "unexpected end of input"},
      {R"({"id":"x")", kPartition, "unexpected end of input"},
      {R"({"id":"x"} {})", kPartition, "unexpected data after the JSON value"},
      {"[1,]", Type::List(Type::Number()), "invalid value"},
      {"01", Type::Number(), "unexpected data"},
      {R"({"disks":[{"gb":"lots"}]})", kPartition, "disks[0].gb: number is required"},
      {R"({"tags":{"a":1,"a":2}})", kPartition, "tags: duplicate map key \"a\""},
      {R"({"id":"a","id":"b"})", kPartition, "duplicate attribute \"id\""},
      {R"({"tags":{"k":[]}})", kPartition, "tags[\"k\"]: string is required, got an array"},
      {R"("yes")", Type::Bool(), "bool is required, got \"yes\""},
      {"[1]", Type::Tuple({Type::Number(), Type::Number()}), "a tuple of length 2 is required (1 given)"},
      {R"({"value":"x"})", Type::Dynamic(), "missing type"},
      {R"({"type":"string"})", Type::Dynamic(), "missing value"},
      {R"({"type":"string","value":"x","extra":1})", Type::Dynamic(), "invalid key \"extra\""},
      {R"({"type":"strin","value":"x"})", Type::Dynamic(), "unknown primitive type"},
      {R"("x")", Type::Dynamic(), "must be an object with \"value\" and \"type\""},
      {"1e5000", Type::Number(), "out of the supported range"},
      {std::string(200, '[') + std::string(200, ']'), Type::Dynamic(), "nesting deeper than 128"},
  };
  // Only a substring is compared, so the offset or path prefix in front of each message may vary.
  for (const auto& c : cases) {
    const auto got = DecodeJson(c.json, c.type);
    ASSERT_FALSE(got.has_value()) << c.json << " decoded as " << *got;
    EXPECT_NE(got.error().message().find(c.error), std::string::npos)
        << c.json << " gave: " << got.error().message();
  }
}

TEST(JsonCodecTest, RoundTripsThroughJson) {
  // The memory value has more significant digits than a double holds, so a lossy number path would
  // change it. The id carries a non-ASCII character and quotes that the string writer must escape
  // and the reader must restore.
  const Value partition = Value::Object({
      {"id", Value::String("lpar \u00e9 \"1\"")},
      {"memory", JsonCodecNum("0.30000000000000004441")},
      {"tags", Value::Map(Type::String(), {{"env", Value::String("prod")}}).value()},
      {"disks", Value::List(kJsonCodecDisk, {}).value()},
  });
  const Type with_dynamic = Type::Object({{"p", kPartition}, {"any", Type::Dynamic()}});
  // The third value wraps a typed null in a dynamic slot. It encodes as a wrapper with a null
  // value, and decodes back through DecodeDynamic into the same value.
  const Value values[] = {
      partition,
      Value::Object({{"p", partition}, {"any", Value::Dynamic(partition)}}),
      Value::Object({{"p", Value::Null(kPartition)}, {"any", Value::Dynamic(Value::Null(Type::Bool()))}}),
  };
  for (const Value& value : values) {
    const auto json = EncodeJson(value);
    ASSERT_TRUE(json.has_value()) << json.error().message();
    // Each value is decoded against its own type, so the dynamic slot has to recover its inner
    // type from the wrapper alone.
    EXPECT_EQ(Decoded(*json, value.type()), value) << *json;
  }
  // The dynamic attribute's slot type is Dynamic whatever it holds, so the object's type is
  // with_dynamic.
  EXPECT_EQ(values[1].type(), with_dynamic);
}

}  // namespace
}  // namespace vantrel::tf

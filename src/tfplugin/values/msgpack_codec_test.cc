/*
 * Pins the msgpack codec to byte-exact output and tolerant input. Hex helpers turn readable byte
 * strings into input and encoder output back into hex for comparison. Tables check each encoding
 * against expected bytes, each accepted wire form against the expected value and type, round trips
 * through every number branch and through nested and dynamic structures, error messages by
 * substring, and the 64-level nesting bound.
 */
#include "tfplugin/values/msgpack_codec.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace vantrel::tf {
namespace {

// "83 a2 69" -> the three bytes.
std::string Bytes(std::string_view hex) {
  // Accepts only lowercase hex digits and spaces; `pending` holds the high nibble until its
  // partner arrives, so "a1" gives 10*16+1 = 161, and an odd trailing digit is dropped.
  std::string out;
  int pending = -1;
  for (const char c : hex) {
    if (c == ' ') continue;
    const int digit = c <= '9' ? c - '0' : c - 'a' + 10;
    if (pending < 0) {
      pending = digit;
    } else {
      out.push_back(static_cast<char>(pending * 16 + digit));
      pending = -1;
    }
  }
  return out;
}

std::string Hex(std::string_view bytes) {
  // The inverse of Bytes: lowercase pairs joined by single spaces with none at either end, so
  // expected strings compare directly.
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    if (!out.empty()) out.push_back(' ');
    // The cast to unsigned char keeps bytes at 0x80 and above from shifting to a negative index.
    out.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
    out.push_back(kDigits[static_cast<unsigned char>(c) & 0xF]);
  }
  return out;
}

// These helpers call value() on the Result, so they suit only inputs known to be valid.
Value MsgpackCodecNum(std::string_view text) { return Value::Number(Number::Parse(text).value()); }
Value Dbl(double d) { return Value::Number(Number::FromDouble(d).value()); }
Value StrList(std::vector<Value> elements) { return Value::List(Type::String(), std::move(elements)).value(); }

// Three attributes whose names sort as id, name, size, the order the encoder writes them in.
const Type kResource = Type::Object({{"id", Type::String()}, {"name", Type::String()}, {"size", Type::Number()}});

TEST(MsgpackCodecTest, EncodesLikeTerraform) {
  const struct {
    Value value;
    std::string hex;
  } cases[] = {
      {Value::Null(Type::String()), "c0"},
      {Value::Unknown(Type::String()), "d4 00 00"},
      {Value::String("ab"), "a2 61 62"},
      {Value::Bool(true), "c3"},
      {Value::Bool(false), "c2"},
      {Value::Int64(1), "01"},
      {Value::Int64(-1), "ff"},
      {Value::Int64(200), "cc c8"},
      {Value::Int64(-200), "d1 ff 38"},
      {Dbl(0.5), "cb 3f e0 00 00 00 00 00 00"},
      {MsgpackCodecNum("0.1"), "a3 30 2e 31"},
      {MsgpackCodecNum("-2.5e-3"), "a7 2d 30 2e 30 30 32 35"},
      {Value::Int64(std::numeric_limits<std::int64_t>::max()), "cf 7f ff ff ff ff ff ff ff"},
      {Value::Int64(std::numeric_limits<std::int64_t>::min()), "d3 80 00 00 00 00 00 00 00"},
      {Value::Number(Number::FromUint64(UINT64_MAX)), "cf ff ff ff ff ff ff ff ff"},
      {MsgpackCodecNum("9007199254740993"), "cf 00 20 00 00 00 00 00 01"},
      {MsgpackCodecNum("18446744073709551617"),
       "b4 31 38 34 34 36 37 34 34 30 37 33 37 30 39 35 35 31 36 31 37"},
      {Dbl(std::numeric_limits<double>::infinity()), "cb 7f f0 00 00 00 00 00 00"},
      // Integers beyond int64/uint64 that a double holds exactly go out as float64, like
      // Terraform's encoder; 2^64 once came out as a wrong integer from msgpack-cxx.
      {MsgpackCodecNum("18446744073709551616"), "cb 43 f0 00 00 00 00 00 00"},
      {Dbl(1e20), "cb 44 15 af 1d 78 b5 8c 40"},
      {MsgpackCodecNum("-18446744073709551616"), "cb c3 f0 00 00 00 00 00 00"},
      {StrList({Value::String("a"), Value::String("b")}), "92 a1 61 a1 62"},
      {StrList({}), "90"},
      {Value::Map(Type::Number(), {{"b", Value::Int64(2)}, {"a", Value::Int64(1)}}).value(),
       "82 a1 61 01 a1 62 02"},
      {Value::Object({{"size", Value::Null(Type::Number())},
                      {"name", Value::String("x")},
                      {"id", Value::Unknown(Type::String())}}),
       "83 a2 69 64 d4 00 00 a4 6e 61 6d 65 a1 78 a4 73 69 7a 65 c0"},
      {Value::Dynamic(Value::String("x")), "92 c4 08 22 73 74 72 69 6e 67 22 a1 78"},
      {Value::Dynamic(Value::Null(Type::String())), "92 c4 08 22 73 74 72 69 6e 67 22 c0"},
      {Value::Null(Type::Dynamic()), "c0"},
      {Value::Unknown(Type::Dynamic()), "d4 00 00"},
      {Value::Tuple({Value::Bool(true), Value::Int64(0)}), "92 c3 00"},
  };
  // Comparing hex keeps failures readable, and the value is streamed alongside for context.
  for (const auto& c : cases) EXPECT_EQ(Hex(EncodeMsgpack(c.value)), c.hex) << c.value;
}

// Each accepted form must yield both the expected value and exactly the requested type, so the
// different widths and forms of integers, floats, strings and arrays all decode to the same Value.
TEST(MsgpackCodecTest, DecodesEveryEncodingTerraformMaySend) {
  const Type kStrings = Type::List(Type::String());
  const struct {
    std::string hex;
    Type type;
    Value want;
  } cases[] = {
      {"00", Type::Number(), Value::Int64(0)},
      {"7f", Type::Number(), Value::Int64(127)},
      {"e0", Type::Number(), Value::Int64(-32)},
      {"cc c8", Type::Number(), Value::Int64(200)},
      {"cd 01 00", Type::Number(), Value::Int64(256)},
      {"ce 00 01 00 00", Type::Number(), Value::Int64(65536)},
      {"cf ff ff ff ff ff ff ff ff", Type::Number(), Value::Number(Number::FromUint64(UINT64_MAX))},
      {"d0 80", Type::Number(), Value::Int64(-128)},
      {"d1 80 00", Type::Number(), Value::Int64(-32768)},
      {"d2 80 00 00 00", Type::Number(), Value::Int64(-2147483648LL)},
      {"d3 80 00 00 00 00 00 00 00", Type::Number(),
       Value::Int64(std::numeric_limits<std::int64_t>::min())},
      {"ca 3f 00 00 00", Type::Number(), Dbl(0.5)},
      {"cb 3f b9 99 99 99 99 99 9a", Type::Number(), MsgpackCodecNum("0.1")},
      {"a3 30 2e 31", Type::Number(), Dbl(0.1)},
      {"a5 31 65 34 30 30", Type::Number(), MsgpackCodecNum("1e400")},
      {"d9 02 61 62", Type::String(), Value::String("ab")},
      {"da 00 02 61 62", Type::String(), Value::String("ab")},
      {"c4 02 61 62", Type::String(), Value::String("ab")},
      {"dc 00 01 a1 61", kStrings, StrList({Value::String("a")})},
      {"dd 00 00 00 01 a1 61", kStrings, StrList({Value::String("a")})},
      {"92 c0 d4 00 00", kStrings,
       StrList({Value::Null(Type::String()), Value::Unknown(Type::String())})},
      {"c0", kStrings, Value::Null(kStrings)},
      {"d4 00 00", kStrings, Value::Unknown(kStrings)},
      // Refined unknown: "a string known not to be null".
      {"c7 03 0c 81 01 c2", Type::String(), Value::Unknown(Type::String())},
      // Any extension code is unknown, also with a payload that is not msgpack at all.
      {"d6 05 01 02 03 04", kResource, Value::Unknown(kResource)},
      {"d4 00 00", Type::Dynamic(), Value::Unknown(Type::Dynamic())},
      {"c0", Type::Dynamic(), Value::Null(Type::Dynamic())},
      {"92 c4 08 22 73 74 72 69 6e 67 22 a1 78", Type::Dynamic(),
       Value::Dynamic(Value::String("x"))},
      // Attributes in any order.
      {"83 a4 73 69 7a 65 c0 a4 6e 61 6d 65 a1 78 a2 69 64 d4 00 00", kResource,
       Value::Object({{"id", Value::Unknown(Type::String())},
                      {"name", Value::String("x")},
                      {"size", Value::Null(Type::Number())}})},
      {"de 00 01 a1 61 c3", Type::Map(Type::Bool()),
       Value::Map(Type::Bool(), {{"a", Value::Bool(true)}}).value()},
  };
  for (const auto& c : cases) {
    const auto got = DecodeMsgpack(Bytes(c.hex), c.type);
    ASSERT_TRUE(got.has_value()) << c.hex << ": " << got.error().message();
    EXPECT_EQ(*got, c.want) << c.hex << " gave " << *got;
    // Checked separately so a decoded null or unknown is shown to keep the requested type.
    EXPECT_EQ(got->type(), c.type) << c.hex;
  }
}

// The numbers cover each PackNumber branch: int64 extremes as integers, uint64 max as unsigned,
// the double 0.1 and infinity as float64, and values no double holds exactly, such as 2^64+1,
// 1e400 and 1e-300, as decimal strings.
TEST(MsgpackCodecTest, RoundTripsKeepEveryValueExact) {
  const Type disk = Type::Object({{"name", Type::String()}, {"gb", Type::Number()}});
  const Value disks =
      Value::List(disk,
                  {Value::Object({{"name", Value::String("d0")}, {"gb", MsgpackCodecNum("0.1")}}),
                   Value::Object({{"name", Value::Unknown(Type::String())},
                                  {"gb", Value::Null(Type::Number())}})})
          .value();
  // Beyond numbers, the list holds nested objects with unknown and null attributes, a set, a
  // 70000-character string longer than a 16-bit length allows, and dynamic values nested inside
  // maps and objects.
  const Value values[] = {
      Value::Int64(std::numeric_limits<std::int64_t>::max()),
      Value::Int64(std::numeric_limits<std::int64_t>::min()),
      Value::Number(Number::FromUint64(UINT64_MAX)),
      MsgpackCodecNum("9007199254740993"),
      MsgpackCodecNum("18446744073709551617"),
      MsgpackCodecNum("-123456789012345678901234567890.000000000000000000001"),
      MsgpackCodecNum("1e400"),
      MsgpackCodecNum("1e-300"),
      Dbl(0.1),
      Dbl(-std::numeric_limits<double>::infinity()),
      disks,
      Value::Set(Type::Number(), {Value::Int64(3), Value::Int64(1)}).value(),
      Value::Tuple({Value::String(std::string(70000, 'x')), Value::Null(Type::Bool())}),
      Value::Dynamic(Value::Map(Type::Dynamic(), {{"k", Value::Dynamic(Value::Int64(1))}}).value()),
      Value::Object({{"any", Value::Dynamic(disks)}, {"none", Value::Null(Type::Dynamic())}}),
  };
  for (const Value& value : values) {
    // Decoding against value.type() supplies the declared type, which the encoder writes only
    // inside dynamic wrappers.
    const auto decoded = DecodeMsgpack(EncodeMsgpack(value), value.type());
    ASSERT_TRUE(decoded.has_value()) << value << ": " << decoded.error().message();
    EXPECT_EQ(*decoded, value);
  }
}

// Messages are matched by substring, so each case pins only its distinctive part; the last case
// also checks the full path prefix.
TEST(MsgpackCodecTest, BadInputIsAnErrorNamingTheProblem) {
  const Type vios = Type::Object({{"vios", Type::List(Type::Object({{"name", Type::String()}}))}});
  const struct {
    std::string hex;
    Type type;
    std::string error;
  } cases[] = {
      {"", Type::String(), "no msgpack data"},
      {"a3 61", Type::String(), "ends before the value is complete"},
      {"92 a1 61", Type::List(Type::String()), "ends before the value is complete"},
      {"cb 3f e0", Type::Number(), "ends before the value is complete"},
      // Four billion elements announced in five bytes: must fail without allocating them.
      {"dd ff ff ff ff", Type::List(Type::String()), "ends before the value is complete"},
      {"df ff ff ff ff a1 61", Type::Map(Type::String()), "ends before the value is complete"},
      {"c1", Type::String(), "invalid msgpack byte at offset 0"},
      {"c0 c0", Type::String(), "unexpected bytes after the msgpack value"},
      {"01", Type::String(), "string is required, got an integer"},
      {"a1 78", Type::Number(), "number is required: \"x\" is not a decimal number"},
      {"a3 4e 61 4e", Type::Number(), "not a decimal number"},
      {"cb 7f f8 00 00 00 00 00 00", Type::Number(), "NaN"},
      {"a4 74 72 75 65", Type::Bool(), "bool is required, got a string"},
      {"81 a1 61 01", Type::List(Type::Number()), "list of number is required, got a map"},
      {"92 01 02", Type::Map(Type::Number()), "map of number is required, got an array"},
      {"81 01 02", Type::Map(Type::Number()), "map keys must be strings"},
      {"82 a1 61 01 a1 61 02", Type::Map(Type::Number()), "duplicate map key \"a\""},
      {"91 01", Type::Tuple({Type::Number(), Type::Number()}), "a tuple of length 2 is required (1 given)"},
      {"82 a2 69 64 c0 a4 6e 61 6d 65 c0", kResource,
       "an object with 3 attributes is required (2 given): attribute \"size\" is missing"},
      {"84 a2 69 64 c0 a4 6e 61 6d 65 c0 a4 73 69 7a 65 c0 a2 7a 7a c0", kResource, "unsupported attribute \"zz\""},
      {"83 a2 69 64 c0 a2 69 64 c0 a4 73 69 7a 65 c0", kResource, "duplicate attribute \"id\""},
      {"80", kResource, "attribute \"id\" is missing"},
      {"a1 78", Type::Dynamic(), "two-element array of type JSON and value"},
      {"93 c4 08 22 73 74 72 69 6e 67 22 a1 78 c0", Type::Dynamic(), "two-element array"},
      {"92 c4 03 66 6f 6f a1 78", Type::Dynamic(), "invalid type JSON"},
      {"92 c4 08 22 6e 75 6d 62 65 72 22 a1 78", Type::Dynamic(), "number is required"},
      {"81 a4 76 69 6f 73 92 81 a4 6e 61 6d 65 a1 61 81 a4 6e 61 6d 65 01", vios,
       "vios[1].name: string is required, got an integer"},
  };
  for (const auto& c : cases) {
    const auto got = DecodeMsgpack(Bytes(c.hex), c.type);
    // The streamed *got is evaluated only when the assertion fails, that is when a value was
    // decoded, so it never reads an error as a value.
    ASSERT_FALSE(got.has_value()) << c.hex << " decoded as " << *got;
    EXPECT_NE(got.error().message().find(c.error), std::string::npos)
        << c.hex << " gave: " << got.error().message();
  }
}

// A type nested 64 lists deep lets the deepest input the parser allows also pass type checking.
TEST(MsgpackCodecTest, NestingIsBoundedAt64Levels) {
  Type type = Type::String();
  for (int i = 0; i < 64; ++i) type = Type::List(type);
  // 64 one-element arrays around a one-character string sit exactly at the limit.
  const std::string deepest_allowed = std::string(64, '\x91') + Bytes("a1 78");
  EXPECT_TRUE(DecodeMsgpack(deepest_allowed, type).has_value());

  // One more level, with a type to match, fails for depth alone, so the message comes from the
  // parser and not from a type mismatch.
  const auto too_deep = DecodeMsgpack(std::string(65, '\x91') + Bytes("a1 78"), Type::List(type));
  ASSERT_FALSE(too_deep.has_value());
  EXPECT_NE(too_deep.error().message().find("nested deeper than 64"), std::string::npos);

  // A million-level bomb stops at the limit too, whatever the type.
  EXPECT_FALSE(DecodeMsgpack(std::string(1'000'000, '\x91'), Type::Dynamic()).has_value());
  // Dynamic values nest through their [type, value] arrays: also bounded.
  std::string dynamic_bomb;
  // Each repeat opens another [type JSON, value] wrapper; the bound applies to the raw tree before
  // any type JSON is read, so this input fails as well.
  for (int i = 0; i < 100; ++i) dynamic_bomb += Bytes("92 c4 09 22 64 79 6e 61 6d 69 63 22");
  EXPECT_FALSE(DecodeMsgpack(dynamic_bomb + Bytes("c0"), Type::Dynamic()).has_value());
}

}  // namespace
}  // namespace vantrel::tf

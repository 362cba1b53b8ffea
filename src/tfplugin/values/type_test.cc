/*
 * Checks Type against exact JSON bytes, parses each case back, refuses malformed and over-deep
 * input with specific messages, compares structurally, and confirms accessors asked about the
 * wrong kind answer without failing.
 */
#include "tfplugin/values/type.h"

#include <string>

#include <gtest/gtest.h>

namespace vantrel::tf {
namespace {

// Wraps inner in levels lists, so Nested(String, 2) has the JSON ["list",["list","string"]].
Type Nested(Type inner, int levels) {
  for (int i = 0; i < levels; ++i) inner = Type::List(std::move(inner));
  return inner;
}

TEST(TypeTest, ToJsonWritesTerraformsCompactBytesAndParsesBack) {
  const Type disk = Type::Object({{"size", Type::Number()}, {"name", Type::String()}});
  // Among the cases, B sorts before a because uppercase letters have lower byte values, pinning
  // bytewise rather than case-blind order; disk, built with size first, must print name first.
  const struct {
    Type type;
    std::string json;
  } cases[] = {
      {Type::String(), R"("string")"},
      {Type::Number(), R"("number")"},
      {Type::Bool(), R"("bool")"},
      {Type::Dynamic(), R"("dynamic")"},
      {Type::List(Type::String()), R"(["list","string"])"},
      {Type::Set(Type::List(Type::Number())), R"(["set",["list","number"]])"},
      {Type::Map(disk), R"(["map",["object",{"name":"string","size":"number"}]])"},
      {Type::Object({{"b", Type::Bool()}, {"B", Type::Bool()}, {"a", Type::Dynamic()}}),
       R"(["object",{"B":"bool","a":"dynamic","b":"bool"}])"},
      {Type::Object({}), R"(["object",{}])"},
      {Type::Tuple({Type::String(), Type::List(Type::Bool())}), R"(["tuple",["string",["list","bool"]]])"},
      {Type::Tuple({}), R"(["tuple",[]])"},
  };
  // Each case is checked both ways: the exact bytes written, and a parse of those bytes that
  // compares equal to the original.
  for (const auto& c : cases) {
    EXPECT_EQ(c.type.ToJson(), c.json);
    const auto parsed = ParseTypeJson(c.json);
    ASSERT_TRUE(parsed.has_value()) << c.json << ": " << parsed.error().message();
    EXPECT_EQ(*parsed, c.type) << c.json;
  }
}

TEST(TypeTest, ParseAcceptsWhitespaceAndAnyAttributeOrder) {
  // The attributes arrive z then a, with spaces and a newline; equality with the object built from
  // a map shows order in the JSON does not matter.
  const auto parsed = ParseTypeJson(" [ \"object\" , {\"z\": \"string\",\n \"a\" : [\"list\",\"number\"]} ] ");
  ASSERT_TRUE(parsed.has_value()) << parsed.error().message();
  EXPECT_EQ(*parsed, Type::Object({{"a", Type::List(Type::Number())}, {"z", Type::String()}}));
}

TEST(TypeTest, ParseRejectsMalformedTypes) {
  // Errors are matched by substring. Bare words, truncated text and trailing text fail in the JSON
  // parser and carry only the prefix; the rest reach TypeFromJson's specific messages.
  const struct {
    std::string json;
    std::string error;
  } cases[] = {
      {R"("strin")", "unknown primitive type"},
      {R"(string)", "invalid type JSON"},
      {R"(42)", "must be a string or an array"},
      {R"([])", "must be a string or an array"},
      {R"(["list"])", "exactly one element type"},
      {R"(["list","string","string"])", "exactly one element type"},
      {R"(["object",[]])", "JSON object of attribute types"},
      {R"(["object",{"a":"string"},["a"]])", "optional attributes are not supported"},
      {R"(["object",{"a":"string","a":"number"}])", "duplicate object attribute \"a\""},
      {R"(["tuple","string"])", "JSON array of element types"},
      {R"(["foo","string"])", "unknown type kind \"foo\""},
      {R"(["list",)", "invalid type JSON"},
      {R"(["list","string"] x)", "invalid type JSON"},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseTypeJson(c.json);
    ASSERT_FALSE(parsed.has_value()) << c.json;
    EXPECT_NE(parsed.error().message().find(c.error), std::string::npos)
        << c.json << " gave: " << parsed.error().message();
  }
}

// 64 lists put the innermost string at depth 64, the last depth accepted; 65 reach depth 65 and
// get TypeFromJson's message rather than a JSON parser error.
TEST(TypeTest, ParseBoundsNestingDepth) {
  EXPECT_TRUE(ParseTypeJson(Nested(Type::String(), 64).ToJson()).has_value());
  const auto too_deep = ParseTypeJson(Nested(Type::String(), 65).ToJson());
  ASSERT_FALSE(too_deep.has_value());
  EXPECT_NE(too_deep.error().message().find("deeper than 64"), std::string::npos);
  // A bracket bomb fails fast instead of recursing through a million levels.
  EXPECT_FALSE(ParseTypeJson(std::string(1'000'000, '[')).has_value());
}

// Each pair differs in one respect only: kind, element type, attribute type, attribute name or
// tuple length.
TEST(TypeTest, EqualityIsStructural) {
  EXPECT_EQ(Type::List(Type::String()), Type::List(Type::String()));
  EXPECT_NE(Type::List(Type::String()), Type::Set(Type::String()));
  EXPECT_NE(Type::List(Type::String()), Type::List(Type::Number()));
  EXPECT_NE(Type::Object({{"a", Type::String()}}), Type::Object({{"a", Type::Number()}}));
  EXPECT_NE(Type::Object({{"a", Type::String()}}), Type::Object({{"b", Type::String()}}));
  EXPECT_NE(Type::Tuple({Type::String()}), Type::Tuple({Type::String(), Type::String()}));
}

// Wrong-kind accessors give nullptr, dynamic or an empty vector, and FriendlyName spells out
// nested collections.
TEST(TypeTest, AccessorsAnswerForTheWrongKindWithoutFailing) {
  const Type object = Type::Object({{"a", Type::String()}});
  ASSERT_NE(object.AttributeType("a"), nullptr);
  EXPECT_EQ(*object.AttributeType("a"), Type::String());
  EXPECT_EQ(object.AttributeType("b"), nullptr);
  EXPECT_EQ(Type::String().AttributeType("a"), nullptr);
  EXPECT_EQ(Type::String().ElementType(), Type::Dynamic());
  EXPECT_TRUE(Type::String().TupleElements().empty());
  EXPECT_EQ(Type::Map(Type::List(Type::Bool())).FriendlyName(), "map of list of bool");
}

}  // namespace
}  // namespace vantrel::tf

/*
 * Checks ParseJsonText and AppendJsonString from both sides: escapes and repair of broken UTF-8 on
 * input, rejection of malformed documents, kept number tokens and raw slices, the nesting limit,
 * and that encoder output parses back.
 */
#include "tfplugin/values/json_text.h"

#include <string>

#include <gtest/gtest.h>

namespace vantrel::tf::detail {
namespace {

// Parses with a depth limit of 8; on failure it records the failure and returns an empty string so
// the loop goes on to the next case.
std::string StringContents(std::string_view json) {
  auto node = ParseJsonText(json, 8);
  EXPECT_TRUE(node.has_value()) << json << ": " << (node ? "" : node.error().message());
  if (!node) return "";
  EXPECT_EQ(node->kind, JsonNode::Kind::kString);
  return node->text;
}

TEST(JsonTextTest, StringsDecodeEscapesAndRepairBrokenText) {
  const struct {
    std::string json;
    std::string want;
  } cases[] = {
      {R"("a\"\\\/\b\f\n\r\t")", "a\"\\/\b\f\n\r\t"},
      {R"("\u00e9")", "\xC3\xA9"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\ud83dx")", "\xEF\xBF\xBDx"},          // lone high surrogate
      {R"("\ude00")", "\xEF\xBF\xBD"},            // lone low surrogate
      {"\"\xC3\xA9\"", "\xC3\xA9"},               // raw UTF-8 kept
      {"\"a\xFF" "b\"", "a\xEF\xBF\xBD" "b"},     // invalid byte replaced
      {"\"\xC0\xAF\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong form replaced
  };
  for (const auto& c : cases) EXPECT_EQ(StringContents(c.json), c.want) << c.json;
}

TEST(JsonTextTest, RejectsWhatJsonForbids) {
  // Each literal breaks one rule, such as a raw newline in a string, an unknown or short escape, a
  // number missing digits, or a trailing comma.
  for (const std::string json : {"\"a\nb\"", R"("\x")", R"("\u12")", "\"abc", "[1 2]", "{\"a\" 1}", "{1:2}",
                                 "tru", "-", "1.", ".5", "1e", "+1", "[]]", "{\"a\":1,}"}) {
    EXPECT_FALSE(ParseJsonText(json, 8).has_value()) << json;
  }
}

TEST(JsonTextTest, KeepsNumberTokensAndSourceText) {
  // The number keeps its token as written, trailing zero and exponent sign included, and the
  // array's raw text is the exact slice with its inner spaces.
  auto node = ParseJsonText(R"( {"n": -12.50e+3, "list": [ 1 ,2 ]} )", 8);
  ASSERT_TRUE(node.has_value()) << node.error().message();
  ASSERT_EQ(node->members.size(), 2u);
  EXPECT_EQ(node->members[0].value.text, "-12.50e+3");
  EXPECT_EQ(node->members[1].value.raw, "[ 1 ,2 ]");
}

TEST(JsonTextTest, NestingLimitCountsArraysAndObjects) {
  // Both documents nest four containers, so the limit counts arrays and objects alike and a limit
  // equal to the depth is allowed.
  EXPECT_TRUE(ParseJsonText(R"([{"a":[{}]}])", 4).has_value());
  EXPECT_FALSE(ParseJsonText(R"([{"a":[{"b":1}]}])", 3).has_value());
}

TEST(JsonTextTest, AppendJsonStringAlwaysWritesValidJson) {
  const struct {
    std::string input;
    std::string want;
  } cases[] = {
      {"plain", R"("plain")"},
      {"q\"b\\", R"("q\"b\\")"},
      {"\n\r\t\x01\x1f", R"("\n\r\t\u0001\u001f")"},
      {"\xC3\xA9", "\"\xC3\xA9\""},
      {"a\xFF", "\"a\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // encoded surrogate
  };
  for (const auto& c : cases) {
    std::string out;
    AppendJsonString(out, c.input);
    EXPECT_EQ(out, c.want);
    // Depth 1 is enough because the output is a lone string with no containers.
    EXPECT_TRUE(ParseJsonText(out, 1).has_value()) << out;
  }
}

}  // namespace
}  // namespace vantrel::tf::detail

#include "consoleclient/readers/text_util.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::console {
namespace {

TEST(TrimSpaceTest, RemovesAsciiAndUnicodeSpacesAtBothEndsOnly) {
  const struct {
    std::string text;
    std::string want;
  } cases[] = {
      {" \t\r\n\v\fa b\t", "a b"},
      {"\xC2\xA0x\xC2\xA0", "x"},                      // U+00A0
      {"\xC2\x85x\xE1\x9A\x80", "x"},                  // U+0085, U+1680
      {"\xE2\x80\x80x\xE2\x80\x8A", "x"},              // U+2000, U+200A
      {"\xE2\x80\xA8\xE2\x80\xA9x\xE2\x80\xAF", "x"},  // U+2028, U+2029, U+202F
      {"\xE2\x81\x9Fx\xE3\x80\x80", "x"},              // U+205F, U+3000
      {" \xC2\xA0 \xE3\x80\x80 ", ""},
      {"x\xE2\x80\x8B", "x\xE2\x80\x8B"},  // U+200B zero width space is no white space
      {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},
      {"x\xC2", "x\xC2"},  // a truncated sequence stays
      {"\xA0x", "\xA0x"},  // a continuation byte alone is no space
      {"x\xA0", "x\xA0"},
      {"\xC3\xA0", "\xC3\xA0"},  // "à" ends in the same byte as U+00A0
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trimSpace(c.text), c.want) << c.text;
  }
}

TEST(ReplaceInvalidUTF8Test, ReplacesBadBytesWhereverTheyFallInAWord) {
  const std::string kFFFD = "\xEF\xBF\xBD";
  // Bytes are checked eight at a time until one is not ASCII, so put the bad byte at each
  // place around the first two word boundaries.
  for (std::size_t at = 0; at <= 17; ++at) {
    const std::string text = std::string(at, 'a') + "\xFF" + std::string(20 - at, 'b');
    std::string out = "left alone?";
    ASSERT_TRUE(replaceInvalidUTF8(text, out)) << at;
    EXPECT_EQ(out, std::string(at, 'a') + kFFFD + std::string(20 - at, 'b')) << at;
  }
  // Valid sequences that straddle a word boundary pass.
  for (std::size_t at = 5; at <= 9; ++at) {
    const std::string text = std::string(at, 'a') + "\xF0\x9F\x98\x80" + "\xE3\x80\x80" + "z";
    std::string out = "left alone";
    EXPECT_FALSE(replaceInvalidUTF8(text, out)) << at;
    EXPECT_EQ(out, "left alone");
  }
  std::string out;
  ASSERT_TRUE(replaceInvalidUTF8("\x80\x80", out));
  EXPECT_EQ(out, kFFFD + kFFFD);
  ASSERT_TRUE(replaceInvalidUTF8("ok \xF0\x9F\x98", out));  // truncated at the end
  EXPECT_EQ(out, "ok " + kFFFD + kFFFD + kFFFD);
}

TEST(EqualsIgnoringCaseTest, FoldsAsciiLettersOnly) {
  EXPECT_TRUE(equalsIgnoringCase("Enabled", "eNABLED"));
  EXPECT_TRUE(equalsIgnoringCase("", ""));
  EXPECT_FALSE(equalsIgnoringCase("yes", "yess"));
  // These pairs differ by the bit that tells capitals from small letters, but are not letters.
  EXPECT_FALSE(equalsIgnoringCase("@", "`"));
  EXPECT_FALSE(equalsIgnoringCase("[", "{"));
  EXPECT_FALSE(equalsIgnoringCase("\xC3\x89", "\xC3\xA9"));  // É and é are not ASCII
}

TEST(SplitAllTest, KeepsEmptyPieces) {
  using Pieces = std::vector<std::string_view>;
  EXPECT_EQ(splitAll("6/1/6//0/0", '/'), (Pieces{"6", "1", "6", "", "0", "0"}));
  EXPECT_EQ(splitAll("", '/'), (Pieces{""}));
  EXPECT_EQ(splitAll("/", '/'), (Pieces{"", ""}));
  EXPECT_EQ(splitAll("a,b", '/'), (Pieces{"a,b"}));
}

}  // namespace
}  // namespace vantrel::console

/*
 * Table-driven tests of the handshake helpers. Each loop streams the case name or input into the
 * failure message, so a failing entry identifies itself. Passing cases are judged only by
 * has_value(). Refusals are checked by searching the message for key words, so the rest of the
 * wording can change freely.
 */
#include "tfplugin/transport/handshake.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantrel::tf {
namespace {

TEST(MagicCookieTest, OnlyTheExactValuePasses) {
  const std::string exact(kMagicCookieValue);
  struct Case {
    const char* name;
    std::optional<std::string> cookie;
    bool passes;
  };
  // The near-misses show that the comparison is exact: a trailing newline is not trimmed and upper
  // case is not folded.
  const Case cases[] = {
      {"unset", std::nullopt, false},
      {"empty", "", false},
      {"trailing newline", exact + "\n", false},
      {"upper case", "D602BF8F470BC67CA7FAA0386276BBDD4330EFAF76D1A219CB4D6991CA9872B2", false},
      {"protocol 5 era value of another program", "hello", false},
      {"exact", exact, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckMagicCookie(c.cookie).has_value(), c.passes) << c.name;
  }
}

TEST(MagicCookieTest, RefusalTellsAPersonWhatToDoInstead) {
  const Status refused = CheckMagicCookie(std::nullopt);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message().find("plugin"), std::string::npos);
  EXPECT_NE(refused.error().message().find("-debug"), std::string::npos);
}

TEST(ProtocolVersionsTest, PassesWhenSixIsOfferedOrNothingIsSaid) {
  struct Case {
    std::optional<std::string> versions;
    bool passes;
  };
  // "56" and "16" would pass a substring search for 6. "6.0" and "-6" would pass a parse that
  // stops early or ignores the sign. "," splits into two empty entries, and neither is a number.
  const Case cases[] = {
      {std::nullopt, true},                 // not launched by go-plugin's client
      {"", true},           {"5,6", true},  // what Terraform sends
      {"6,5", true},                        // order comes from a Go map
      {"6", true},          {"x,6", true},  // go-plugin skips entries that are not numbers
      {"5", false},                         // Terraform 0.12-0.15 era client: protocol 5 only
      {"4,5", false},       {"56", false}, {"16", false},
      {"6.0", false},       {"-6", false}, {",", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckProtocolVersions(c.versions).has_value(), c.passes)
        << (c.versions ? "\"" + *c.versions + "\"" : "unset");
  }
}

TEST(ProtocolVersionsTest, RefusalNamesWhatWasOfferedAndWhatIsSpoken) {
  // "4,5" is well formed but lacks 6, so this exercises the refusal after every entry has been
  // tried.
  const Status refused = CheckProtocolVersions("4,5");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message().find("\"4,5\""), std::string::npos);
  EXPECT_NE(refused.error().message().find("protocol 6"), std::string::npos);
}

TEST(Base64RawStdTest, StandardAlphabetWithoutPadding) {
  struct Case {
    std::string bytes;
    const char* encoded;
  };
  // RFC 4648 section 10 vectors with the padding removed, plus the two characters in which the
  // standard and URL alphabets differ.
  const Case cases[] = {
      {"", ""},
      {"f", "Zg"},
      {"fo", "Zm8"},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg"},
      {"fooba", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff\xbf", 3), "+/+/"},
      {std::string("\0\0", 2), "AAA"},
  };
  // The "\0\0" case is built with an explicit length, so the NULs count as input: two bytes give
  // three characters and no padding.
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeBase64RawStd(c.bytes), c.encoded) << c.encoded;
  }
}

TEST(Base64RawStdTest, LongInputHasNoLineBreaks) {
  // 3000 bytes are exactly 1000 groups of 3, so the output must be exactly 4000 characters.
  // find_first_of would catch any CR, LF or leftover '=' anywhere in it.
  const std::string encoded = EncodeBase64RawStd(std::string(3000, '\x01'));
  EXPECT_EQ(encoded.size(), 4000U);
  EXPECT_EQ(encoded.find_first_of("\r\n="), std::string::npos);
}

// "foob" encodes to "Zm9vYg" as in the base64 table above, so the certificate field carries the
// unpadded encoding unchanged.
TEST(HandshakeLineTest, SixFieldsEndedByANewline) {
  EXPECT_EQ(HandshakeLine("/tmp/plugin123", "foob"), "1|6|unix|/tmp/plugin123|grpc|Zm9vYg\n");
  // Plain text: go-plugin keeps the last separator with an empty certificate field.
  EXPECT_EQ(HandshakeLine("/tmp/plugin123", ""), "1|6|unix|/tmp/plugin123|grpc|\n");
}

}  // namespace
}  // namespace vantrel::tf

// Encoding of web-address queries as Go's net/url and browsers' form submissions do.

#include "consoleclient/firmware/url_query.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::console {
namespace {

TEST(QueryEscapeTest, KeepsUnreservedAndEscapesTheRest) {
  const struct {
    std::string text;
    std::string want;
  } cases[] = {
      {"", ""},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"ibm/systemp/9009-22A", "ibm%2Fsystemp%2F9009-22A"},
      {"a b", "a+b"},
      // A literal plus must not read back as a blank.
      {"a+b", "a%2Bb"},
      {"&=#?%", "%26%3D%23%3F%25"},
      {"*firmware*", "%2Afirmware%2A"},
      {"\"quoted\" 'x'", "%22quoted%22+%27x%27"},
      {"tab\tnl\n", "tab%09nl%0A"},
      // Bytes above ASCII are escaped one by one, with upper-case hex digits.
      {"\xC3\xA9", "%C3%A9"},
  };
  for (const auto& c : cases) EXPECT_EQ(queryEscape(c.text), c.want) << c.text;
}

TEST(EncodeQueryTest, SortsByNameAndEscapesNamesAndValues) {
  EXPECT_EQ(encodeQuery({}), "");
  EXPECT_EQ(encodeQuery({{"release", "All"},
                         {"function", "all"},
                         {"product", "ibm/systemp/9009-22A"},
                         {"parent", "Power"},
                         {"platform", "All"}}),
            "function=all&parent=Power&platform=All&product=ibm%2Fsystemp%2F9009-22A&release=All");
  // Names with blanks and reserved characters are escaped like values, and sorted as given:
  // "a b" (blank 0x20) before "a&b" (0x26), though escaped ("a+b", "a%26b") they would sort
  // the other way.
  EXPECT_EQ(encodeQuery({{"z", "1 2"}, {"a&b", "x=y"}, {"a b", "#frag"}}),
            "a+b=%23frag&a%26b=x%3Dy&z=1+2");
  // Parameters of one name keep their given order.
  EXPECT_EQ(encodeQuery({{"k", "2"}, {"j", "0"}, {"k", "1"}}), "j=0&k=2&k=1");
}

}  // namespace
}  // namespace vantrel::console

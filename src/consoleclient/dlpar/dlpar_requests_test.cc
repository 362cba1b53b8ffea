// The pure parts of dynamic reconfiguration: the capability answer and the adapter
// attribute lists. The command lines themselves are checked against the simulated console
// (tests/integration/dlpar_test.cc).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "consoleclient/dlpar/dlpar_adapters.h"
#include "consoleclient/dlpar/dlpar_queries.h"

namespace vantrel::console {
namespace {

using ::testing::HasSubstr;

// The cases cover plain digits, surrounding blanks and a newline, word forms of true, too few
// values, and empty output.
TEST(ParseDLPARCapabilityTest, ReadsValuesInFieldOrder) {
  const struct {
    std::string output;
    bool memory, processor, io;
  } cases[] = {
      {"1,0,1", true, false, true},
      {"  0,1,0\n", false, true, false},
      {"true,yes,enabled", true, true, true},
      {"1", true, false, false},  // missing values read as false
      {"", false, false, false},
  };
  for (const auto& c : cases) {
    const DLPARCapability capability = parseDLPARCapability(c.output);
    // Exactly three keys come back in every case, even when the output held fewer values.
    EXPECT_EQ(capability.size(), 3U) << c.output;
    EXPECT_EQ(capability.at("memory"), c.memory) << c.output;
    EXPECT_EQ(capability.at("processor"), c.processor) << c.output;
    EXPECT_EQ(capability.at("io"), c.io) << c.output;
  }
}

TEST(AdapterAttributeListTest, WritesPairsAndRefusesSeparators) {
  // An empty attribute set gives an empty list, not an error.
  EXPECT_EQ(adapterAttributeList({}).value(), "");
  // Pairs come out ordered by name, not in the order they were written.
  EXPECT_EQ(adapterAttributeList({{"port_vlan_id", "10"}, {"ieee_virtual_eth", "1"}}).value(),
            "ieee_virtual_eth=1,port_vlan_id=10");
  // A dollar sign is kept, but it is preceded by a backslash.
  EXPECT_EQ(adapterAttributeList({{"vswitch", "SW $1"}}).value(), "vswitch=SW \\$1");

  const struct {
    AdapterAttributes attrs;
    std::string reason;
  } refused[] = {
      {{{"addl_vlan_ids", "2,3"}}, "comma"},
      {{{"vswitch", "a\"b"}}, "double quote"},
      {{{"", "1"}}, "not a name"},
      {{{"a=b", "1"}}, "not a name"},
      {{{"a,b", "1"}}, "comma"},
  };
  // Each refused set must fail, and its message must name the reason: a comma in a value or name,
  // a double quote, or a name that is empty or holds '='.
  for (const auto& c : refused) {
    const Result<std::string> list = adapterAttributeList(c.attrs);
    ASSERT_FALSE(list) << c.reason;
    EXPECT_THAT(list.error().message(), HasSubstr(c.reason));
  }
}

}  // namespace
}  // namespace vantrel::console

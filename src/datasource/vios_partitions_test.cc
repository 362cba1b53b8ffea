/*
 * Unit tests for the VIOS filter and sort, on LPARs that carry only a name and an environment: the
 * exact-match environment rule, console order, byte order when sorting, and empty results.
 */
#include "datasource/vios_partitions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vantrel::datasource {
namespace {

// Other fields keep their defaults, since IsVIOS and SelectVIOS read only Environment and Name.
console::LPAR Partition(std::string name, std::string environment) {
  console::LPAR partition;
  partition.Name = std::move(name);
  partition.Environment = std::move(environment);
  return partition;
}

std::vector<std::string> Names(const std::vector<console::LPAR>& partitions) {
  std::vector<std::string> names;
  for (const auto& partition : partitions) names.push_back(partition.Name);
  return names;
}

TEST(VIOSPartitionsTest, OnlyTheExactVioserverEnvironmentCounts) {
  const struct {
    std::string environment;
    bool want;
  } cases[] = {
      {"vioserver", true},  {"aixlinux", false},   {"os400", false},
      {"VIOSERVER", false}, {"vioserver ", false}, {"", false},
  };
  for (const auto& c : cases) {
    // The quotes in the failure message tell the trailing-space and empty cases apart.
    EXPECT_EQ(IsVIOS(Partition("p", c.environment)), c.want) << '"' << c.environment << '"';
  }
}

// Six of the eight partitions are VIOS; aix1 and ibmi must drop out in both cases.
TEST(VIOSPartitionsTest, SelectsAndOrders) {
  const std::vector<console::LPAR> partitions = {
      Partition("vios2", "vioserver"), Partition("aix1", "aixlinux"),
      Partition("VIOS1", "vioserver"), Partition("vios1", "vioserver"),
      Partition("ibmi", "os400"),      Partition("vios", "vioserver"),
      Partition("éclair", "vioserver"), Partition("zeta", "vioserver"),
  };
  const struct {
    std::string name;
    bool sort;
    std::vector<std::string> want;
  } cases[] = {
      {"console order", false, {"vios2", "VIOS1", "vios1", "vios", "éclair", "zeta"}},
      // Bytes, not letters: upper case first, a prefix before the longer name, and UTF-8
      // (bytes above 0x7f) after ASCII.
      {"by name", true, {"VIOS1", "vios", "vios1", "vios2", "zeta", "éclair"}},
  };
  for (const auto& c : cases) {
    // SelectVIOS takes its vector by value, so each case works on its own copy of the const list.
    EXPECT_EQ(Names(SelectVIOS(partitions, c.sort)), c.want) << c.name;
  }
}

TEST(VIOSPartitionsTest, NoVIOSGivesNothing) {
  EXPECT_TRUE(SelectVIOS({Partition("aix1", "aixlinux")}, true).empty());
  EXPECT_TRUE(SelectVIOS({}, false).empty());
}

}  // namespace
}  // namespace vantrel::datasource

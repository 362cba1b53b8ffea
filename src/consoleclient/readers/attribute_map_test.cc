/*
 * Tests AttributeMap and its Builder through their public calls only. It covers construction from
 * pairs, where the later pair of a repeated name wins and names come out in byte order, and
 * exact-name lookup through find, Find, Get, contains and count. It also covers Set adding or
 * replacing, even when its arguments view the map itself, the independence of copies, equality,
 * and one builder reused across lines whose names, order, count and repeats change. Expected maps
 * are built with Set, so Build is checked against a second path to the same content.
 */
#include "consoleclient/readers/attribute_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::console {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Three pairs are named "name" and only the last, "c", must survive; eight pairs with six distinct
// names give size 6.
TEST(AttributeMapTest, KeepsTheLaterOfPairsWithOneNameAndIteratesInByteOrder) {
  const AttributeMap map = {{"state", "Running"}, {"name", "a"}, {"Name", "upper"},
                            {"name", "b"},        {"a_b", "1"},  {"ab", "2"},
                            {"\xC3\xA9t\xC3\xA9", "utf8"},       {"name", "c"}};
  // Capitals sort before small letters and "_" (0x5F) before "b"; bytes above ASCII last.
  EXPECT_THAT(map, ElementsAre(Pair("Name", "upper"), Pair("a_b", "1"), Pair("ab", "2"),
                               Pair("name", "c"), Pair("state", "Running"),
                               Pair("\xC3\xA9t\xC3\xA9", "utf8")));
  EXPECT_EQ(map.size(), 6u);
  EXPECT_THAT(AttributeMap{}, IsEmpty());
}

// The cases cover present and absent names, prefixes both ways, another case, the empty name and
// names before or after all entries, since a binary search misses most easily at those edges.
TEST(AttributeMapTest, LooksUpByExactName) {
  const AttributeMap map = {{"curr_profile", ""}, {"lpar_id", "3"}, {"name", "aix01"}};
  const struct {
    std::string_view name;
    // Absence is marked by nullptr, while "" marks a present, empty value.
    const char* want;  // nullptr: absent
  } cases[] = {
      {"name", "aix01"},
      {"lpar_id", "3"},
      {"curr_profile", ""},  // present with an empty value, unlike an absent name
      {"nam", nullptr},      // a prefix of a name
      {"names", nullptr},    // a name as prefix
      {"Name", nullptr},
      {"", nullptr},
      {"a", nullptr},  // before every name
      {"z", nullptr},  // after every name
  };
  // Each name goes through all five lookup calls so that they must agree with one another.
  for (const auto& c : cases) {
    const bool present = c.want != nullptr;
    EXPECT_EQ(map.contains(c.name), present) << c.name;
    EXPECT_EQ(map.count(c.name), present ? 1u : 0u) << c.name;
    const auto it = map.find(c.name);
    const std::string* value = map.Find(c.name);
    if (present) {
      ASSERT_NE(it, map.end()) << c.name;
      EXPECT_EQ(it->first, c.name);
      EXPECT_EQ(it->second, c.want);
      ASSERT_NE(value, nullptr) << c.name;
      // Find has to point at the very entry find reached, not at a copy of its value.
      EXPECT_EQ(value, &it->second);
      EXPECT_EQ(map.Get(c.name), c.want);
    } else {
      EXPECT_EQ(it, map.end()) << c.name;
      EXPECT_EQ(value, nullptr) << c.name;
      EXPECT_EQ(map.Get(c.name), "") << c.name;
    }
  }
}

// Each new name lands in name order ("a" first, "n" between "m" and "z"); setting "a" to "" keeps
// it present with an empty value.
TEST(AttributeMapTest, SetAddsInNameOrderOrReplacesTheValue) {
  AttributeMap map = {{"m", "1"}};
  map.Set("z", "last");
  map.Set("a", "first");
  map.Set("n", "middle");
  map.Set("m", "a value long enough to need its own allocation");
  map.Set("a", "");
  EXPECT_THAT(map, ElementsAre(Pair("a", ""),
                               Pair("m", "a value long enough to need its own allocation"),
                               Pair("n", "middle"), Pair("z", "last")));
  // The same content reached another way compares equal.
  EXPECT_EQ(map, (AttributeMap{{"z", "last"},
                               {"n", "middle"},
                               {"m", "a value long enough to need its own allocation"},
                               {"a", ""}}));
}

TEST(AttributeMapTest, SetTakesNameAndValueViewingTheMapItself) {
  // Adding a name moves every entry, and short values live inside the entries; what the
  // arguments view must be copied first.
  AttributeMap map = {{"b", "x"}, {"d", "y"}};
  // Both arguments view strings inside the map's entries; "x" is a new name, so every entry moves
  // while they are still needed, and the result is x=y.
  map.Set(map.Get("b"), map.Get("d"));
  // The name views the name block that a new name would replace; "b" already exists, so only its
  // value becomes "y".
  map.Set(map.find("b")->first, map.Get("x"));
  // The value views the name "d" in the block that this Set replaces, so it must be copied before
  // the block is released.
  map.Set("a", map.find("d")->first);
  EXPECT_THAT(map, ElementsAre(Pair("a", "d"), Pair("b", "y"), Pair("d", "y"), Pair("x", "y")));
  // The empty name sorts before every other name, so it becomes the first entry.
  map.Set("", "empty name");
  EXPECT_EQ(map.Get(""), "empty name");
  EXPECT_EQ(map.begin()->first, "");
}

TEST(AttributeMapTest, CopiesStayIndependent) {
  AttributeMap::Builder builder;
  builder.Add("name", "lpar1");
  builder.Add("state", "Running");
  const AttributeMap original = builder.Build();
  AttributeMap copy = original;
  // Only the copy's own value string changes; the original still reads "Running".
  copy.Set("state", "Not Activated");
  // The copy builds its own name block, and the original's shared block and names stay as they
  // were.
  copy.Set("id", "7");  // a new name: the copy stops sharing the original's names
  AttributeMap moved = std::move(copy);
  EXPECT_EQ(original, (AttributeMap{{"name", "lpar1"}, {"state", "Running"}}));
  EXPECT_EQ(moved, (AttributeMap{{"id", "7"}, {"name", "lpar1"}, {"state", "Not Activated"}}));
}

TEST(AttributeMapTest, EqualOnlyWithSameNamesAndValues) {
  const AttributeMap base = {{"a", "1"}, {"b", "2"}};
  EXPECT_EQ(base, (AttributeMap{{"b", "2"}, {"a", "1"}}));
  // The earlier "a"="0" is dropped while the map is built, so equality never sees it.
  EXPECT_EQ(base, (AttributeMap{{"a", "0"}, {"b", "2"}, {"a", "1"}}));
  EXPECT_NE(base, (AttributeMap{{"a", "1"}, {"b", "3"}}));
  EXPECT_NE(base, (AttributeMap{{"a", "1"}, {"c", "2"}}));
  EXPECT_NE(base, (AttributeMap{{"a", "1"}}));
  EXPECT_NE(base, AttributeMap{});
  EXPECT_EQ(AttributeMap{}, AttributeMap{});
}

// One builder makes maps from a series of lines, as a reader does; each case is one such
// series. The builder reuses the order of names from line to line, so these series change
// the names, their order, their number and their repeats between lines.
TEST(AttributeMapBuilderTest, EachBuildHoldsOnlyItsOwnPairsLaterWinning) {
  // One fresh builder per case, so reused state carries only between the lines of a single case.
  const struct {
    std::string label;
    std::vector<Pairs> lines;
  } cases[] = {
      {"same names, same order",
       {{{"name", "a"}, {"id", "1"}, {"state", "x"}},
        {{"name", "b"}, {"id", "2"}, {"state", "y"}}}},
      {"same names, other order",
       {{{"name", "a"}, {"id", "1"}, {"state", "x"}},
        {{"state", "y"}, {"name", "b"}, {"id", "2"}}}},
      {"same number, other names",
       {{{"a", "1"}, {"b", "2"}, {"c", "3"}}, {{"c", "4"}, {"d", "5"}, {"b", "6"}}}},
      {"a repeat appears",
       {{{"a", "1"}, {"b", "2"}, {"c", "3"}}, {{"a", "1"}, {"b", "2"}, {"a", "3"}}}},
      {"after a repeat, as many pairs as the last map had names",
       {{{"a", "1"}, {"a", "2"}, {"b", "3"}}, {{"x", "4"}, {"y", "5"}}}},
      {"after a repeat, as many pairs, one in the place the kept pair had",
       {{{"a", "1"}, {"a", "2"}, {"b", "3"}}, {{"x", "4"}, {"a", "5"}}}},
      {"after a repeat, the same pairs again",
       {{{"b", "1"}, {"a", "2"}, {"b", "3"}}, {{"b", "4"}, {"a", "5"}, {"b", "6"}}}},
      {"fewer, then more pairs",
       {{{"a", "1"}, {"b", "2"}}, {{"b", "3"}}, {{"c", "4"}, {"b", "5"}, {"a", "6"}}}},
      {"an empty build between", {{{"a", "1"}}, {}, {{"a", "2"}}, {}}},
      {"one name only, repeated",
       {{{"k", "1"}, {"k", "2"}, {"k", "3"}}, {{"k", "4"}, {"k", "5"}, {"k", "6"}}}},
  };
  for (const auto& c : cases) {
    AttributeMap::Builder builder;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      AttributeMap want;
      for (const auto& [name, value] : c.lines[i]) {
        builder.Add(name, value);
        want.Set(name, value);
      }
      // A result left over from an earlier line, such as a stale name or value, would make this
      // comparison fail.
      EXPECT_EQ(builder.Build(), want) << c.label << ", line " << i;
    }
    // A Build with no Add after it must give an empty map, although the builder still keeps the
    // names of the last line.
    EXPECT_THAT(builder.Build(), IsEmpty()) << c.label;
  }
}

TEST(AttributeMapBuilderTest, CopiesTheViewedText) {
  AttributeMap::Builder builder;
  // Both strings exceed a string's inline buffer, so overwriting them changes heap text that any
  // view would still see.
  std::string name = "a name long enough to need its own allocation";
  std::string value = "a value long enough to need its own allocation";
  builder.Add(name, value);
  const AttributeMap map = builder.Build();
  name.assign(name.size(), '#');
  value.assign(value.size(), '#');
  // Looking up by a fresh literal proves that the map holds its own copies of both the name and
  // the value.
  EXPECT_EQ(map.Get("a name long enough to need its own allocation"),
            "a value long enough to need its own allocation");
}

}  // namespace
}  // namespace vantrel::console

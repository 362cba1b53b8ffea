/*
 * Exercises ValueAt, WithValueAt, Transform and Walk on one object built by Lpar, whose type kLpar
 * has an attribute, list, map and tuple, so every step kind can be taken. The ValueAt cases check
 * the value found and its type, then the error text for paths that do not fit. The WithValueAt
 * cases change one leaf and check that the rest of the value and the root type stay. The Transform
 * and Walk cases record each visited path as text, which fixes the order of visits and what is
 * skipped.
 */
#include "tfplugin/values/value_walk.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vantrel::tf {
namespace {

// Element type of the "disks" list; Disk must build values of exactly this object type, because
// Value::List is given it as the element type.
const Type kValueWalkDisk = Type::Object({{"name", Type::String()}, {"id", Type::String()}});
const Type kLpar = Type::Object({
    {"name", Type::String()},
    {"id", Type::String()},
    {"disks", Type::List(kValueWalkDisk)},
    {"tags", Type::Map(Type::String())},
    {"pair", Type::Tuple({Type::String(), Type::Number()})},
});

// The "id" is a null string, so each disk gives the Transform test a null id to turn unknown.
Value Disk(std::string name) {
  return Value::Object({{"name", Value::String(std::move(name))}, {"id", Value::Null(Type::String())}});
}

// The value has type kLpar: two disks, so index 2 is out of range; one tag "env"; and a null
// "pair", so paths below it step through a null. List and Map return results, hence the .value()
// calls.
Value Lpar() {
  return Value::Object({
      {"name", Value::String("lpar1")},
      {"id", Value::Null(Type::String())},
      {"disks", Value::List(kValueWalkDisk, {Disk("d0"), Disk("d1")}).value()},
      {"tags", Value::Map(Type::String(), {{"env", Value::String("prod")}}).value()},
      {"pair", Value::Null(Type::Tuple({Type::String(), Type::Number()}))},
  });
}

// The empty path names the root; each case extends it, and its ToString is "", as the last
// Transform visit shows.
const AttributePath kRoot;

TEST(ValueWalkTest, ValueAtFollowsEveryStepKind) {
  const struct {
    AttributePath path;
    Value want;
  } cases[] = {
      {kRoot, Lpar()},
      {kRoot.Attribute("name"), Value::String("lpar1")},
      {kRoot.Attribute("disks").Index(1).Attribute("name"), Value::String("d1")},
      {kRoot.Attribute("tags").Key("env"), Value::String("prod")},
      // Below a null parent: a null of the child's type.
      {kRoot.Attribute("pair").Index(1), Value::Null(Type::Number())},
  };
  for (const auto& c : cases) {
    const auto got = ValueAt(Lpar(), c.path);
    ASSERT_TRUE(got.has_value()) << c.path << ": " << got.error().message();
    EXPECT_EQ(*got, c.want) << c.path;
    // The type is checked on its own so that the null found below "pair" is shown to carry the
    // number type of the tuple's second element.
    EXPECT_EQ(got->type(), c.want.type()) << c.path;
  }
  // Below an unknown, index 3 is accepted because no length is known; the result is an unknown of
  // the leaf's type, string.
  const auto below_unknown = ValueAt(Value::Unknown(kLpar), kRoot.Attribute("disks").Index(3).Attribute("id"));
  ASSERT_TRUE(below_unknown.has_value()) << below_unknown.error().message();
  EXPECT_EQ(*below_unknown, Value::Unknown(Type::String()));
}

TEST(ValueWalkTest, ValueAtRejectsPathsThatDoNotFit) {
  const struct {
    AttributePath path;
    std::string error;
  } cases[] = {
      {kRoot.Attribute("nope"), "at the root: object has no attribute \"nope\""},
      {kRoot.Attribute("disks").Index(2), "at disks: index 2 out of range (2 elements)"},
      {kRoot.Attribute("disks").Index(-1), "out of range"},
      {kRoot.Attribute("tags").Key("missing"), "at tags: no map entry \"missing\""},
      {kRoot.Attribute("tags").Attribute("env"), "map of string has no attribute \"env\""},
      {kRoot.Attribute("disks").Key("0"), "a key step needs a map, not list of object"},
      {kRoot.Attribute("name").Index(0), "an index step needs a list, set or tuple, not string"},
      {kRoot.Attribute("pair").Index(2), "at pair: tuple index 2 out of range"},
  };
  // Errors are matched as substrings, so the Index(-1) case checks only "out of range" and not the
  // prefix.
  for (const auto& c : cases) {
    const auto got = ValueAt(Lpar(), c.path);
    // If the lookup wrongly succeeds, the value found is printed.
    ASSERT_FALSE(got.has_value()) << c.path << " gave " << *got;
    EXPECT_NE(got.error().message().find(c.error), std::string::npos) << c.path << ": " << got.error().message();
  }
}

TEST(ValueWalkTest, WithValueAtReplacesOneValueAndKeepsTheRest) {
  const AttributePath path = kRoot.Attribute("disks").Index(1).Attribute("id");
  const auto updated = WithValueAt(Lpar(), path, Value::String("disk-7"));
  ASSERT_TRUE(updated.has_value()) << updated.error().message();
  // value_or with a null makes a failed lookup show up as a mismatch rather than an unchecked
  // access.
  EXPECT_EQ(ValueAt(*updated, path).value_or(Value::Null(Type::String())), Value::String("disk-7"));
  EXPECT_EQ(
      ValueAt(*updated, kRoot.Attribute("disks").Index(0)).value_or(Value::Null(kValueWalkDisk)),
      Disk("d0"));
  // Replacing a leaf of the same type leaves the root type equal to kLpar.
  EXPECT_EQ(updated->type(), kLpar);

  // Int64 gives a number, not the string the id holds, so the replacement is refused, and the
  // message names the full path disks[1].id.
  const auto wrong_type = WithValueAt(Lpar(), path, Value::Int64(7));
  ASSERT_FALSE(wrong_type.has_value());
  EXPECT_EQ(wrong_type.error().message(), "at disks[1].id: replacement has type number, want string");

  // "pair" is null, so nothing can be set inside it, and the error names the null parent rather
  // than pair[0].
  const auto into_null = WithValueAt(Lpar(), kRoot.Attribute("pair").Index(0), Value::String("x"));
  ASSERT_FALSE(into_null.has_value());
  EXPECT_EQ(into_null.error().message(), "at pair: cannot set a value inside a null value");

  // Through a dynamic wrapper the wrapper is kept.
  const Value any = Value::Dynamic(Value::Object({{"a", Value::Int64(1)}}));
  const auto inside = WithValueAt(any, kRoot.Attribute("a"), Value::Int64(2));
  ASSERT_TRUE(inside.has_value()) << inside.error().message();
  EXPECT_EQ(*inside, Value::Dynamic(Value::Object({{"a", Value::Int64(2)}})));
}

// The framework's "mark computed nulls unknown" step, written with Transform.
TEST(ValueWalkTest, TransformVisitsChildrenFirstAndNotInsideNullOrUnknown) {
  std::vector<std::string> visited;
  const auto planned = Transform(Lpar(), [&](const AttributePath& path, const Value& value) -> Result<Value> {
    visited.push_back(path.ToString());
    const auto& steps = path.steps();
    // Only the last step is compared, so this matches the root "id" and the id of each disk alike.
    const bool is_id = !steps.empty() && steps.back() == AttributePath::Step(AttributePath::AttributeName{"id"});
    if (is_id && value.IsNull()) return Value::Unknown(value.type());
    return value;
  });
  ASSERT_TRUE(planned.has_value()) << planned.error().message();
  // Children come before their parent, attributes in name order (disks, id, name, pair, tags), and
  // the root "" comes last; no pair[0] or pair[1] appears because "pair" is null.
  EXPECT_EQ(visited, (std::vector<std::string>{"disks[0].id", "disks[0].name", "disks[0]", "disks[1].id",
                                               "disks[1].name", "disks[1]", "disks", "id", "name", "pair",
                                               "tags[\"env\"]", "tags", ""}));
  EXPECT_TRUE(planned->Attribute("id").IsUnknown());
  EXPECT_TRUE(planned->Attribute("disks").Elements().at(1).Attribute("id").IsUnknown());
  EXPECT_EQ(planned->Attribute("name"), Value::String("lpar1"));
}

TEST(ValueWalkTest, TransformRefusesATypeChange) {
  const auto changed = Transform(Lpar(), [](const AttributePath& path, const Value& value) -> Result<Value> {
    // A number returned for the string attribute "name" fails the whole Transform instead of being
    // stored.
    if (path == AttributePath().Attribute("name")) return Value::Int64(1);
    return value;
  });
  ASSERT_FALSE(changed.has_value());
  EXPECT_EQ(changed.error().message(), "at name: replacement has type number, want string");
}

TEST(ValueWalkTest, WalkVisitsParentsFirstAndCanSkipChildren) {
  std::vector<std::string> visited;
  const auto walked = Walk(Lpar(), [&](const AttributePath& path, const Value&) -> Result<bool> {
    visited.push_back(path.ToString());
    // Returning false for "disks" skips its elements; parents come before children, so tags
    // precedes tags["env"].
    return path.ToString() != "disks";
  });
  ASSERT_TRUE(walked.has_value());
  EXPECT_EQ(visited, (std::vector<std::string>{"", "disks", "id", "name", "pair", "tags", "tags[\"env\"]"}));
}

}  // namespace
}  // namespace vantrel::tf

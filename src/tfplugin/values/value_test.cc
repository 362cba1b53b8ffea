/*
 * Unit tests for Value covering type checking in the builders, transparency of the dynamic
 * wrapper, Terraform equality, unknown detection, zero-value accessors and DebugString rendering.
 */
#include "tfplugin/values/value.h"

#include <string>

#include <gtest/gtest.h>

namespace vantrel::tf {
namespace {

// Calls value() on the parse result, so the test only passes text that parses as a number.
Value ValueNum(std::string_view text) { return Value::Number(Number::Parse(text).value()); }
// Builds a known list of strings, or a set when as_set is true, and unwraps the result because
// string elements always pass the type check.
Value Strings(std::vector<std::string> items, bool as_set = false) {
  std::vector<Value> elements;
  for (auto& item : items) elements.push_back(Value::String(std::move(item)));
  return (as_set ? Value::Set(Type::String(), std::move(elements))
                 : Value::List(Type::String(), std::move(elements)))
      .value();
}

// Error messages are compared verbatim, so changing their wording in value.cc breaks these
// expectations.
TEST(ValueTest, CollectionBuildersCheckElementTypes) {
  const auto list = Value::List(Type::String(), {Value::String("a"), Value::Int64(1)});
  ASSERT_FALSE(list.has_value());
  EXPECT_EQ(list.error().message(), "list element 1 has type number, want string");

  // A null still carries its declared type, so a null string is rejected where bool entries are
  // required.
  const auto map = Value::Map(Type::Bool(), {{"k", Value::Null(Type::String())}});
  ASSERT_FALSE(map.has_value());
  EXPECT_EQ(map.error().message(), "map entry \"k\" has type string, want bool");

  // A dynamic slot takes wrapped values only, so the declared type stays exact.
  EXPECT_FALSE(Value::List(Type::Dynamic(), {Value::String("a")}).has_value());
  // The null dynamic is accepted without wrapping because its own type is already dynamic.
  EXPECT_TRUE(Value::List(Type::Dynamic(), {Value::Dynamic(Value::String("a")), Value::Null(Type::Dynamic())})
                  .has_value());
}

TEST(ValueTest, ObjectAndTupleTypesFollowTheirParts) {
  // Attribute "d" gets type dynamic, not bool, because the object type records the wrapper's
  // declared type.
  const Value object = Value::Object({{"n", Value::Null(Type::Number())}, {"d", Value::Dynamic(Value::Bool(true))}});
  EXPECT_EQ(object.type(), Type::Object({{"n", Type::Number()}, {"d", Type::Dynamic()}}));
  EXPECT_EQ(Value::Tuple({Value::String("x"), Value::Int64(1)}).type(),
            Type::Tuple({Type::String(), Type::Number()}));
}

// State queries and accessors look through the wrapper, while type() still reports the slot's
// dynamic type.
TEST(ValueTest, DynamicWrapperIsTransparentToStateAndAccessors) {
  const Value wrapped = Value::Dynamic(Value::String("x"));
  EXPECT_EQ(wrapped.type(), Type::Dynamic());
  EXPECT_EQ(wrapped.Unwrap().type(), Type::String());
  EXPECT_TRUE(wrapped.IsKnown());
  EXPECT_EQ(wrapped.AsString(), "x");

  const Value wrapped_null = Value::Dynamic(Value::Null(Type::String()));
  EXPECT_TRUE(wrapped_null.IsNull());
  EXPECT_TRUE(Value::Dynamic(Value::Unknown(Type::Number())).IsUnknown());
  // Already dynamic: not wrapped twice.
  EXPECT_EQ(Value::Dynamic(wrapped).Unwrap().type(), Type::String());
  // An untyped null dynamic is returned unchanged by Dynamic, so unwrapping it still gives the
  // dynamic type.
  EXPECT_EQ(Value::Dynamic(Value::Null(Type::Dynamic())).Unwrap().type(), Type::Dynamic());
}

// Table-driven test where each case also states the reason it should hold, printed on failure.
TEST(ValueTest, EqualityIsTerraformsEqual) {
  const Value unknown_string = Value::Unknown(Type::String());
  // Holds two values, the expected result of comparing them, and the reason printed when the check
  // fails.
  const struct {
    Value a;
    Value b;
    bool equal;
    std::string why;
  } cases[] = {
      {Value::Null(Type::String()), Value::Null(Type::String()), true, "both null"},
      {unknown_string, Value::Unknown(Type::String()), true, "both unknown"},
      {Value::Null(Type::String()), unknown_string, false, "null is not unknown"},
      {Value::String(""), Value::Null(Type::String()), false, "empty is not null"},
      {Value::Null(Type::String()), Value::Null(Type::Number()), false, "declared types differ"},
      {Value::String("x"), Value::Dynamic(Value::String("x")), false, "declared types differ"},
      {Value::Dynamic(Value::String("1")), Value::Dynamic(Value::Int64(1)), false,
       "concrete types differ"},
      {Value::Null(Type::Dynamic()), Value::Dynamic(Value::Null(Type::String())), true,
       "both null in one slot"},
      {Value::Number(Number::FromDouble(0.1).value()), ValueNum("0.1"), true,
       "numbers compare by value"},
      {Strings({"a", "b"}), Strings({"b", "a"}), false, "lists are ordered"},
      {Strings({"a", "b"}, true), Strings({"b", "a"}, true), true, "sets are not"},
      {Strings({"a", "a", "b"}, true), Strings({"a", "b", "b"}, true), false, "set multiplicity"},
      {Value::Object({{"a", Value::Int64(1)}}), Value::Object({{"a", ValueNum("1.0")}}), true,
       "objects by attribute"},
      {Value::Object({{"a", Value::Int64(1)}}), Value::Object({{"a", Value::Int64(2)}}), false,
       "attribute differs"},
      {Value::List(Type::String(), {unknown_string}).value(),
       Value::List(Type::String(), {unknown_string}).value(), true, "unknown elements"},
  };
  // Every case is checked in both orders, so an asymmetry in operator== fails the "(reversed)"
  // check.
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.why << ": " << c.a << " vs " << c.b;
    EXPECT_EQ(c.b == c.a, c.equal) << c.why << " (reversed)";
  }
}

// Builds an unknown nested two levels down, inside a wrapped map entry within a list.
TEST(ValueTest, ContainsUnknownLooksEverywhereButInsideNull) {
  const Value deep = Value::List(Type::Map(Type::Dynamic()),
                                 {Value::Map(Type::Dynamic(), {{"k", Value::Dynamic(Value::Unknown(Type::Bool()))}})
                                      .value()})
                         .value();
  EXPECT_TRUE(deep.ContainsUnknown());
  // The outer list is itself known; only ContainsUnknown sees the nested unknown.
  EXPECT_FALSE(deep.IsUnknown());
  EXPECT_TRUE(Value::Unknown(Type::String()).ContainsUnknown());
  EXPECT_FALSE(Value::Null(Type::String()).ContainsUnknown());
  // A null attribute counts as known, because null values have no children to search.
  EXPECT_TRUE(Value::Object({{"a", Value::Null(Type::String())}}).IsWhollyKnown());
}

// A wrong kind or state gives the static fallbacks, not an error or a crash.
TEST(ValueTest, AccessorsOfTheWrongKindReturnZeroValues) {
  const Value number = Value::Int64(3);
  EXPECT_EQ(number.AsString(), "");
  EXPECT_FALSE(number.AsBool());
  EXPECT_TRUE(number.Elements().empty());
  // A default-constructed Number is compared with what AsNumber returns for a value that is not
  // known.
  EXPECT_TRUE(Value::Unknown(Type::Number()).AsNumber() == Number());
  const Value object = Value::Object({{"a", Value::String("x")}});
  EXPECT_EQ(object.Attribute("a").AsString(), "x");
  EXPECT_TRUE(object.Attribute("missing").IsNull());
  EXPECT_FALSE(object.HasAttribute("missing"));
}

// Attributes are declared in name order, which is also the order NamedValues sorts them in for
// rendering.
TEST(ValueTest, DebugStringShowsStructure) {
  const Value value = Value::Object({
      {"list", Strings({"a"})},
      {"n", ValueNum("0.5")},
      {"u", Value::Unknown(Type::Bool())},
      {"z", Value::Null(Type::String())},
  });
  // Strings are quoted, unknowns print as (unknown), and entries are joined with ", " inside
  // braces.
  EXPECT_EQ(value.DebugString(), R"({"list" = ["a"], "n" = 0.5, "u" = (unknown), "z" = null})");
}

}  // namespace
}  // namespace vantrel::tf

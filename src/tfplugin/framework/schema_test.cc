/*
 * Tests Schema::Validate, Attribute::ImpliedType and Schema::AttributeAt. The validation test
 * builds one valid resource schema with GoodSchema, applies a single change to a fresh copy per
 * case, and checks that Validate fails with a message containing an expected fragment. The
 * implied-type test maps each nesting mode to a single object or to a list, set or map of that
 * object. The path test walks AttributePath values through plain and nested attributes and expects
 * a named attribute, nullptr, or an error.
 */
#include "tfplugin/framework/schema.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantrel::tf {
namespace {

// Shorthand for a string-typed attribute with the given mode and extras.
Attribute Str(const AttributeOptions& options, std::string name) {
  return options.Build(std::move(name), Type::String());
}

// A valid resource schema with a nested list, which each case below breaks in one way.
Schema GoodSchema() {
  Schema schema;
  schema.version = 2;
  // The cases below reach into this vector by position: 0 is id, 1 name, 2 count_of_things, 3
  // vios, whose nested attributes are 0 name and 1 mode. Reordering or inserting here silently
  // retargets every case.
  schema.attributes = {
      Str(Computed().UseStateForUnknown(), "id"),
      Str(Required().RequiresReplace(), "name"),
      OptionalComputed().Default(Value::Int64(3)).Build("count_of_things", Type::Number()),
      Optional().BuildNested(
          "vios",
          {NestingMode::kList,
           {Str(Required(), "name"),
            OptionalComputed().Default(Value::String("client")).Build("mode", Type::String())}}),
  };
  return schema;
}

TEST(SchemaTest, ValidateAcceptsAGoodSchemaAndRejectsEachBreak) {
  // The untouched schema must pass first, or a failure below would not prove that the one change
  // made in that case is what Validate rejects.
  ASSERT_TRUE(GoodSchema().Validate(SchemaKind::kResource).has_value());
  const struct {
    const char* name;
    std::function<void(Schema&)> breaks;
    SchemaKind kind;
    // A fragment of the error message; matched with find, not compared whole.
    std::string want;
  } cases[] = {
      {"upper case name", [](Schema& s) { s.attributes[1].name = "Name"; }, SchemaKind::kResource,
       "lowercase letters"},
      {"empty name", [](Schema& s) { s.attributes[1].name = ""; }, SchemaKind::kResource,
       "lowercase letters"},
      {"dash in nested name", [](Schema& s) { s.attributes[3].nested->attributes[0].name = "a-b"; },
       SchemaKind::kResource, "\"vios\".a-b"},
      {"duplicate", [](Schema& s) { s.attributes[1].name = "id"; }, SchemaKind::kResource,
       "defined twice"},
      {"reserved for resources", [](Schema& s) { s.attributes[1].name = "count"; },
       SchemaKind::kResource, "reserved"},
      {"reserved for providers", [](Schema& s) { s.attributes[1].name = "alias"; },
       SchemaKind::kProvider, "reserved"},
      {"no mode", [](Schema& s) { s.attributes[1].required = false; }, SchemaKind::kResource,
       "must be required, optional or computed"},
      {"required and optional", [](Schema& s) { s.attributes[1].optional = true; },
       SchemaKind::kResource, "cannot also be optional or computed"},
      {"required and computed", [](Schema& s) { s.attributes[1].computed = true; },
       SchemaKind::kResource, "cannot also be optional or computed"},
      {"default without computed", [](Schema& s) { s.attributes[2].computed = false; },
       SchemaKind::kResource, "needs the attribute to be computed"},
      {"default of another type",
       [](Schema& s) { s.attributes[3].nested->attributes[1].default_value = Value::Bool(true); },
       SchemaKind::kResource, "the default is a bool, not a string"},
      {"null default",
       [](Schema& s) { s.attributes[2].default_value = Value::Null(Type::Number()); },
       SchemaKind::kResource, "must be a known value"},
      {"type and nested", [](Schema& s) { s.attributes[3].type = Type::String(); },
       SchemaKind::kResource, "exactly one of a type and nested attributes"},
      {"neither type nor nested", [](Schema& s) { s.attributes[1].type.reset(); },
       SchemaKind::kResource, "exactly one of a type and nested attributes"},
      {"empty nested", [](Schema& s) { s.attributes[3].nested->attributes.clear(); },
       SchemaKind::kResource, "has no nested attributes"},
      {"dynamic inside a set",
       [](Schema& s) {
         // Set nesting puts every nested attribute inside a set, so the list of dynamic below is
         // now inside a set; with the good schema's list nesting the same type would not trigger
         // this rule.
         s.attributes[3].nested->nesting = NestingMode::kSet;
         s.attributes[3].nested->attributes[0].type = Type::List(Type::Dynamic());
       },
       SchemaKind::kResource, "cannot contain a dynamic type"},
      {"negative version", [](Schema& s) { s.version = -1; }, SchemaKind::kResource,
       "must not be negative"},
  };
  for (const auto& c : cases) {
    // A fresh copy per case, so no change carries into the next case.
    Schema schema = GoodSchema();
    c.breaks(schema);
    const Status status = schema.Validate(c.kind);
    // ASSERT ends the test on the first case Validate wrongly accepts, before error() would be
    // read from a success.
    ASSERT_FALSE(status.has_value()) << c.name;
    EXPECT_NE(status.error().message().find(c.want), std::string::npos)
        << c.name << ": " << status.error().message();
  }
}

TEST(SchemaTest, ImpliedTypeFollowsNestingModes) {
  // The mode given here is replaced in each case; only the nesting differs between them.
  const NestedAttributes nested{NestingMode::kSingle, {Str(Optional(), "a")}};
  const Type object = Type::Object({{"a", Type::String()}});
  const struct {
    NestingMode mode;
    Type want;
  } cases[] = {{NestingMode::kSingle, object},
               {NestingMode::kList, Type::List(object)},
               {NestingMode::kSet, Type::Set(object)},
               {NestingMode::kMap, Type::Map(object)}};
  for (const auto& c : cases) {
    NestedAttributes with_mode = nested;
    with_mode.nesting = c.mode;
    // The attribute is built through the same options path real schemas use, so this also covers
    // BuildNested.
    EXPECT_EQ(Optional().BuildNested("n", with_mode).ImpliedType(), c.want);
  }
}

TEST(SchemaTest, AttributeAtStepsThroughNestedAttributes) {
  Schema schema = GoodSchema();
  // tags is map-nested and is reached with a Key step; plain is a list of strings, so indexing it
  // reaches a place with no schema of its own.
  schema.attributes.push_back(
      Optional().BuildNested("tags", {NestingMode::kMap, {Str(Optional(), "value")}}));
  schema.attributes.push_back(Optional().Build("plain", Type::List(Type::String())));
  const AttributePath root;
  // The error cases cover a missing root name, an attribute step straight after a list attribute
  // with no Index, an Index step into a map attribute, and an unknown name inside a list element.
  const struct {
    AttributePath path;
    const char* want;  // the attribute's name, "" for nullptr, "error" for an error
  } cases[] = {
      {root.Attribute("name"), "name"},
      {root.Attribute("vios"), "vios"},
      {root.Attribute("vios").Index(3), ""},
      {root.Attribute("vios").Index(3).Attribute("mode"), "mode"},
      {root.Attribute("tags").Key("k").Attribute("value"), "value"},
      {root.Attribute("plain").Index(0), ""},
      {root.Attribute("nope"), "error"},
      {root.Attribute("vios").Attribute("mode"), "error"},
      {root.Attribute("tags").Index(0), "error"},
      {root.Attribute("vios").Index(0).Attribute("nope"), "error"},
  };
  for (const auto& c : cases) {
    const auto attribute = schema.AttributeAt(c.path);
    // Error cases check only that AttributeAt failed, not the message.
    if (std::string(c.want) == "error") {
      EXPECT_FALSE(attribute.has_value()) << c.path;
      continue;
    }
    ASSERT_TRUE(attribute.has_value()) << c.path << ": " << attribute.error().message();
    // nullptr is turned into "" so one comparison covers both the nullptr and the named outcomes.
    EXPECT_EQ(*attribute == nullptr ? "" : (*attribute)->name, c.want) << c.path;
  }
}

}  // namespace
}  // namespace vantrel::tf

/*
 * Checks ValidateConfigAgainstSchema against a small schema: a computed id, an optional name, a
 * deprecated title, a list-nested vios with a required name and a computed serial, and a
 * single-nested net with a required vlan. Config builds a whole object with every attribute null
 * and then overrides a few of them, and Vios builds the list value. The table test compares the
 * count, severity, summary and path of each diagnostic in order. The second test pins the exact
 * detail text, including the path rendered as vios[0].name.
 */
#include "tfplugin/framework/config_validation.h"

#include <gtest/gtest.h>

namespace vantrel::tf {
namespace {

Schema TestSchema() {
  Schema schema;
  schema.attributes = {
      Computed().Build("id", Type::String()),
      Optional().Build("name", Type::String()),
      Optional().Deprecated("Use name.").Build("title", Type::String()),
      Optional().BuildNested("vios", {NestingMode::kList,
                                      {Required().Build("name", Type::String()),
                                       Computed().Build("serial", Type::String())}}),
      Optional().BuildNested("net",
                             {NestingMode::kSingle, {Required().Build("vlan", Type::Number())}}),
  };
  return schema;
}

// The element type comes from the schema's implied type, so the list has the type the validator
// reads. Serial stays null because it is computed-only, and setting it would add a read-only
// error.
Value Vios(std::vector<Value> names) {
  const Type element = TestSchema().ImpliedType().AttributeType("vios")->ElementType();
  std::vector<Value> elements;
  for (Value& name : names) {
    elements.push_back(
        Value::Object({{"name", std::move(name)}, {"serial", Value::Null(Type::String())}}));
  }
  // Value::List returns a Result, which value() unwraps here.
  return Value::List(element, std::move(elements)).value();
}

// Starting with every schema attribute null means only the overridden ones can raise diagnostics;
// insert_or_assign replaces the null entry with the override.
Value Config(const Value::NamedValues& overrides) {
  Value::NamedValues attributes = TestSchema().NullAttributesObject().Entries();
  for (const auto& [name, value] : overrides) attributes.insert_or_assign(name, value);
  return Value::Object(std::move(attributes));
}

struct Expected {
  Severity severity;
  std::string summary;
  AttributePath path;
};

TEST(ConfigValidationTest, ReportsWhatTheFrameworkReports) {
  const AttributePath root;
  const Value null_string = Value::Null(Type::String());
  const Type net_type = *TestSchema().ImpliedType().AttributeType("net");
  // Each case lists its diagnostics in the order the validator adds them, which is schema
  // attribute order, depth first.
  const struct {
    const char* name;
    Value config;
    std::vector<Expected> want;
  } cases[] = {
      {"nothing set", Config({}), {}},
      {"read-only set",
       Config({{"id", Value::String("x")}}),
       {{Severity::kError, "Invalid Configuration for Read-Only Attribute", root.Attribute("id")}}},
      {"read-only unknown counts as set",
       Config({{"id", Value::Unknown(Type::String())}}),
       {{Severity::kError, "Invalid Configuration for Read-Only Attribute", root.Attribute("id")}}},
      {"nested required missing in second element",
       Config({{"vios", Vios({Value::String("a"), null_string})}}),
       {{Severity::kError, "Missing Configuration for Required Attribute",
         root.Attribute("vios").Index(1).Attribute("name")}}},
      {"unknown nested list is not looked into",
       Config({{"vios", Value::Unknown(Vios({}).type())}}),
       {}},
      {"single nested object checked only when set",
       Config({{"net", Value::Object({{"vlan", Value::Null(Type::Number())}})}}),
       {{Severity::kError, "Missing Configuration for Required Attribute",
         root.Attribute("net").Attribute("vlan")}}},
      {"null single nested object", Config({{"net", Value::Null(net_type)}}), {}},
      {"deprecated attribute set",
       Config({{"title", Value::String("t")}}),
       {{Severity::kWarning, "Attribute Deprecated", root.Attribute("title")}}},
  };
  for (const auto& c : cases) {
    Diagnostics diagnostics;
    ValidateConfigAgainstSchema(TestSchema(), c.config, diagnostics);
    // On a count mismatch, ASSERT ends the whole test before the loop below could index
    // diagnostics past its end; the full list is printed for context.
    ASSERT_EQ(diagnostics.size(), c.want.size()) << c.name << "\n" << diagnostics;
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ(diagnostics[i].severity, c.want[i].severity) << c.name;
      EXPECT_EQ(diagnostics[i].summary, c.want[i].summary) << c.name;
      EXPECT_EQ(diagnostics[i].path, c.want[i].path) << c.name;
    }
  }
}

TEST(ConfigValidationTest, UsesTheFrameworksExactWording) {
  Diagnostics diagnostics;
  ValidateConfigAgainstSchema(
      TestSchema(),
      Config({{"id", Value::String("x")}, {"vios", Vios({Value::Null(Type::String())})}}),
      diagnostics);
  // The read-only id comes first and the missing vios[0].name second, because id precedes vios in
  // the schema.
  ASSERT_EQ(diagnostics.size(), 2u) << diagnostics;
  EXPECT_EQ(diagnostics[0].detail,
            "Cannot set value for this attribute as the provider has marked it as read-only. "
            "Remove the configuration line setting the value.\n\nRefer to the provider "
            "documentation or contact the provider developers for additional information about "
            "configurable and read-only attributes that are supported.");
  // The required message embeds path.ToString(), which gives vios[0].name here.
  EXPECT_EQ(diagnostics[1].detail,
            "Must set a configuration value for the vios[0].name attribute as the provider has "
            "marked it as required.\n\nRefer to the provider documentation or contact the "
            "provider developers for additional information about configurable attributes that "
            "are required.");
}

}  // namespace
}  // namespace vantrel::tf

/*
 * Tests the checks a client runs on a provider's answers: the merged proposed state, the plan, the
 * final plan and its action, replacement paths, apply results, reads, data sources, imports and
 * state upgrades, along with the cty-style rendering their messages use. Two fixed schemas feed
 * small builders that fill every unnamed attribute with a typed null. One schema is LPAR-like with
 * a nested list. The other holds a nested set, a nested map, a single nested object and a
 * write-only attribute. Most tests run a table of cases through one check: an empty expected error
 * means the check must accept, and otherwise the joined error text must contain the given
 * fragment.
 */
#include "tfclient/terraform_checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tfclient/client_schema.h"
#include "tfclient/cty_format.h"
#include "tfplugin/values/number.h"
#include "tfplugin/values/type.h"
#include "tfplugin/values/value.h"
#include "tfplugin/values/value_walk.h"

namespace vantrel::tfclient {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using tf::Type;
using tf::Value;

// Limits of the int form, used to probe number comparison at the ends of its range; for example,
// kInt64Max and kInt64Max - 1 must still compare unequal, and the message shows each with all 19
// digits.
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
// Suffix the expected detail texts end with, so tests that compare a whole detail append it after
// the message proper.
constexpr std::string_view kBug =
    "\n\nThis is a bug in the provider, which should be reported in the provider's own issue "
    "tracker.";

// Subject passed to every check, including those run on the storage schema, which is why storage
// messages also name vantrel_lpar.test; its address prefixes attribute paths in messages, as in
// vantrel_lpar.test.name.
const Subject kLpar{.address = "vantrel_lpar.test",
                    .provider_source = std::string(kProviderSource)};

// Short builders for leaf values; each number builder keeps a different form, which the rendering
// test shows: int as NumberIntVal, float as NumberFloatVal, decimal text as MustParseNumberVal.
Value S(std::string text) { return Value::String(std::move(text)); }
Value N(std::int64_t number) { return Value::Int64(number); }
// The Result from Parse is unwrapped directly, so the literal passed here must parse.
Value Decimal(std::string_view text) { return Value::Number(tf::Number::Parse(text).value()); }
Value Double(double number) { return Value::Number(tf::Number::FromDouble(number).value()); }
Value UnknownString() { return Value::Unknown(Type::String()); }

// An object of `attributes` holding `values` and null everywhere else.
Value TerraformChecksObjectOf(const std::vector<ClientAttribute>& attributes,
                              const std::map<std::string, Value>& values) {
  // Builds the object by walking the schema's attributes rather than `values`, so its type always
  // equals the schema's implied object type. A key in `values` that names no attribute is never
  // read.
  Value::NamedValues entries;
  for (const ClientAttribute& attribute : attributes) {
    const auto it = values.find(attribute.name);
    // An absent attribute gets a null of that attribute's own implied type, not a dynamic null, so
    // a nested list left out becomes a typed null list.
    entries.emplace(attribute.name,
                    it == values.end() ? Value::Null(attribute.ImpliedType()) : it->second);
  }
  return Value::Object(std::move(entries));
}

// `object` with attribute `name` replaced.
Value With(const Value& object, const std::string& name, Value value) {
  // A one-step attribute path replaces a single top-level attribute, and the Result is unwrapped
  // directly, so `name` must be an attribute of `object`.
  return tf::WithValueAt(object, tf::AttributePath().Attribute(name), std::move(value)).value();
}

// Takes the attribute by value and returns the flagged copy, so it can wrap a PlainAttribute call
// inline in a schema list.
ClientAttribute SensitiveAttribute(ClientAttribute attribute) {
  attribute.sensitive = true;
  return attribute;
}

// Same pattern as SensitiveAttribute, setting write_only instead of sensitive.
ClientAttribute WriteOnlyAttribute(ClientAttribute attribute) {
  attribute.write_only = true;
  return attribute;
}

// A small LPAR-like resource: every mode once, and a list of nested objects.
const std::vector<ClientAttribute> kVioAttributes = {
    PlainAttribute("name", Type::String(), Mode::kRequired),
    PlainAttribute("slot", Type::Number(), Mode::kComputed),
};
// Covers required, optional, computed and optional+computed attributes, one sensitive attribute,
// and a nested list whose elements carry a required name and a computed slot. That spread lets the
// plan and apply tables reach each rule.
const ClientSchema kLparSchema{
    .version = 1,
    .attributes = {
        PlainAttribute("id", Type::String(), Mode::kComputed),
        PlainAttribute("name", Type::String(), Mode::kRequired),
        PlainAttribute("memory", Type::Number(), Mode::kOptional),
        PlainAttribute("profile", Type::String(), Mode::kOptionalComputed),
        SensitiveAttribute(PlainAttribute("password", Type::String(), Mode::kOptional)),
        NestedAttribute("vios", Nesting::kList, kVioAttributes, Mode::kOptional),
    },
    .description = ""};
// The object type of one vios element, needed to build lists that are empty or wholly unknown and
// still carry their element type.
const Type kVioType = kLparSchema.Find("vios")->nested->ObjectType();

// An LPAR object with the given attributes set and all others null.
Value Lpar(const std::map<std::string, Value>& values) {
  return TerraformChecksObjectOf(kLparSchema.attributes, values);
}
// One vios element; `slot` is passed in so cases can make it null, unknown or known.
Value Vio(const std::string& name, Value slot) {
  return TerraformChecksObjectOf(kVioAttributes, {{"name", S(name)}, {"slot", std::move(slot)}});
}
// Built with the element type, so even an empty list has the full type; the rendering test expects
// ListValEmpty with the object type for it.
Value Vios(std::vector<Value> vios) { return Value::List(kVioType, std::move(vios)).value(); }
// A null of the whole implied type. The tables use it for an absent object: the prior value on
// create, and the config or planned value on destroy.
Value NullLpar() { return Value::Null(kLparSchema.ImpliedType()); }

// Nested sets, maps and single objects, each with a computed part.
const std::vector<ClientAttribute> kDiskAttributes = {
    PlainAttribute("name", Type::String(), Mode::kRequired),
    PlainAttribute("size", Type::Number(), Mode::kOptional),
    PlainAttribute("uuid", Type::String(), Mode::kComputed),
};
// Labels nest as a map of objects holding one required string.
const std::vector<ClientAttribute> kLabelAttributes = {
    PlainAttribute("value", Type::String(), Mode::kRequired),
};
// The single nested boot object mixes an optional mode with a computed device, so the merge tests
// can tell a configured object from one holding only computed values.
const std::vector<ClientAttribute> kBootAttributes = {
    PlainAttribute("mode", Type::String(), Mode::kOptional),
    PlainAttribute("device", Type::String(), Mode::kComputed),
};
// The second schema; its nested attributes use set, map and single nesting, and `secret` is
// write-only.
const ClientSchema kStorageSchema{
    .version = 0,
    .attributes = {
        NestedAttribute("disks", Nesting::kSet, kDiskAttributes, Mode::kOptional),
        NestedAttribute("labels", Nesting::kMap, kLabelAttributes, Mode::kOptional),
        NestedAttribute("boot", Nesting::kSingle, kBootAttributes, Mode::kOptionalComputed),
        WriteOnlyAttribute(PlainAttribute("secret", Type::String(), Mode::kOptional)),
    },
    .description = ""};
// Element types of the nested set and map, used by Disks and Labels so those collections carry
// their full types.
const Type kDiskType = kStorageSchema.Find("disks")->nested->ObjectType();
const Type kLabelType = kStorageSchema.Find("labels")->nested->ObjectType();

// A storage object with the given attributes set and all others null.
Value Storage(const std::map<std::string, Value>& values) {
  return TerraformChecksObjectOf(kStorageSchema.attributes, values);
}
// A disk with its optional size left null; SizedDisk sets it, which changes what counts as the
// element's configured part.
Value Disk(const std::string& name, Value uuid) {
  return TerraformChecksObjectOf(kDiskAttributes, {{"name", S(name)}, {"uuid", std::move(uuid)}});
}
Value SizedDisk(const std::string& name, std::int64_t size, Value uuid) {
  return TerraformChecksObjectOf(kDiskAttributes,
                                 {{"name", S(name)}, {"size", N(size)}, {"uuid", std::move(uuid)}});
}
// The Result is unwrapped directly, so the elements must have the disk object type.
Value Disks(std::vector<Value> disks) { return Value::Set(kDiskType, std::move(disks)).value(); }
// Each map key holds an object whose one attribute, value, carries the given text.
Value Labels(const std::map<std::string, std::string>& labels) {
  Value::NamedValues entries;
  for (const auto& [key, text] : labels) {
    entries.emplace(key, TerraformChecksObjectOf(kLabelAttributes, {{"value", S(text)}}));
  }
  return Value::Map(kLabelType, std::move(entries)).value();
}
// Both parts are passed in as values so cases can mix null, known and unknown.
Value Boot(Value mode, Value device) {
  return TerraformChecksObjectOf(kBootAttributes,
                                 {{"mode", std::move(mode)}, {"device", std::move(device)}});
}

// The errors of a check all in one text, or empty when it accepted the answer.
std::string Text(const TerraformErrors& errors) { return errors.empty() ? "" : Describe(errors); }

// --- Rendering ---------------------------------------------------------------------------

TEST(CtyFormatTest, RendersValuesAsTerraformMessagesShowThem) {
  // Each case pairs a value with its expected Go-syntax cty rendering. Int-form numbers print in
  // exponent form once they are large: 1000000 gives 1e+06, and kInt64Max gives
  // 9.223372036854775807e+18. A float keeps NumberFloatVal, decimal text keeps its digits inside
  // MustParseNumberVal, a dynamic unknown prints as cty.DynamicVal, and an empty object prints as
  // cty.EmptyObjectVal.
  const struct {
    Value value;
    std::string want;
  } cases[] = {
      {S("a\"b"), R"(cty.StringVal("a\"b"))"},
      {N(2), "cty.NumberIntVal(2)"},
      {N(1000000), "cty.NumberIntVal(1e+06)"},
      {N(kInt64Max), "cty.NumberIntVal(9.223372036854775807e+18)"},
      {Double(1.5), "cty.NumberFloatVal(1.5)"},
      {Double(0.00001), "cty.NumberFloatVal(1e-05)"},
      {Decimal("0.1"), R"(cty.MustParseNumberVal("0.1"))"},
      {Value::Bool(true), "cty.True"},
      {Value::Null(Type::List(Type::String())), "cty.NullVal(cty.List(cty.String))"},
      {UnknownString(), "cty.UnknownVal(cty.String)"},
      {Value::Unknown(Type::Dynamic()), "cty.DynamicVal"},
      {Vios({}), R"(cty.ListValEmpty(cty.Object(map[string]cty.Type{"name":cty.String, )"
                 R"("slot":cty.Number})))"},
      {Vios({Vio("v1", N(3))}),
       R"(cty.ListVal([]cty.Value{cty.ObjectVal(map[string]cty.Value{"name":cty.StringVal("v1"), )"
       R"("slot":cty.NumberIntVal(3)})}))"},
      {Value::Map(Type::String(), {{"k", S("v")}}).value(),
       R"(cty.MapVal(map[string]cty.Value{"k":cty.StringVal("v")}))"},
      {Value::Object({}), "cty.EmptyObjectVal"},
  };
  for (const auto& c : cases) EXPECT_EQ(CtyGoString(c.value), c.want);
}

TEST(CtyFormatTest, RendersPathsInBothOfTerraformsForms) {
  // The path mixes an attribute step, an index step and a key step. FormatPath gives the short
  // form used in plan and apply details; CtyPathGoString gives the cty.Path form that the
  // requires-replace message shows.
  const tf::AttributePath path = tf::AttributePath().Attribute("vios").Index(0).Key("k");
  EXPECT_EQ(FormatPath(path), R"(.vios[0]["k"])");
  EXPECT_EQ(CtyPathGoString(path),
            R"(cty.Path{cty.GetAttrStep{Name:"vios"}, cty.IndexStep{Key:cty.NumberIntVal(0)}, )"
            R"(cty.IndexStep{Key:cty.StringVal("k")}})");
}

// --- Schema ------------------------------------------------------------------------------

TEST(ClientSchemaTest, ImpliedTypeGroupsNestedObjectsByTheirNesting) {
  // Single nesting becomes a plain object, set nesting a set of objects and map nesting a map of
  // objects. The write-only secret still appears as an ordinary string attribute.
  const Type want =
      tf::ParseTypeJson(
          R"(["object",{"boot":["object",{"device":"string","mode":"string"}],)"
          R"("disks":["set",["object",{"name":"string","size":"number","uuid":"string"}]],)"
          R"("labels":["map",["object",{"value":"string"}]],"secret":"string"}])")
          .value();
  EXPECT_EQ(kStorageSchema.ImpliedType(), want);
  // List nesting yields a list of the element object type.
  EXPECT_EQ(kLparSchema.Find("vios")->ImpliedType(), Type::List(kVioType));
}

// --- ProposedNewState --------------------------------------------------------------------

TEST(ProposedNewStateTest, MergesPriorAndConfigAsTerraformDoes) {
  // Prior state shared by the update cases; memory is 4 here but is optional and not computed, so
  // it drops to null whenever the config leaves it out.
  const Value prior =
      Lpar({{"id", S("1")}, {"name", S("a")}, {"memory", N(4)}, {"profile", S("p")}});
  // Each case merges prior and config and expects the exact result. In the list case, prior slots
  // 1 and 2 and config names v1, v3 and v4 give v1 slot 1 and v3 slot 2, because elements pair by
  // index, not name. Index 2 has no prior element, so its slot stays null from config.
  const struct {
    const char* name;
    Value prior;
    Value config;
    Value want;
  } cases[] = {
      {"create: configured values as they are, computed ones null", NullLpar(),
       Lpar({{"name", S("a")}, {"memory", N(4)}}), Lpar({{"name", S("a")}, {"memory", N(4)}})},
      {"update: computed values left out of config keep their prior value", prior,
       Lpar({{"name", S("b")}}), Lpar({{"id", S("1")}, {"name", S("b")}, {"profile", S("p")}})},
      {"a configured optional+computed value wins", prior,
       Lpar({{"name", S("a")}, {"profile", S("q")}}),
       Lpar({{"id", S("1")}, {"name", S("a")}, {"profile", S("q")}})},
      {"unknown config values pass through", NullLpar(), Lpar({{"name", UnknownString()}}),
       Lpar({{"name", UnknownString()}})},
      {"destroy: no config leaves the prior state", prior, NullLpar(), prior},
      {"list elements correlate by index; new ones come from config alone",
       Lpar({{"name", S("a")}, {"vios", Vios({Vio("v1", N(1)), Vio("v2", N(2))})}}),
       Lpar({{"name", S("a")},
             {"vios",
              Vios({Vio("v1", Value::Null(Type::Number())), Vio("v3", Value::Null(Type::Number())),
                    Vio("v4", Value::Null(Type::Number()))})}}),
       Lpar({{"name", S("a")},
             {"vios",
              Vios({Vio("v1", N(1)), Vio("v3", N(2)), Vio("v4", Value::Null(Type::Number()))})}})},
  };
  for (const auto& c : cases) {
    const Result<Value> got = ProposedNewState(kLparSchema, c.prior, c.config);
    // The Result must hold a value before it can be dereferenced below, so a failed merge stops
    // the loop at the case that caused it.
    ASSERT_TRUE(got.has_value()) << c.name << ": " << got.error().message();
    EXPECT_EQ(*got, c.want) << c.name << "\n got: " << CtyGoString(*got);
  }
}

TEST(ProposedNewStateTest, MergesNestedSetsMapsAndSingleObjects) {
  const Value null_uuid = Value::Null(Type::String());
  // The set elements pair with prior elements by their configured parts. With prior d1/u1 and
  // d2/u2 and config d2 and d3, d2 takes u2 and d3 keeps a null uuid. Once SizedDisk's size 10 is
  // gone from the config, d1 no longer matches and loses u1. The boot object survives an empty
  // config only while its mode is null.
  const struct {
    const char* name;
    Value prior;
    Value config;
    Value want;
  } cases[] = {
      {"set elements take computed values from the prior element they match",
       Storage({{"disks", Disks({Disk("d1", S("u1")), Disk("d2", S("u2"))})}}),
       Storage({{"disks", Disks({Disk("d2", null_uuid), Disk("d3", null_uuid)})}}),
       Storage({{"disks", Disks({Disk("d2", S("u2")), Disk("d3", null_uuid)})}})},
      {"a set element whose configured part was removed matches no prior element",
       Storage({{"disks", Disks({SizedDisk("d1", 10, S("u1"))})}}),
       Storage({{"disks", Disks({Disk("d1", null_uuid)})}}),
       Storage({{"disks", Disks({Disk("d1", null_uuid)})}})},
      {"map entries correlate by key", Storage({{"labels", Labels({{"a", "x"}})}}),
       Storage({{"labels", Labels({{"a", "y"}, {"b", "z"}})}}),
       Storage({{"labels", Labels({{"a", "y"}, {"b", "z"}})}})},
      {"an optional+computed object holding only computed values is kept",
       Storage({{"boot", Boot(null_uuid, S("eth0"))}}), Storage({}),
       Storage({{"boot", Boot(null_uuid, S("eth0"))}})},
      {"an optional+computed object once configured is dropped with its config",
       Storage({{"boot", Boot(S("net"), S("eth0"))}}), Storage({}), Storage({})},
  };
  for (const auto& c : cases) {
    const Result<Value> got = ProposedNewState(kStorageSchema, c.prior, c.config);
    ASSERT_TRUE(got.has_value()) << c.name << ": " << got.error().message();
    EXPECT_EQ(*got, c.want) << c.name << "\n got: " << CtyGoString(*got);
  }
}

TEST(ProposedNewStateTest, RefusesValuesOfAnotherType) {
  // A prior value of the storage type given with the LPAR schema must fail with a message instead
  // of merging.
  const Result<Value> got = ProposedNewState(kLparSchema, Storage({}), Lpar({{"name", S("a")}}));
  ASSERT_FALSE(got.has_value());
  EXPECT_THAT(got.error().message(), HasSubstr("prior state does not have the schema's type"));
}

TEST(PlannedDataSourceStateTest, LeavesComputedValuesUnknown) {
  // Computed leaves that the config leaves null become unknown, including id, profile and each
  // element's slot. The configured name is kept, and memory and password, optional but not
  // computed, stay null.
  const Result<Value> got = PlannedDataSourceState(
      kLparSchema,
      Lpar({{"name", S("a")}, {"vios", Vios({Vio("v1", Value::Null(Type::Number()))})}}));
  ASSERT_TRUE(got.has_value()) << got.error().message();
  EXPECT_EQ(*got, Lpar({{"id", UnknownString()},
                        {"name", S("a")},
                        {"profile", UnknownString()},
                        {"vios", Vios({Vio("v1", Value::Unknown(Type::Number()))})}}));
}

// --- CheckPlan ---------------------------------------------------------------------------

struct PlanCase {
  const char* name;
  Value prior;
  Value config;
  // The provider's proposed value, which CheckPlan judges against prior and config together.
  Value planned;
  // Empty when Terraform accepts the plan; else part of its error text.
  std::string want_error;
};

// Every case runs with the kLpar subject, whatever the schema, so expected messages always name
// vantrel_lpar.test.
void ExpectPlanCases(const ClientSchema& schema, const std::vector<PlanCase>& cases) {
  for (const PlanCase& c : cases) {
    const std::string got = Text(CheckPlan(kLpar, schema, c.prior, c.config, c.planned));
    // An empty want_error demands no errors at all; otherwise only a fragment of the joined text
    // is matched.
    if (c.want_error.empty()) {
      EXPECT_THAT(got, IsEmpty()) << c.name;
    } else {
      EXPECT_THAT(got, HasSubstr(c.want_error)) << c.name;
    }
  }
}

TEST(CheckPlanTest, ReportsAnInvalidPlanInTerraformsWords) {
  // Create with config name "b" but planned "a" must give exactly one error, whose summary and
  // full detail, bug suffix included, are checked.
  const TerraformErrors errors = CheckPlan(kLpar, kLparSchema, NullLpar(), Lpar({{"name", S("b")}}),
                                           Lpar({{"id", UnknownString()}, {"name", S("a")}}));
  ASSERT_EQ(errors.size(), 1u) << Describe(errors);
  EXPECT_EQ(errors[0].summary, "Provider produced invalid plan");
  EXPECT_EQ(errors[0].detail,
            "Provider \"registry.terraform.io/vantrel/vantrel\" planned an invalid value for "
            "vantrel_lpar.test.name: planned value cty.StringVal(\"a\") does not match config "
            "value cty.StringVal(\"b\")." +
                std::string(kBug));
}

TEST(CheckPlanTest, PlainAttributes) {
  // The prior name "c" differs from the config name "b", so a plan can keep the prior value,
  // follow the config, or match neither.
  const Value prior = Lpar({{"id", S("1")}, {"name", S("c")}, {"profile", S("p")}});
  const Value config = Lpar({{"name", S("b")}});
  // A planned value equal to the prior value is accepted even when the config differs ("C" against
  // "c"), while a value matching neither is rejected with both shown. A sensitive attribute's
  // values are left out of its message, and a plan of another type fails its type check with a
  // missing-attribute message.
  ExpectPlanCases(
      kLparSchema,
      {
          {"create with computed values unknown", NullLpar(),
           Lpar({{"name", S("a")}, {"memory", N(4)}}),
           Lpar({{"id", UnknownString()},
                 {"name", S("a")},
                 {"memory", N(4)},
                 {"profile", UnknownString()}}),
           ""},
          {"computed values kept from the prior state", prior, config,
           Lpar({{"id", S("1")}, {"name", S("b")}, {"profile", S("p")}}), ""},
          {"a computed-only value may change", prior, config,
           Lpar({{"id", S("2")}, {"name", S("b")}, {"profile", S("p")}}), ""},
          {"an unconfigured optional+computed value may be filled in", NullLpar(),
           Lpar({{"name", S("a")}}), Lpar({{"name", S("a")}, {"profile", S("default")}}), ""},
          {"the prior form of an equivalent value may be kept", prior, Lpar({{"name", S("C")}}),
           Lpar({{"id", S("1")}, {"name", S("c")}, {"profile", S("p")}}), ""},
          {"an unknown config value planned unknown", NullLpar(), Lpar({{"name", UnknownString()}}),
           Lpar({{"name", UnknownString()}}), ""},
          {"a destroy planned null", prior, NullLpar(), NullLpar(), ""},
          {"a value neither configured nor prior", prior, config, With(prior, "name", S("a")),
           R"(vantrel_lpar.test.name: planned value cty.StringVal("a") does not match config )"
           R"(value cty.StringVal("b") nor prior value cty.StringVal("c").)"},
          {"a value for a non-computed attribute left out of config", NullLpar(),
           Lpar({{"name", S("a")}}), Lpar({{"name", S("a")}, {"memory", N(4)}}),
           "vantrel_lpar.test.memory: planned value cty.NumberIntVal(4) for a non-computed "
           "attribute."},
          {"a sensitive value does not show in the message", NullLpar(),
           Lpar({{"name", S("a")}, {"password", S("x")}}),
           Lpar({{"name", S("a")}, {"password", S("y")}}),
           ".password: sensitive planned value does not match config value." + std::string(kBug)},
          {"an unknown config value planned known", NullLpar(), Lpar({{"name", UnknownString()}}),
           Lpar({{"name", S("x")}}),
           R"(.name: planned value cty.StringVal("x") does not match config value )"
           R"(cty.UnknownVal(cty.String).)"},
          {"absence planned for a configured object", NullLpar(), Lpar({{"name", S("a")}}),
           NullLpar(), "vantrel_lpar.test: planned for absence but config wants existence."},
          {"a destroy planned non-null", prior, NullLpar(), prior,
           R"(Provider "registry.terraform.io/vantrel/vantrel" planned a non-null destroy value )"
           "for vantrel_lpar.test."},
          {"a plan of another type", NullLpar(), Lpar({{"name", S("a")}}), Storage({}),
           R"(vantrel_lpar.test: missing required attribute "memory".)"},
      });
}

TEST(CheckPlanTest, NumbersCompareAsTerraformCompares) {
  // Builds a create case in which only memory's configured and planned values vary.
  const auto plan_memory = [](const char* name, Value configured, Value planned, std::string want) {
    return PlanCase{name, NullLpar(), Lpar({{"name", S("a")}, {"memory", std::move(configured)}}),
                    Lpar({{"name", S("a")}, {"memory", std::move(planned)}}), std::move(want)};
  };
  // Numbers compare by value across forms: the float 0.1 equals the decimal text 0.1, and 1e3
  // equals 1000. The decimal texts 0.1 and 0.10000000000000001, which name the same double, still
  // differ, as do 2^53+1 and 2^53. The values are also kept exactly past both int64 limits.
  ExpectPlanCases(
      kLparSchema,
      {
          plan_memory("0.1 as decimal text and as float", Decimal("0.1"), Double(0.1), ""),
          plan_memory("1e3 and 1000", Decimal("1e3"), N(1000), ""),
          plan_memory("int64 max", N(kInt64Max), N(kInt64Max - 1),
                      "planned value cty.NumberIntVal(9.223372036854775806e+18) does not match "
                      "config value cty.NumberIntVal(9.223372036854775807e+18)"),
          plan_memory("below int64 min", N(kInt64Min), Decimal("-9223372036854775809"),
                      "does not match config value"),
          plan_memory("2^53+1 is not 2^53", Decimal("9007199254740993"), Double(9007199254740992.0),
                      "planned value cty.NumberIntVal(9.007199254740992e+15) does not match "
                      "config value cty.NumberIntVal(9.007199254740993e+15)"),
          plan_memory("decimals compare digit by digit", Decimal("0.1"),
                      Decimal("0.10000000000000001"),
                      R"(planned value cty.MustParseNumberVal("0.10000000000000001") does not )"
                      R"(match config value cty.MustParseNumberVal("0.1"))"),
      });
}

TEST(CheckPlanTest, NestedLists) {
  const Value null_slot = Value::Null(Type::Number());
  const Value unknown_slot = Value::Unknown(Type::Number());
  // Two configured elements with null slots; the cases vary only the planned list.
  const Value config =
      Lpar({{"name", S("a")}, {"vios", Vios({Vio("v1", null_slot), Vio("v2", null_slot)})}});
  const auto planned = [](Value vios) {
    return Lpar({{"name", S("a")}, {"vios", std::move(vios)}});
  };
  // A dropped element is reported as a count mismatch on the list itself, and a renamed element at
  // its own path, vios[1].name. A configured list may not be planned wholly unknown. A list
  // configured as unknown may not be planned known, and its count shows as an unknown number.
  ExpectPlanCases(
      kLparSchema,
      {
          {"computed children planned unknown", NullLpar(), config,
           planned(Vios({Vio("v1", unknown_slot), Vio("v2", unknown_slot)})), ""},
          {"computed children kept from the prior element at the same index",
           planned(Vios({Vio("v1", N(1)), Vio("v2", N(2))})), config,
           planned(Vios({Vio("v1", N(1)), Vio("v2", N(2))})), ""},
          {"an element dropped", NullLpar(), config, planned(Vios({Vio("v1", unknown_slot)})),
           "vantrel_lpar.test.vios: count in plan (cty.NumberIntVal(1)) disagrees with count in "
           "config (cty.NumberIntVal(2))."},
          {"an element changed", NullLpar(), config,
           planned(Vios({Vio("v1", unknown_slot), Vio("vX", unknown_slot)})),
           R"(vantrel_lpar.test.vios[1].name: planned value cty.StringVal("vX") does not match )"
           R"(config value cty.StringVal("v2").)"},
          {"a configured list planned wholly unknown", NullLpar(), config,
           planned(Value::Unknown(Type::List(kVioType))),
           "vantrel_lpar.test.vios: planned unknown for configured value."},
          {"a list planned that is not configured", NullLpar(), Lpar({{"name", S("a")}}),
           planned(Vios({Vio("v1", null_slot)})),
           R"(.vios: planned value cty.ListVal([]cty.Value{cty.ObjectVal(map[string]cty.Value{)"
           R"("name":cty.StringVal("v1"), "slot":cty.NullVal(cty.Number)})}) for a )"
           "non-computed attribute."},
          {"an unknown configured list planned known", NullLpar(),
           planned(Value::Unknown(Type::List(kVioType))), planned(Vios({})),
           "vantrel_lpar.test.vios: count in plan (cty.NumberIntVal(0)) disagrees with count in "
           "config (cty.UnknownVal(cty.Number))."},
      });
}

TEST(CheckPlanTest, NestedSetsMapsAndWriteOnlyAttributes) {
  const Value null_uuid = Value::Null(Type::String());
  // Two configured disks whose computed uuids are null, shared by the set cases.
  const Value configured_disks =
      Storage({{"disks", Disks({Disk("d1", null_uuid), Disk("d2", null_uuid)})}});
  // Two set elements differing only in unknown uuids are accepted. A plan with fewer elements than
  // the config fails on count, and a map key absent from the config is named. A write-only
  // attribute must be planned null even when it matches its config, and that message quotes the
  // provider address in its provider["..."] form.
  ExpectPlanCases(
      kStorageSchema,
      {
          {"set elements with unknown parts may coalesce",
           Value::Null(kStorageSchema.ImpliedType()), configured_disks,
           Storage({{"disks", Disks({Disk("d1", UnknownString()), Disk("d2", UnknownString())})}}),
           ""},
          {"a set element dropped", Value::Null(kStorageSchema.ImpliedType()), configured_disks,
           Storage({{"disks", Disks({Disk("d1", S("u1"))})}}),
           "vantrel_lpar.test.disks: count in plan (cty.NumberIntVal(1)) disagrees with count in "
           "config (cty.NumberIntVal(2))."},
          {"a map entry renamed", Value::Null(kStorageSchema.ImpliedType()),
           Storage({{"labels", Labels({{"a", "x"}})}}), Storage({{"labels", Labels({{"b", "x"}})}}),
           R"(vantrel_lpar.test.labels: map key "b" from plan is not present in config.)"},
          {"a write-only value planned", Value::Null(kStorageSchema.ImpliedType()),
           Storage({{"secret", S("s")}}), Storage({{"secret", S("s")}}),
           R"(Provider "provider[\"registry.terraform.io/vantrel/vantrel\"]" returned a value for )"
           R"(the write-only attribute "vantrel_lpar.test.secret" during planning.)"},
      });
}

// --- requires_replace and the planned action ---------------------------------------------

TEST(RequiresReplaceTest, PathsMustExistAndCountOnlyWhenChanged) {
  // The prior holds one vios element, so index 0 resolves and index 1 does not.
  const Value prior = Lpar({{"id", S("1")}, {"name", S("a")}, {"vios", Vios({Vio("v1", N(1))})}});
  const Value renamed = With(prior, "name", S("b"));
  const auto attribute = [](std::string name) {
    return tf::AttributePath().Attribute(std::move(name));
  };
  // Each case feeds both functions. changed is the expected count of paths ReplacePathsThatChanged
  // reports, and want_error is what CheckRequiresReplace must say. A planned unknown counts as a
  // change, as does an element present only in the prior. A path must resolve in the prior or the
  // planned value; on create the paths are not checked at all.
  const struct {
    const char* name;
    Value prior;
    Value planned;
    tf::AttributePath path;
    bool changed;
    std::string want_error;
  } cases[] = {
      {"a changed attribute", prior, renamed, attribute("name"), true, ""},
      {"an unchanged attribute", prior, renamed, attribute("memory"), false, ""},
      {"an attribute planned unknown", prior, With(prior, "id", UnknownString()), attribute("id"),
       true, ""},
      {"an element only the prior value has", prior, With(prior, "vios", Vios({})),
       attribute("vios").Index(0), true, ""},
      {"an element of an unchanged list", prior, renamed,
       attribute("vios").Index(0).Attribute("name"), false, ""},
      {"an attribute the schema lacks", prior, renamed, attribute("bogus"), false,
       R"(Provider "registry.terraform.io/vantrel/vantrel" has indicated "requires )"
       R"(replacement" on vantrel_lpar.test for a non-existent attribute path )"
       R"(cty.Path{cty.GetAttrStep{Name:"bogus"}}.)"},
      {"an index out of range on both sides", prior, renamed, attribute("vios").Index(1), false,
       R"(cty.Path{cty.GetAttrStep{Name:"vios"}, cty.IndexStep{Key:cty.NumberIntVal(1)}}.)"},
      {"a step into null on both sides", prior, renamed, attribute("memory").Index(0), false,
       "for a non-existent attribute path"},
      {"anything on create", NullLpar(), renamed, attribute("bogus"), false, ""},
  };
  for (const auto& c : cases) {
    const std::string errors = Text(CheckRequiresReplace(kLpar, c.prior, c.planned, {c.path}));
    if (c.want_error.empty()) {
      EXPECT_THAT(errors, IsEmpty()) << c.name;
    } else {
      EXPECT_THAT(errors, HasSubstr(c.want_error)) << c.name;
    }
    // Exactly one path is passed, so the count is either 1 or 0.
    EXPECT_EQ(ReplacePathsThatChanged(c.prior, c.planned, {c.path}).size(), c.changed ? 1u : 0u)
        << c.name;
  }
}

TEST(RequiresReplaceTest, PlannedActionFollowsTheChangedPaths) {
  const Value prior = Lpar({{"id", S("1")}, {"name", S("a")}});
  const Value renamed = With(prior, "name", S("b"));
  const std::vector<tf::AttributePath> name = {tf::AttributePath().Attribute("name")};
  // A null prior gives create and a null plan gives delete. Equal values give no-op, and any
  // difference, even one unknown, gives update. A changed replace path turns the update into a
  // replacement, whose order follows the last argument: true gives create then delete.
  EXPECT_EQ(PlannedAction(NullLpar(), renamed, {}, false), Action::kCreate);
  EXPECT_EQ(PlannedAction(prior, prior, {}, false), Action::kNoOp);
  EXPECT_EQ(PlannedAction(prior, With(prior, "id", UnknownString()), {}, false), Action::kUpdate);
  EXPECT_EQ(PlannedAction(prior, renamed, name, false), Action::kDeleteThenCreate);
  EXPECT_EQ(PlannedAction(prior, renamed, name, true), Action::kCreateThenDelete);
  EXPECT_EQ(PlannedAction(prior, NullLpar(), {}, false), Action::kDelete);
}

// --- Final plan --------------------------------------------------------------------------

TEST(CheckFinalPlanTest, KnownValuesMustStayAsPlanned) {
  // An earlier plan with id unknown; the final plan may fill in id but must keep every value that
  // was already known.
  const Value earlier =
      Lpar({{"id", UnknownString()}, {"name", S("a")}, {"vios", Vios({Vio("v1", N(1))})}});
  // Changing the known name from "a" to "b" must give a single error whose detail uses the short
  // path form .name.
  const TerraformErrors errors =
      CheckFinalPlan(kLpar, kLparSchema, earlier, With(earlier, "name", S("b")));
  ASSERT_EQ(errors.size(), 1u) << Describe(errors);
  EXPECT_EQ(errors[0].summary, "Provider produced inconsistent final plan");
  EXPECT_EQ(errors[0].detail,
            "When expanding the plan for vantrel_lpar.test to include new values learned so far "
            "during apply, provider \"registry.terraform.io/vantrel/vantrel\" produced an invalid "
            "new value for .name: was cty.StringVal(\"a\"), but now cty.StringVal(\"b\")." +
                std::string(kBug));

  EXPECT_THAT(CheckFinalPlan(kLpar, kLparSchema, earlier, With(earlier, "id", S("1"))), IsEmpty());
  EXPECT_THAT(
      Text(CheckFinalPlan(kLpar, kLparSchema, earlier, With(earlier, "name", UnknownString()))),
      HasSubstr(".name: was known, but now unknown."));
  // A null final plan against a non-null earlier one is reported against the root object.
  EXPECT_THAT(Text(CheckFinalPlan(kLpar, kLparSchema, earlier, NullLpar())),
              HasSubstr("new value for Root object was present, but now absent."));
}

TEST(CheckFinalPlanTest, ActionMayOnlyRelaxFromUpdateToNoOp) {
  // The planned action may relax only as the accepted cases show: update to update or no-op, and
  // delete-then-create to create. A switch between the two replacement orders is reported under a
  // summary blaming Terraform, not the provider.
  const struct {
    Action planned;
    Action final_action;
    std::string want_error;
  } cases[] = {
      {Action::kUpdate, Action::kUpdate, ""},
      {Action::kUpdate, Action::kNoOp, ""},
      {Action::kDeleteThenCreate, Action::kCreate, ""},
      {Action::kUpdate, Action::kDeleteThenCreate,
       R"(Error: Provider produced inconsistent final plan)"
       "\n\nWhen expanding the plan for vantrel_lpar.test to include new values learned so far "
       R"(during apply, provider "registry.terraform.io/vantrel/vantrel" changed the planned )"
       "action from Update to DeleteThenCreate."},
      {Action::kNoOp, Action::kUpdate, "changed the planned action from NoOp to Update."},
      {Action::kDeleteThenCreate, Action::kCreateThenDelete,
       "Error: Terraform produced inconsistent final plan"},
  };
  for (const auto& c : cases) {
    const std::string errors = Text(CheckFinalPlanAction(kLpar, c.planned, c.final_action));
    if (c.want_error.empty()) {
      EXPECT_THAT(errors, IsEmpty())
          << ActionName(c.planned) << " → " << ActionName(c.final_action);
    } else {
      EXPECT_THAT(errors, HasSubstr(c.want_error));
    }
  }
}

// --- Apply -------------------------------------------------------------------------------

TEST(CheckApplyResultTest, ReportsAnInconsistentResultInTerraformsWords) {
  // On create, the unknown id may become "1", but the known name "a" may not become "b"; only that
  // one error is expected.
  const TerraformErrors errors = CheckApplyResult(kLpar, kLparSchema, Action::kCreate,
                                                  Lpar({{"id", UnknownString()}, {"name", S("a")}}),
                                                  Lpar({{"id", S("1")}, {"name", S("b")}}), false);
  ASSERT_EQ(errors.size(), 1u) << Describe(errors);
  EXPECT_EQ(errors[0].summary, "Provider produced inconsistent result after apply");
  EXPECT_EQ(
      errors[0].detail,
      "When applying changes to vantrel_lpar.test, provider "
      "\"provider[\\\"registry.terraform.io/vantrel/vantrel\\\"]\" produced an unexpected new "
      "value: .name: was cty.StringVal(\"a\"), but now cty.StringVal(\"b\")." +
          std::string(kBug));
}

TEST(CheckApplyResultTest, Rules) {
  // Planned values with an unknown id and an unknown slot inside the list, which the applied value
  // below fills in; the cases vary one part of either.
  const Value planned = Lpar({{"id", UnknownString()},
                              {"name", S("a")},
                              {"memory", N(4)},
                              {"password", S("x")},
                              {"vios", Vios({Vio("v1", Value::Unknown(Type::Number()))})}});
  const Value applied = Lpar({{"id", S("1")},
                              {"name", S("a")},
                              {"memory", N(4)},
                              {"password", S("x")},
                              {"vios", Vios({Vio("v1", N(7))})}});
  // When provider_error is true, the apply itself failed. A null result is then accepted and a
  // partial state may differ from the plan, but unknowns are still rejected. A delete must return
  // null, a list may not grow or shrink, and a sensitive mismatch hides both values.
  const struct {
    const char* name;
    Action action;
    Value planned;
    Value new_state;
    bool provider_error;
    std::string want_error;
  } cases[] = {
      {"every unknown filled in", Action::kCreate, planned, applied, false, ""},
      {"an unknown left", Action::kCreate, planned, With(applied, "id", UnknownString()), false,
       "Error: Provider returned invalid result object after apply\n\nAfter the apply operation, "
       "the provider still indicated an unknown value for vantrel_lpar.test.id. All values must "
       "be known after apply"},
      {"an unknown left inside a list", Action::kCreate, planned,
       With(applied, "vios", Vios({Vio("v1", Value::Unknown(Type::Number()))})), false,
       "unknown value for vantrel_lpar.test.vios[0].slot."},
      {"a list grown", Action::kCreate, planned,
       With(applied, "vios", Vios({Vio("v1", N(7)), Vio("v2", N(8))})), false,
       "value: .vios: new element 1 has appeared."},
      {"a list shrunk", Action::kCreate, planned, With(applied, "vios", Vios({})), false,
       "value: .vios: element 0 has vanished."},
      {"a planned value dropped", Action::kCreate, planned,
       With(applied, "memory", Value::Null(Type::Number())), false,
       "value: .memory: was cty.NumberIntVal(4), but now null."},
      {"a value that was planned null", Action::kUpdate,
       With(planned, "memory", Value::Null(Type::Number())), applied, false,
       "value: .memory: was null, but now cty.NumberIntVal(4)."},
      {"a sensitive value changed", Action::kCreate, planned, With(applied, "password", S("y")),
       false, "value: .password: inconsistent values for sensitive attribute."},
      {"the same number in another form", Action::kUpdate, With(planned, "memory", Decimal("0.1")),
       With(applied, "memory", Double(0.1)), false, ""},
      {"int64 min and its neighbour", Action::kUpdate, With(planned, "memory", N(kInt64Min)),
       With(applied, "memory", N(kInt64Min + 1)), false,
       "was cty.NumberIntVal(-9.223372036854775808e+18), but now "
       "cty.NumberIntVal(-9.223372036854775807e+18)."},
      {"a delete gives null", Action::kDelete, NullLpar(), NullLpar(), false, ""},
      {"a delete gives an object", Action::kDelete, NullLpar(), applied, false,
       "After applying a Delete plan, the provider returned a non-null object for "
       "vantrel_lpar.test. Destroying should always produce a null value"},
      // Terraform's own "returned a null object" error never shows here: the object counts
      // as inconsistent with the plan first, and that error suppresses the other.
      {"a create gives null", Action::kCreate, planned, NullLpar(), false,
       "produced an unexpected new value: Root object was present, but now absent."},
      {"a failed create gives null", Action::kCreate, planned, NullLpar(), true, ""},
      {"a failed update keeps a partial state", Action::kUpdate, planned,
       With(applied, "name", S("old")), true, ""},
      {"a failed update still may not leave unknowns", Action::kUpdate, planned,
       With(applied, "id", UnknownString()), true, "still indicated an unknown value"},
      {"a result of another type", Action::kCreate, planned, Storage({}), false,
       "Error: Provider produced invalid object\n\nProvider "
       R"("provider[\"registry.terraform.io/vantrel/vantrel\"]" produced an invalid value after )"
       R"(apply for vantrel_lpar.test: missing required attribute "memory". The result cannot )"
       "not be saved in the Terraform state."},
  };
  for (const auto& c : cases) {
    // The last argument passes the case's provider_error flag.
    const std::string errors = Text(
        CheckApplyResult(kLpar, kLparSchema, c.action, c.planned, c.new_state, c.provider_error));
    if (c.want_error.empty()) {
      EXPECT_THAT(errors, IsEmpty()) << c.name;
    } else {
      EXPECT_THAT(errors, HasSubstr(c.want_error)) << c.name;
    }
  }
}

TEST(CheckApplyResultTest, SetElementsCorrelateByValue) {
  // Two planned disks with unknown uuids. Set elements pair by value, so the applied order does
  // not matter.
  const Value planned =
      Storage({{"disks", Disks({Disk("d1", UnknownString()), Disk("d2", UnknownString())})}});
  const auto applied = [](std::vector<Value> disks) {
    return Storage({{"disks", Disks(std::move(disks))}});
  };
  // d2 and d1 in swapped order, each with a uuid filled in, are accepted.
  EXPECT_THAT(CheckApplyResult(kLpar, kStorageSchema, Action::kCreate, planned,
                               applied({Disk("d2", S("u2")), Disk("d1", S("u1"))}), false),
              IsEmpty());
  // An extra element is reported as a length change on the set, not as a stray element.
  EXPECT_THAT(Text(CheckApplyResult(
                  kLpar, kStorageSchema, Action::kCreate, planned,
                  applied({Disk("d1", S("u1")), Disk("d2", S("u2")), Disk("d3", S("u3"))}), false)),
              HasSubstr("value: .disks: length changed from 2 to 3."));
  // With the uuid already known as u1 in the plan, an applied u9 leaves the planned element with
  // no partner, and the message renders that whole element.
  const Value known = Storage({{"disks", Disks({Disk("d1", S("u1"))})}});
  EXPECT_THAT(Text(CheckApplyResult(kLpar, kStorageSchema, Action::kUpdate, known,
                                    applied({Disk("d1", S("u9"))}), false)),
              HasSubstr(R"(.disks: planned set element cty.ObjectVal(map[string]cty.Value{)"
                        R"("name":cty.StringVal("d1"), "size":cty.NullVal(cty.Number), )"
                        R"("uuid":cty.StringVal("u1")}) does not )"
                        "correlate with any element in actual."));
}

// --- Read, data source, import, upgrade ----------------------------------------------------

TEST(CheckReadResultTest, StateMustBeWhollyKnownButMayBeGone) {
  const Value state = Lpar({{"id", S("1")}, {"name", S("a")}});
  // A read may return null for an object that is gone, but a non-null state must be wholly known,
  // have the schema's type and hold no write-only value.
  EXPECT_THAT(CheckReadResult(kLpar, kLparSchema, state), IsEmpty());
  EXPECT_THAT(CheckReadResult(kLpar, kLparSchema, NullLpar()), IsEmpty());
  EXPECT_THAT(Text(CheckReadResult(kLpar, kLparSchema, With(state, "id", UnknownString()))),
              HasSubstr("Error: Provider produced invalid object\n\nProvider "
                        R"("registry.terraform.io/vantrel/vantrel" planned an invalid value for )"
                        "vantrel_lpar.test during refresh: The returned state contains unknown "
                        "values." +
                        std::string(kBug)));
  EXPECT_THAT(Text(CheckReadResult(kLpar, kLparSchema, Storage({}))),
              HasSubstr(R"(during refresh: missing required attribute "memory".)"));
  EXPECT_THAT(Text(CheckReadResult(kLpar, kStorageSchema, Storage({{"secret", S("s")}}))),
              HasSubstr(R"(the write-only attribute "vantrel_lpar.test.secret" during refresh.)"));
}

TEST(CheckReadResultTest, AnImportedObjectMustExist) {
  // After an import, the following read must find the object; a null state means no object exists
  // with the given id.
  EXPECT_THAT(CheckImportedRead(kLpar, kLparSchema, Lpar({{"id", S("1")}, {"name", S("a")}})),
              IsEmpty());
  EXPECT_THAT(
      Text(CheckImportedRead(kLpar, kLparSchema, NullLpar())),
      HasSubstr("Error: Cannot import non-existent remote object\n\nWhile attempting to "
                R"(import an existing object to "vantrel_lpar.test", the provider detected )"
                "that no object exists with the given id."));
}

TEST(CheckDataSourceResultTest, StateMustBeNonNullAndWhollyKnown) {
  // A data-source subject, so its address carries the data. prefix in messages.
  const Subject data{.address = "data.vantrel_lpar.all",
                     .provider_source = std::string(kProviderSource)};
  const Value state = Lpar({{"id", S("1")}, {"name", S("a")}});
  // A data source, unlike a read, may not return null, and its state must be wholly known.
  EXPECT_THAT(CheckDataSourceResult(data, kLparSchema, state), IsEmpty());
  EXPECT_THAT(Text(CheckDataSourceResult(data, kLparSchema, NullLpar())),
              HasSubstr("Error: Provider produced null object\n\nProvider "
                        R"("provider[\"registry.terraform.io/vantrel/vantrel\"]" produced a null )"
                        "value for data.vantrel_lpar.all."));
  EXPECT_THAT(Text(CheckDataSourceResult(data, kLparSchema, With(state, "id", UnknownString()))),
              HasSubstr("produced a value for data.vantrel_lpar.all that is not wholly known."));
}

TEST(CheckImportResultTest, ExactlyOneTypedNonNullResource) {
  // A well-formed result: a type name and a non-null state.
  const ImportedResource good{.type_name = "vantrel_lpar", .state = Lpar({{"id", S("1")}})};
  // The import check demands exactly one resource, with a type name and a non-null state. The ID
  // "42" passed below shows up in the messages.
  const struct {
    const char* name;
    std::vector<ImportedResource> imported;
    std::string want_error;
  } cases[] = {
      {"one resource", {good}, ""},
      {"none",
       {},
       "Error: Import returned no resources\n\nWhile attempting to import with ID 42, the "
       "providerreturned no instance states."},
      {"two",
       {good, good},
       "Error: Multiple import states not supported\n\nWhile attempting to import with ID 42, the "
       "provider returned multiple resource instance states."},
      {"no type name",
       {{.type_name = "", .state = good.state}},
       "Error: import of vantrel_lpar.test didn't set type"},
      {"a null state",
       {{.type_name = "vantrel_lpar", .state = NullLpar()}},
       "Error: Import returned null resource\n\nWhile attempting to import with ID 42, the "
       "providerreturned an instance with no state."},
  };
  for (const auto& c : cases) {
    const std::string errors = Text(CheckImportResult(kLpar, "42", c.imported));
    if (c.want_error.empty()) {
      EXPECT_THAT(errors, IsEmpty()) << c.name;
    } else {
      EXPECT_THAT(errors, HasSubstr(c.want_error)) << c.name;
    }
  }
}

TEST(CheckUpgradeResultTest, StateMustHaveTheCurrentTypeAndBeWhollyKnown) {
  const Value state = Lpar({{"id", S("1")}, {"name", S("a")}});
  // An upgraded state must have the current schema's type, be wholly known and be non-null; each
  // rule has its own message after the shared prefix.
  const struct {
    const char* name;
    Value upgraded;
    std::string want_error;
  } cases[] = {
      {"a state of the current schema", state, ""},
      {"a state of another type", Storage({}),
       "Error: Invalid resource state upgrade\n\nThe vantrel provider upgraded the state for "
       "vantrel_lpar.test from a previous version, but produced an invalid result: missing "
       R"(required attribute "memory".)"},
      {"an unknown value", With(state, "id", UnknownString()),
       "but produced an invalid result: .id: value is not known."},
      {"no object", NullLpar(), "but produced an invalid result: the upgraded object is null."},
  };
  for (const auto& c : cases) {
    const std::string errors = Text(CheckUpgradeResult(kLpar, kLparSchema, c.upgraded));
    if (c.want_error.empty()) {
      EXPECT_THAT(errors, IsEmpty()) << c.name;
    } else {
      EXPECT_THAT(errors, HasSubstr(c.want_error)) << c.name;
    }
  }
}

}  // namespace
}  // namespace vantrel::tfclient

/*
 * Tests that the machine model declaration yields the expected schema, that models encode to
 * values and decode back through msgpack and JSON, and that decoding bad values fails with a
 * message naming the attribute or element path. Full() builds a model with every field kind set,
 * and ExpectSameMachine compares two models field by field, going into the disk list and network
 * object. Edited derives malformed inputs from Full()'s encoding by replacing, removing or adding
 * one root attribute. Every test goes through the shared MachineSchema() declaration from the test
 * resources.
 */
#include "tfplugin/framework/model_schema.h"

#include <gtest/gtest.h>

#include <limits>

#include "tfplugin/values/json_codec.h"
#include "tfplugin/values/msgpack_codec.h"
#include "tfplugin/framework/test_resources.h"

namespace vantrel::tf {
namespace {

using testing::DiskModel;
using testing::MachineModel;
using testing::MachineSchema;
using testing::NetworkModel;

// The int64 extremes go into Size and a disk's SizeGb so the round trips must keep all 64 bits;
// the JSON test searches for their decimal text.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Every field kind holding something: extremes, nested list with two elements, nested object.
MachineModel Full() {
  MachineModel machine;
  machine.Id = String::Known("m-1");
  // Embedded quotes check that string escaping survives the JSON round trip.
  machine.Name = String::Known("web \"quoted\"");
  machine.Size = Int64::Known(kMax);
  // A known empty string must come back known and empty, not null.
  machine.Label = String::Known("");
  // Msgpack can carry an unknown value but JSON cannot, so the JSON half of the round-trip test
  // sets Status to null.
  machine.Status = String::Unknown();
  // A null element inside a known list checks that null survives at element level.
  machine.Tags = List<String>::Known({String::Known("a"), String::Null()});
  machine.Ratio = Float64::Known(0.1);
  machine.Enabled = Bool::Known(false);
  // The second disk's unknown SizeGb is why the JSON round trip keeps only the first disk.
  machine.Disks = NestedList<DiskModel>::Known(
      {DiskModel{String::Known("d1"), Int64::Known(kMin), String::Null()},
       DiskModel{String::Known("d2"), Int64::Unknown(), String::Known("sn")}});
  machine.Network =
      NestedObject<NetworkModel>::Known(NetworkModel{Int64::Known(-1), String::Known("x")});
  return machine;
}

// Nested values are compared by their null and unknown flags, then element count, then each
// element's fields; the count is an ASSERT so the loop never indexes past the shorter list.
void ExpectSameMachine(const MachineModel& got, const MachineModel& want) {
  EXPECT_EQ(got.Id, want.Id);
  EXPECT_EQ(got.Name, want.Name);
  EXPECT_EQ(got.Size, want.Size);
  EXPECT_EQ(got.Label, want.Label);
  EXPECT_EQ(got.Status, want.Status);
  EXPECT_EQ(got.Tags, want.Tags);
  EXPECT_EQ(got.Ratio, want.Ratio);
  EXPECT_EQ(got.Enabled, want.Enabled);
  ASSERT_EQ(got.Disks.IsNull(), want.Disks.IsNull());
  ASSERT_EQ(got.Disks.IsUnknown(), want.Disks.IsUnknown());
  ASSERT_EQ(got.Disks.Elements().size(), want.Disks.Elements().size());
  for (std::size_t i = 0; i < got.Disks.Elements().size(); ++i) {
    EXPECT_EQ(got.Disks.Elements()[i].Name, want.Disks.Elements()[i].Name);
    EXPECT_EQ(got.Disks.Elements()[i].SizeGb, want.Disks.Elements()[i].SizeGb);
    EXPECT_EQ(got.Disks.Elements()[i].Serial, want.Disks.Elements()[i].Serial);
  }
  ASSERT_EQ(got.Network.IsNull(), want.Network.IsNull());
  ASSERT_EQ(got.Network.IsUnknown(), want.Network.IsUnknown());
  EXPECT_EQ(got.Network.ValueObject().Vlan, want.Network.ValueObject().Vlan);
  EXPECT_EQ(got.Network.ValueObject().Mac, want.Network.ValueObject().Mac);
}

TEST(ModelSchemaTest, DeclarationYieldsTheSchema) {
  const Schema& schema = MachineSchema().schema();
  EXPECT_EQ(schema.version, 1);
  ASSERT_TRUE(schema.Validate(SchemaKind::kResource).has_value());
  const Attribute* disks = schema.FindAttribute("disks");
  ASSERT_NE(disks, nullptr);
  ASSERT_TRUE(disks->nested.has_value());
  EXPECT_EQ(disks->nested->nesting, NestingMode::kList);
  // Object attributes appear sorted by name, and the int64 size_gb field has the type "number".
  EXPECT_EQ(disks->ImpliedType().ToJson(),
            R"(["list",["object",{"name":"string","serial":"string","size_gb":"number"}]])");
  EXPECT_EQ(schema.FindAttribute("network")->ImpliedType().ToJson(),
            R"(["object",{"mac":"string","vlan":"number"}])");
  const Attribute* id = schema.FindAttribute("id");
  // id is computed only, neither optional nor required.
  EXPECT_TRUE(id->computed && !id->optional && !id->required);
  EXPECT_TRUE(id->HasPlanModifier(PlanModifier::kUseStateForUnknown));
  // Encode's output type is checked against this same ObjectType in the next test.
  EXPECT_EQ(MachineSchema().ObjectType(), schema.ImpliedType());
}

TEST(ModelSchemaTest, ModelsRoundTripThroughMsgpackAndJson) {
  const Value encoded = MachineSchema().Encode(Full());
  EXPECT_EQ(encoded.type(), MachineSchema().ObjectType());

  // Msgpack carries unknowns, so the whole of Full() must come back.
  const auto from_msgpack = DecodeMsgpack(EncodeMsgpack(encoded), encoded.type());
  ASSERT_TRUE(from_msgpack.has_value()) << from_msgpack.error().message();
  ExpectSameMachine(MachineSchema().Decode(*from_msgpack).value(), Full());

  // JSON has no unknown: the known parts only.
  MachineModel known = Full();
  known.Status = String::Null();
  known.Disks = NestedList<DiskModel>::Known({Full().Disks.Elements()[0]});
  const auto json = EncodeJson(MachineSchema().Encode(known));
  ASSERT_TRUE(json.has_value()) << json.error().message();
  // Finding the exact digits shows both extremes are written as exact integers.
  EXPECT_NE(json->find("9223372036854775807"), std::string::npos);
  EXPECT_NE(json->find("-9223372036854775808"), std::string::npos);
  const auto from_json = DecodeJson(*json, encoded.type());
  ASSERT_TRUE(from_json.has_value()) << from_json.error().message();
  ExpectSameMachine(MachineSchema().Decode(*from_json).value(), known);
}

// Between them, the cases put the disk list and the network object each into the null, unknown and
// known-empty states.
TEST(ModelSchemaTest, NullUnknownAndEmptyNestedValuesRoundTrip) {
  const struct {
    NestedList<DiskModel> disks;
    NestedObject<NetworkModel> network;
  } cases[] = {
      {NestedList<DiskModel>::Null(), NestedObject<NetworkModel>::Null()},
      {NestedList<DiskModel>::Known({}), NestedObject<NetworkModel>::Unknown()},
      {NestedList<DiskModel>::Unknown(), NestedObject<NetworkModel>::Known({})},
  };
  for (const auto& c : cases) {
    MachineModel machine;
    machine.Disks = c.disks;
    machine.Network = c.network;
    const MachineModel back = MachineSchema().Decode(MachineSchema().Encode(machine)).value();
    ExpectSameMachine(back, machine);
  }
  MachineModel empty;
  empty.Disks = NestedList<DiskModel>::Known({});
  // A known empty disk list must encode differently from a default-constructed model's Disks.
  EXPECT_NE(MachineSchema().Encode(empty), MachineSchema().Encode(MachineModel{}));
}

// `Full()` encoded with root attribute `name` replaced, or removed when `replacement` is
// nullopt, or added when the schema lacks it.
Value Edited(const std::string& name, std::optional<Value> replacement) {
  // insert_or_assign both replaces an attribute the schema has and adds one it lacks, which is how
  // the extra-attribute case is built.
  Value::NamedValues attributes = MachineSchema().Encode(Full()).Entries();
  if (replacement) {
    attributes.insert_or_assign(name, *replacement);
  } else {
    attributes.erase(name);
  }
  // The object is built without checking it against the schema, so it can hold the faults Decode
  // must report.
  return Value::Object(std::move(attributes));
}

TEST(ModelSchemaTest, BadValuesAreErrorsNamingTheAttribute) {
  const struct {
    const char* name;
    Value value;
    std::string want;
  } cases[] = {
      {"string for int64", Edited("size", Value::String("10")),
       "size: number is required, got string"},
      {"fraction for int64", Edited("size", Value::Number(Number::Parse("1.5").value())),
       "size: value 1.5 is not an integer"},
      {"too large for int64",
       Edited("size", Value::Number(Number::Parse("9223372036854775808").value())),
       "size: value 9223372036854775808 cannot be represented"},
      {"missing attribute", Edited("label", std::nullopt),
       "label: attribute missing from the value"},
      {"extra attribute", Edited("colour", Value::String("red")),
       "colour: attribute not in the schema"},
      {"list element of the wrong type",
       Edited("tags", Value::List(Type::Bool(), {Value::Bool(true)}).value()),
       "tags: list of string is required, got list of bool"},
      {"null root", Value::Null(MachineSchema().ObjectType()),
       "a known object is required, got null"},
      {"not an object", Value::String("x"), "a value of type [\"object\""},
  };
  // Messages are matched by substring, so each case pins only its fragment; the last case checks
  // only that the expected type is named.
  for (const auto& c : cases) {
    const auto decoded = MachineSchema().Decode(c.value);
    ASSERT_FALSE(decoded.has_value()) << c.name;
    EXPECT_NE(decoded.error().message().find(c.want), std::string::npos)
        << c.name << ": " << decoded.error().message();
  }
}

TEST(ModelSchemaTest, NestedElementErrorsNameTheElementPath) {
  const Value disks = MachineSchema().Encode(Full()).Attribute("disks");
  const Type& element_type = disks.type().ElementType();
  // Starts from the second disk's entries, so only size_gb differs from a valid element.
  Value::NamedValues fractional = disks.Elements()[1].Entries();
  fractional.insert_or_assign("size_gb", Value::Number(Number::Parse("1.5").value()));
  const struct {
    Value element;
    int index;
    std::string want;
  } cases[] = {
      {Value::Object(std::move(fractional)), 1, "disks[1].size_gb: value 1.5 is not an integer"},
      {Value::Null(element_type), 0, "disks[0]: a known object is required, got null"},
      {Value::Unknown(element_type), 1,
       "disks[1]: a known object is required, got an unknown value"},
  };
  for (const auto& c : cases) {
    std::vector<Value> elements = disks.Elements();
    // Only one element is replaced and the others stay valid, so the error can come only from that
    // index.
    elements[static_cast<std::size_t>(c.index)] = c.element;
    const auto decoded = MachineSchema().Decode(
        Edited("disks", Value::List(element_type, std::move(elements)).value()));
    ASSERT_FALSE(decoded.has_value()) << c.want;
    // Exact equality, unlike the substring match above, pins the whole path prefix such as
    // disks[1].size_gb.
    EXPECT_EQ(decoded.error().message(), c.want);
  }
}

// The overload taking Diagnostics reports the failure as a single diagnostic with this summary.
TEST(ModelSchemaTest, DecodeWithDiagnosticsReportsValueConversionError) {
  Diagnostics diagnostics;
  EXPECT_FALSE(MachineSchema().Decode(Value::String("x"), diagnostics).has_value());
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].summary, "Value Conversion Error");
}

}  // namespace
}  // namespace vantrel::tf

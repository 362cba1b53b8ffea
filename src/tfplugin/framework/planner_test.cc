/*
 * Tests PlanChange, which turns a configuration, a prior state and a proposed new state into a
 * planned state plus the attribute paths that force replacement. Two schemas are used. The machine
 * test schema is driven through typed MachineModel values that are encoded before planning and
 * decoded afterwards. A hand-built edge schema is driven through raw Values. Create plans pass a
 * null prior of the schema's implied type, and destroy plans pass null config and proposed values.
 * The update helper builds its proposed state with testing::ProposedMachine.
 * NormaliseRequiresReplace is checked as well, because tests compare replacement paths through it.
 */
#include "tfplugin/framework/planner.h"

#include <gtest/gtest.h>

#include "tfplugin/framework/test_resources.h"

namespace vantrel::tf {
namespace {

using testing::DiskModel;
using testing::MachineModel;
using testing::MachineSchema;
using testing::NetworkModel;

// A path of one top-level attribute step, the form the expected requires_replace entries take.
AttributePath PlannerRoot(std::string name) { return AttributePath().Attribute(std::move(name)); }

Value Encode(const MachineModel& machine) { return MachineSchema().Encode(machine); }

// Only the name is set; the other two disk fields are value-initialised, so the planner has to
// fill in size and serial.
DiskModel Disk(std::string name) { return DiskModel{String::Known(std::move(name)), {}, {}}; }

// What a user writes: a name, one disk, one tag.
MachineModel WebConfig() {
  MachineModel machine;
  machine.Name = String::Known("web");
  machine.Tags = List<String>::Known({String::Known("a")});
  machine.Disks = NestedList<DiskModel>::Known({Disk("d1")});
  return machine;
}

// WebConfig as created: every computed attribute known.
MachineModel WebState() {
  // Starting from WebConfig keeps every configured field identical, so only the computed fields
  // differ between config and state.
  MachineModel machine = WebConfig();
  machine.Id = String::Known("m-1");
  machine.Size = Int64::Known(10);
  machine.Label = String::Known("label-web");
  machine.Status = String::Known("running");
  machine.Enabled = Bool::Known(true);
  // Disk size 20 is the schema default that the create test expects, and the serial is the value a
  // later update must keep.
  machine.Disks = NestedList<DiskModel>::Known(
      {DiskModel{String::Known("d1"), Int64::Known(20), String::Known("sn-d1")}});
  return machine;
}

// An update plan: the proposed value comes from testing::ProposedMachine, which merges config and
// prior the way the caller would.
PlanOutputs PlanUpdate(const MachineModel& config, const MachineModel& prior) {
  return PlanChange(
      MachineSchema().schema(),
      PlanInputs{Encode(config), Encode(prior), Encode(testing::ProposedMachine(config, prior))});
}

// value() assumes the planned value decodes into the machine model; a plan that fails to decode
// stops the test there.
MachineModel Decoded(const Value& planned) { return MachineSchema().Decode(planned).value(); }

TEST(PlannerTest, CreateAppliesDefaultsAndLeavesComputedUnknown) {
  const Value config = Encode(WebConfig());
  const Schema& schema = MachineSchema().schema();
  // On create there is nothing to merge, so the configuration itself serves as the proposed state.
  const PlanOutputs plan =
      PlanChange(schema, PlanInputs{config, Value::Null(schema.ImpliedType()), config});

  ASSERT_FALSE(plan.diagnostics.HasError()) << plan.diagnostics;
  const MachineModel planned = Decoded(plan.planned_state);
  EXPECT_TRUE(planned.Id.IsUnknown());  // UseStateForUnknown does nothing on create
  EXPECT_TRUE(planned.Label.IsUnknown());
  EXPECT_TRUE(planned.Status.IsUnknown());
  // Size and Enabled were not configured, yet they come out known because their schema defaults
  // apply during planning.
  EXPECT_EQ(planned.Size, Int64::Known(10));
  EXPECT_EQ(planned.Enabled, Bool::Known(true));
  EXPECT_TRUE(planned.Ratio.IsNull());  // optional, not computed: stays null
  EXPECT_TRUE(planned.Network.IsNull());
  ASSERT_EQ(planned.Disks.Elements().size(), 1u);
  EXPECT_EQ(planned.Disks.Elements()[0].SizeGb, Int64::Known(20));  // default inside the list
  EXPECT_TRUE(planned.Disks.Elements()[0].Serial.IsUnknown());
  EXPECT_TRUE(plan.requires_replace.empty());  // never on create, though name has RequiresReplace
}

TEST(PlannerTest, UnchangedConfigurationPlansThePriorStateExactly) {
  // Config and prior agree on every configured field, so nothing may turn unknown and the plan
  // must equal the prior state value for value.
  const PlanOutputs plan = PlanUpdate(WebConfig(), WebState());
  EXPECT_EQ(plan.planned_state, Encode(WebState()));
  EXPECT_FALSE(plan.planned_state.ContainsUnknown());
  EXPECT_TRUE(plan.requires_replace.empty());
}

TEST(PlannerTest, AnyChangeMarksComputedAttributesUnknownUnlessStateIsKept) {
  MachineModel config = WebConfig();
  // Adding one tag is the only change, and it is enough to mark the plan as a change.
  config.Tags = List<String>::Known({String::Known("a"), String::Known("b")});
  const PlanOutputs plan = PlanUpdate(config, WebState());

  const MachineModel planned = Decoded(plan.planned_state);
  EXPECT_EQ(planned.Id, String::Known("m-1"));  // UseStateForUnknown
  EXPECT_TRUE(planned.Status.IsUnknown());
  EXPECT_TRUE(planned.Label.IsUnknown());     // optional+computed, not configured
  EXPECT_EQ(planned.Size, Int64::Known(10));  // has a default: never unknown
  EXPECT_EQ(planned.Disks.Elements()[0].Serial, String::Known("sn-d1"));
  // label changed from known to unknown, but RequiresReplaceIfConfigured needs a configured value.
  EXPECT_TRUE(plan.requires_replace.empty());
}

// Each case edits a fresh WebConfig, plans it against WebState and compares the normalised
// replacement paths with want.
TEST(PlannerTest, ReplacementIsPlannedOnlyForChangedValues) {
  const struct {
    const char* name;
    std::function<void(MachineModel&)> change;
    std::vector<AttributePath> want;
  } cases[] = {
      {"in-place change", [](MachineModel& m) { m.Ratio = Float64::Known(0.5); }, {}},
      {"name changes",
       [](MachineModel& m) { m.Name = String::Known("db"); },
       {PlannerRoot("name")}},
      {"configured label changes",
       [](MachineModel& m) { m.Label = String::Known("new"); },
       {PlannerRoot("label")}},
      {"configured label unchanged",
       [](MachineModel& m) { m.Label = String::Known("label-web"); },
       {}},
      {"both, sorted",
       [](MachineModel& m) {
         // Both attributes that can force replacement change at once; the expected list puts label
         // before name, whatever order the planner reports them in.
         m.Name = String::Known("db");
         m.Label = String::Known("new");
       },
       {PlannerRoot("label"), PlannerRoot("name")}},
  };
  for (const auto& c : cases) {
    MachineModel config = WebConfig();
    c.change(config);
    const PlanOutputs plan = PlanUpdate(config, WebState());
    // Normalising first makes the comparison ignore order and duplicates in the raw plan output.
    EXPECT_EQ(NormaliseRequiresReplace(plan.requires_replace), c.want) << c.name;
  }
}

// Disks are matched to prior elements by position only, not by name, as the d9 case shows.
TEST(PlannerTest, NestedListElementsMatchPriorStateByIndex) {
  // A new second disk: its serial has no prior element, so UseStateForUnknown plans the
  // "prior" null, as the framework does, instead of leaving it unknown.
  MachineModel grown = WebConfig();
  // Two disks against one prior disk: index 0 has a prior element, index 1 has none.
  grown.Disks = NestedList<DiskModel>::Known({Disk("d1"), Disk("d2")});
  const MachineModel planned = Decoded(PlanUpdate(grown, WebState()).planned_state);
  ASSERT_EQ(planned.Disks.Elements().size(), 2u);
  EXPECT_EQ(planned.Disks.Elements()[0].Serial, String::Known("sn-d1"));
  EXPECT_EQ(planned.Disks.Elements()[1].Serial, String::Null());
  EXPECT_EQ(planned.Disks.Elements()[1].SizeGb, Int64::Known(20));

  // A different disk in first place inherits the first prior element's serial.
  MachineModel swapped = WebConfig();
  // d9 sits at index 0, so it is matched to prior d1 and takes its serial.
  swapped.Disks = NestedList<DiskModel>::Known({Disk("d9")});
  const MachineModel replanned = Decoded(PlanUpdate(swapped, WebState()).planned_state);
  EXPECT_EQ(replanned.Disks.Elements()[0].Serial, String::Known("sn-d1"));
}

TEST(PlannerTest, NullAndEmptyNestedListsStayDistinct) {
  const Schema& schema = MachineSchema().schema();
  // false plans a null list, true plans a known empty one; both have no elements, so only IsKnown
  // tells them apart.
  for (const bool empty : {false, true}) {
    MachineModel config = WebConfig();
    config.Disks = empty ? NestedList<DiskModel>::Known({}) : NestedList<DiskModel>::Null();
    const Value value = Encode(config);
    const MachineModel planned =
        Decoded(PlanChange(schema, PlanInputs{value, Value::Null(schema.ImpliedType()), value})
                    .planned_state);
    EXPECT_EQ(planned.Disks.IsKnown(), empty);
    EXPECT_TRUE(planned.Disks.Elements().empty());
  }
}

TEST(PlannerTest, DestroyPlansNull) {
  const Schema& schema = MachineSchema().schema();
  const Value null = Value::Null(schema.ImpliedType());
  // Destroy: config and proposed are null, while the prior state is the created machine.
  const PlanOutputs plan = PlanChange(schema, PlanInputs{null, Encode(WebState()), null});
  EXPECT_TRUE(plan.planned_state.IsNull());
  EXPECT_TRUE(plan.requires_replace.empty());
}

// Attributes the machine does not have: an optional+computed nested list, a set with a
// replacing attribute, a map, and the other UseState variants.
Schema EdgeSchema() {
  Schema schema;
  // Each attribute targets one planner path: token, kept and zone cover the UseState modifiers,
  // items an optional+computed nested list, rules a set holding a RequiresReplace attribute, and
  // labels a map whose entries carry a UseStateForUnknown attribute.
  schema.attributes = {
      Optional().Build("title", Type::String()),
      OptionalComputed().UseStateForUnknown().Build("token", Type::String()),
      Computed().UseStateForUnknown().Build("kept", Type::String()),
      Computed().UseNonNullStateForUnknown().Build("zone", Type::String()),
      OptionalComputed().BuildNested("items", {NestingMode::kList,
                                               {Optional().Build("name", Type::String()),
                                                Computed().Build("code", Type::String())}}),
      Optional().BuildNested(
          "rules",
          {NestingMode::kSet, {Required().RequiresReplace().Build("port", Type::Number())}}),
      Optional().BuildNested("labels",
                             {NestingMode::kMap,
                              {Optional().Build("value", Type::String()),
                               Computed().UseStateForUnknown().Build("stamp", Type::String())}}),
  };
  return schema;
}

Value Obj(Value::NamedValues attributes) { return Value::Object(std::move(attributes)); }

const Schema& Edge() {
  // A function-local static builds the schema once, so the reference Edge returns stays valid
  // across tests.
  static const Schema schema = EdgeSchema();
  return schema;
}

// Dereferences the lookup result directly; it is only called with names that EdgeSchema defines.
Type EdgeAttributeType(const char* name) { return *Edge().ImpliedType().AttributeType(name); }

Value Items(std::vector<Value> elements) {
  // The element type is taken from the schema so the value matches the attribute exactly; value()
  // assumes the elements fit it.
  return Value::List(EdgeAttributeType("items").ElementType(), std::move(elements)).value();
}
Value Rules(std::vector<Value> elements) {
  return Value::Set(EdgeAttributeType("rules").ElementType(), std::move(elements)).value();
}
Value Labels(Value::NamedValues entries) {
  return Value::Map(EdgeAttributeType("labels").ElementType(), std::move(entries)).value();
}

// An edge-schema object: `overrides` replace the all-null defaults.
Value EdgeValue(const Value::NamedValues& overrides) {
  // Starting from the all-null object gives every schema attribute an entry; insert_or_assign then
  // lets each override replace its null.
  Value::NamedValues attributes = Edge().NullAttributesObject().Entries();
  for (const auto& [name, value] : overrides) attributes.insert_or_assign(name, value);
  return Obj(std::move(attributes));
}

TEST(PlannerTest, UnconfiguredOptionalComputedNestedListBecomesOneUnknown) {
  // The prior state holds one item. The config leaves items out, but the proposed state carries
  // the prior list forward.
  const Value items = Items({Obj({{"name", Value::String("a")}, {"code", Value::String("c1")}})});
  const Value prior = EdgeValue({{"title", Value::String("old")}, {"items", items}});
  const Value config = EdgeValue({{"title", Value::String("new")}});
  const Value proposed = EdgeValue({{"title", Value::String("new")}, {"items", items}});
  // Title changes from old to new, so this is a real update. An unconfigured optional+computed
  // nested list must then plan as one unknown value rather than keep the prior list.
  const PlanOutputs plan = PlanChange(Edge(), PlanInputs{config, prior, proposed});
  EXPECT_TRUE(plan.planned_state.Attribute("items").IsUnknown()) << plan.planned_state;
}

TEST(PlannerTest, UseStateVariantsFollowPriorAndConfigValues) {
  const Value unknown = Value::Unknown(Type::String());
  const Value null = Value::Null(Type::String());
  const struct {
    const char* name;
    Value prior_kept, prior_zone, config_token, prior_token;
    Value want_kept, want_zone, want_token;
  } cases[] = {
      {"known prior values are kept", Value::String("k"), Value::String("z"), null,
       Value::String("t"), Value::String("k"), Value::String("z"), Value::String("t")},
      {"null prior: UseState plans null, UseNonNullState stays unknown", null, null, null, null,
       null, unknown, null},
      {"unknown configuration stays unknown", Value::String("k"), Value::String("z"), unknown,
       Value::String("t"), Value::String("k"), Value::String("z"), unknown},
  };
  for (const auto& c : cases) {
    const Value prior = EdgeValue({{"title", Value::String("old")},
                                   {"kept", c.prior_kept},
                                   {"zone", c.prior_zone},
                                   {"token", c.prior_token}});
    const Value config = EdgeValue({{"title", Value::String("new")}, {"token", c.config_token}});
    // For the optional+computed token, the proposed value follows the config unless the config is
    // null, in which case the prior value carries over.
    const Value token = c.config_token.IsNull() ? c.prior_token : c.config_token;
    const Value proposed = EdgeValue({{"title", Value::String("new")},
                                      {"kept", c.prior_kept},
                                      {"zone", c.prior_zone},
                                      {"token", token}});
    // Case two checks null priors: kept plans null, because UseStateForUnknown copies even a null
    // prior, while zone stays unknown under UseNonNullStateForUnknown.
    const Value planned = PlanChange(Edge(), PlanInputs{config, prior, proposed}).planned_state;
    EXPECT_EQ(planned.Attribute("kept"), c.want_kept) << c.name;
    EXPECT_EQ(planned.Attribute("zone"), c.want_zone) << c.name;
    EXPECT_EQ(planned.Attribute("token"), c.want_token) << c.name;
  }
}

TEST(PlannerTest, ReplacementInsideASetNamesTheWholeSet) {
  // Port is the set's only attribute and forces replacement, so changing 80 to 81 swaps one set
  // element for another.
  const auto rule = [](std::int64_t port) { return Obj({{"port", Value::Int64(port)}}); };
  const Value prior = EdgeValue({{"rules", Rules({rule(80)})}});
  const Value config = EdgeValue({{"rules", Rules({rule(81)})}});
  // The config doubles as the proposed state here, since the schema has no computed attribute
  // inside rules.
  const PlanOutputs plan = PlanChange(Edge(), PlanInputs{config, prior, config});
  // The expected path stops at the set attribute, naming neither the element nor its port.
  EXPECT_EQ(plan.requires_replace, std::vector<AttributePath>{PlannerRoot("rules")});
}

TEST(PlannerTest, MapEntriesMatchPriorStateByKey) {
  const auto label = [](const char* value, Value stamp) {
    return Obj({{"value", Value::String(value)}, {"stamp", std::move(stamp)}});
  };
  const Value null = Value::Null(Type::String());
  const Value prior = EdgeValue({{"title", Value::String("old")},
                                 {"labels", Labels({{"a", label("1", Value::String("s-a"))}})}});
  // The config adds key b and leaves every stamp null; the proposed state carries a's prior stamp
  // through.
  const Value config =
      EdgeValue({{"title", Value::String("new")},
                 {"labels", Labels({{"a", label("1", null)}, {"b", label("2", null)}})}});
  const Value proposed = EdgeValue(
      {{"title", Value::String("new")},
       {"labels", Labels({{"a", label("1", Value::String("s-a"))}, {"b", label("2", null)}})}});
  const Value planned = PlanChange(Edge(), PlanInputs{config, prior, proposed}).planned_state;
  const Value& labels = planned.Attribute("labels");
  // Key a existed in the prior map, so its stamp is taken from the prior entry with the same key.
  EXPECT_EQ(labels.Attribute("a").Attribute("stamp"), Value::String("s-a"));
  EXPECT_EQ(labels.Attribute("b").Attribute("stamp"), null);  // no prior entry "b"
}

TEST(PlannerTest, NormaliseRequiresReplaceSortsByTextAndDropsDuplicates) {
  const AttributePath b = PlannerRoot("b");
  const AttributePath a = PlannerRoot("a");
  const AttributePath a1 = PlannerRoot("a").Index(1);
  const AttributePath a_key = PlannerRoot("a").Key("1");
  // Six inputs give four outputs: the repeated a and b appear once. The expected order a, a_key,
  // a1, b is the order of their text forms, not the order in which they were given.
  EXPECT_EQ(NormaliseRequiresReplace({b, a1, a, a_key, a, b}),
            (std::vector<AttributePath>{a, a_key, a1, b}));
}

}  // namespace
}  // namespace vantrel::tf

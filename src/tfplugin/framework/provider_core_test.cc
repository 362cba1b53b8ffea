/*
 * Unit tests for ProviderCore's RPC handlers, run through the CoreTest fixture with its fake cloud
 * and its test_machine, test_note and test_lookup types. Tests configure the provider where
 * needed, then check wire-level responses: decoded states, diagnostic summaries and details,
 * private data and requires_replace paths. Table-driven tests wrap each RPC in a lambda that
 * returns its diagnostics, so one loop checks every handler the same way. Names such as "fail",
 * "no-state", "vanish", "hooked", "keep-me", "cling" and "wait-for-stop" steer the fake resources
 * into the outcomes each test expects.
 */
#include "tfplugin/framework/provider_core.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "tfplugin/values/msgpack_codec.h"
#include "tfplugin/framework/provider_core_test_support.h"

namespace vantrel::tf::testing {
namespace {

// Builds a one-step attribute path, the form that requires_replace and diagnostic paths are
// compared with.
AttributePath ProviderCoreRoot(std::string name) {
  return AttributePath().Attribute(std::move(name));
}

// Keeps the summaries in order, so a whole diagnostic list can be checked with one EXPECT_EQ.
std::vector<std::string> Summaries(const Diagnostics& diagnostics) {
  std::vector<std::string> summaries;
  for (const Diagnostic& diagnostic : diagnostics) summaries.push_back(diagnostic.summary);
  return summaries;
}

// Pins the exact set of types, the machine schema version and which capabilities are advertised or
// withheld.
TEST_F(CoreTest, SchemaListsEveryTypeWithTheSafeCapabilities) {
  const GetProviderSchemaResponse schema = core_.GetProviderSchema();
  EXPECT_TRUE(schema.diagnostics.empty()) << schema.diagnostics;
  EXPECT_NE(schema.provider.FindAttribute("endpoint"), nullptr);
  ASSERT_EQ(schema.resource_schemas.size(), 2u);
  EXPECT_EQ(schema.resource_schemas.at("test_machine").version, 1);
  EXPECT_TRUE(schema.resource_schemas.contains("test_note"));
  ASSERT_EQ(schema.data_source_schemas.size(), 1u);
  EXPECT_TRUE(schema.data_source_schemas.contains("test_lookup"));
  EXPECT_TRUE(schema.server_capabilities.plan_destroy);
  EXPECT_TRUE(schema.server_capabilities.get_provider_schema_optional);
  EXPECT_FALSE(schema.server_capabilities.move_resource_state);
}

// Each handler must return exactly one diagnostic even though it is given empty values, which
// shows the type lookup returns before any decoding.
TEST_F(CoreTest, UnknownTypeNamesAreErrorsInEveryHandler) {
  const std::string resource_detail =
      "No resource type named \"test_nope\" was found in the provider.";
  const std::string data_detail =
      "No data source type named \"test_nope\" was found in the provider.";
  const struct {
    const char* rpc;
    std::function<Diagnostics()> call;
    std::string summary;
    std::string detail;
  } cases[] = {
      {"ValidateResourceConfig",
       [&] {
         return core_.ValidateResourceConfig({"test_nope", {}}).diagnostics;
       },
       "Resource Type Not Found", resource_detail},
      {"PlanResourceChange",
       [&] {
         return core_.PlanResourceChange({"test_nope", {}, {}, {}, ""}).diagnostics;
       },
       "Resource Type Not Found", resource_detail},
      {"ApplyResourceChange",
       [&] {
         return core_.ApplyResourceChange({"test_nope", {}, {}, {}, ""}).diagnostics;
       },
       "Resource Type Not Found", resource_detail},
      {"ReadResource",
       [&] {
         return core_.ReadResource({"test_nope", {}, ""}).diagnostics;
       },
       "Resource Type Not Found", resource_detail},
      {"ImportResourceState",
       [&] {
         return core_.ImportResourceState({"test_nope", "x"}).diagnostics;
       },
       "Resource Type Not Found", resource_detail},
      {"UpgradeResourceState",
       [&] {
         return core_.UpgradeResourceState({"test_nope", 0, {}}).diagnostics;
       },
       "Resource Type Not Found", resource_detail},
      {"ValidateDataResourceConfig",
       [&] {
         return core_.ValidateDataResourceConfig({"test_nope", {}}).diagnostics;
       },
       "Data Source Type Not Found", data_detail},
      {"ReadDataSource",
       [&] {
         return core_.ReadDataSource({"test_nope", {}}).diagnostics;
       },
       "Data Source Type Not Found", data_detail},
  };
  // Each assertion is tagged with the RPC name, so a failing handler is named in the output.
  for (const auto& c : cases) {
    const Diagnostics diagnostics = c.call();
    ASSERT_EQ(diagnostics.size(), 1u) << c.rpc;
    EXPECT_EQ(diagnostics[0].summary, c.summary) << c.rpc;
    EXPECT_EQ(diagnostics[0].detail, c.detail) << c.rpc;
  }
}

TEST_F(CoreTest, CreateReadAndAnUnchangedPlan) {
  ASSERT_TRUE(Configure().empty());
  const auto plan = Plan(WebConfig(), std::nullopt);
  ASSERT_TRUE(plan.diagnostics.empty()) << plan.diagnostics;
  EXPECT_TRUE(plan.requires_replace.empty());
  const MachineModel planned = UnwireMachine(plan.planned_state);
  // The cloud assigns Id on apply, so a create plan leaves it unknown.
  EXPECT_TRUE(planned.Id.IsUnknown());
  EXPECT_EQ(planned.Size, Int64::Known(10));

  const MachineModel created = Apply(WebConfig(), std::nullopt);
  // This is the fixture's first machine, so it gets id m-1, with the disk serial and status the
  // fake cloud sets.
  EXPECT_EQ(created.Id, String::Known("m-1"));
  EXPECT_EQ(created.Status, String::Known("running"));
  EXPECT_EQ(created.Disks.Elements()[0].Serial, String::Known("sn-d1"));
  EXPECT_EQ(cloud_->Count(), 1u);

  // Read must pass the private data through untouched and return the created state unchanged.
  const auto read = core_.ReadResource({"test_machine", Wire(created), "opaque"});
  ASSERT_TRUE(read.diagnostics.empty()) << read.diagnostics;
  EXPECT_EQ(read.private_state, "opaque");
  EXPECT_EQ(Unwire(read.new_state, MachineType()), MachineSchema().Encode(created));

  // Planning the same config against the created state must reproduce that state exactly, with no
  // replacements and the prior private data kept.
  const auto again = Plan(WebConfig(), created, "kept");
  EXPECT_EQ(Unwire(again.planned_state, MachineType()), MachineSchema().Encode(created));
  EXPECT_TRUE(again.requires_replace.empty());
  EXPECT_EQ(again.planned_private, "kept");
}

TEST_F(CoreTest, UpdatesInPlaceOrPlansReplacement) {
  ASSERT_TRUE(Configure().empty());
  const MachineModel created = Apply(WebConfig(), std::nullopt);

  MachineModel tagged = WebConfig();
  tagged.Tags = List<String>::Known({String::Known("prod")});
  // Changing only tags plans an in-place update: the id is kept and Status is unknown until apply.
  const auto plan = Plan(tagged, created);
  EXPECT_TRUE(plan.requires_replace.empty());
  const MachineModel planned = UnwireMachine(plan.planned_state);
  EXPECT_EQ(planned.Id, created.Id);
  EXPECT_TRUE(planned.Status.IsUnknown());
  const MachineModel updated = Apply(tagged, created);
  EXPECT_EQ(updated.Id, created.Id);
  EXPECT_EQ(updated.Status, String::Known("updated"));
  EXPECT_EQ(updated.Tags, tagged.Tags);

  MachineModel renamed = tagged;
  renamed.Name = String::Known("db");
  // Changing the name forces replacement on that one path.
  EXPECT_EQ(Plan(renamed, updated).requires_replace,
            std::vector<AttributePath>{ProviderCoreRoot("name")});
}

TEST_F(CoreTest, NullAndEmptyListsSurviveApplyAndRead) {
  ASSERT_TRUE(Configure().empty());
  // Null and empty disk lists must stay distinct through apply and read. Both have no elements,
  // but only the empty list comes back known.
  for (const bool empty : {false, true}) {
    MachineModel config = WebConfig();
    config.Disks = empty ? NestedList<DiskModel>::Known({}) : NestedList<DiskModel>::Null();
    const MachineModel created = Apply(config, std::nullopt);
    const auto read = core_.ReadResource({"test_machine", Wire(created), ""});
    const MachineModel refreshed = UnwireMachine(read.new_state);
    EXPECT_EQ(refreshed.Disks.IsKnown(), empty);
    EXPECT_TRUE(refreshed.Disks.Elements().empty());
  }
}

TEST_F(CoreTest, DestroyPlansNullAndApplyDeletes) {
  ASSERT_TRUE(Configure().empty());
  const MachineModel created = Apply(WebConfig(), std::nullopt);
  // A destroy is planned by passing null as both config and proposed state.
  const auto plan =
      core_.PlanResourceChange({"test_machine", Wire(created), NullMachine(), NullMachine(), "p"});
  ASSERT_TRUE(plan.diagnostics.empty()) << plan.diagnostics;
  EXPECT_TRUE(Unwire(plan.planned_state, MachineType()).IsNull());

  const auto applied = core_.ApplyResourceChange(
      {"test_machine", Wire(created), plan.planned_state, NullMachine(), plan.planned_private});
  ASSERT_TRUE(applied.diagnostics.empty()) << applied.diagnostics;
  EXPECT_EQ(applied.new_state.msgpack, "\xc0");
  // A successful Delete removes the machine from the fake cloud.
  EXPECT_EQ(cloud_->Count(), 0u);
}

TEST_F(CoreTest, ModifyPlanHookRunsLastAndOnDestroy) {
  ASSERT_TRUE(Configure().empty());
  MachineModel hooked = WebConfig();
  hooked.Name = String::Known("hooked");
  const MachineModel created = Apply(hooked, std::nullopt);
  // The hooked name gets a Status written by the hook, which survives because the hook runs after
  // the schema-driven plan.
  EXPECT_EQ(UnwireMachine(Plan(hooked, std::nullopt).planned_state).Status,
            String::Known("planned-by-hook"));

  MachineModel renamed = hooked;
  renamed.Name = String::Known("hooked-2");
  // The name's modifier and the hook both ask for "name"; the hook adds "tags" twice.
  EXPECT_EQ(Plan(renamed, created).requires_replace,
            (std::vector<AttributePath>{ProviderCoreRoot("name"), ProviderCoreRoot("tags")}));

  const struct {
    const char* name;
    std::vector<std::string> summaries;
  } destroys[] = {
      {"keep-me", {"Machine Kept"}},
      {"cling", {"Unexpected Planned Resource State on Destroy"}},
  };
  // On destroy the hook still runs: keep-me yields the hook's own diagnostic, and cling makes it
  // return a non-null plan, which the core rejects.
  for (const auto& d : destroys) {
    MachineModel prior = created;
    prior.Name = String::Known(d.name);
    const auto plan =
        core_.PlanResourceChange({"test_machine", Wire(prior), NullMachine(), NullMachine(), ""});
    EXPECT_EQ(Summaries(plan.diagnostics), d.summaries) << d.name;
  }
}

TEST_F(CoreTest, ApplyReportsFailuresAndMissingStates) {
  ASSERT_TRUE(Configure().empty());
  const MachineModel created = Apply(WebConfig(), std::nullopt);
  // Plans and applies a fresh create for the given name in one step.
  const auto create = [&](const char* name) {
    MachineModel config = WebConfig();
    config.Name = String::Known(name);
    return core_.ApplyResourceChange({"test_machine", NullMachine(),
                                      Plan(config, std::nullopt).planned_state, Wire(config), ""});
  };

  // A failing Create reports only its own error and leaves state null, with no extra missing-state
  // error.
  const auto failed = create("fail");
  EXPECT_EQ(Summaries(failed.diagnostics), std::vector<std::string>{"Failed to create machine"});
  EXPECT_TRUE(Unwire(failed.new_state, MachineType()).IsNull());

  // no-state makes Create succeed with null state, so the core adds its own error. Because
  // test_machine supports import, the detail ends with the import hint.
  const auto stateless = create("no-state");
  ASSERT_EQ(Summaries(stateless.diagnostics),
            std::vector<std::string>{"Missing Resource State After Create"});
  EXPECT_TRUE(stateless.diagnostics[0].detail.ends_with(
      "Import the resource if the resource was actually created and Terraform should be "
      "tracking it."));

  // vanish makes Update return null state without an error.
  MachineModel vanish = WebConfig();
  vanish.Name = String::Known("vanish");
  const auto updated = core_.ApplyResourceChange(
      {"test_machine", Wire(created), Plan(vanish, created).planned_state, Wire(vanish), ""});
  EXPECT_EQ(Summaries(updated.diagnostics),
            std::vector<std::string>{"Missing Resource State After Update"});
}

TEST_F(CoreTest, ReadOfAVanishedObjectReturnsNull) {
  ASSERT_TRUE(Configure().empty());
  const MachineModel created = Apply(WebConfig(), std::nullopt);
  // Removing the machine from the cloud directly makes Read return null state with no diagnostics.
  ASSERT_TRUE(cloud_->Remove(created.Id.ValueString()));
  const auto read = core_.ReadResource({"test_machine", Wire(created), "p"});
  EXPECT_TRUE(read.diagnostics.empty()) << read.diagnostics;
  EXPECT_EQ(read.new_state.msgpack, "\xc0");
}

TEST_F(CoreTest, ImportGivesAStubThatReadFills) {
  ASSERT_TRUE(Configure().empty());
  const MachineModel created = Apply(WebConfig(), std::nullopt);

  // Import yields a stub holding only the id. Other attributes, such as Name, stay null until Read
  // fills them from the cloud.
  const auto imported = core_.ImportResourceState({"test_machine", "m-1"});
  ASSERT_TRUE(imported.diagnostics.empty()) << imported.diagnostics;
  ASSERT_EQ(imported.imported_resources.size(), 1u);
  EXPECT_EQ(imported.imported_resources[0].type_name, "test_machine");
  const MachineModel stub = UnwireMachine(imported.imported_resources[0].state);
  EXPECT_EQ(stub.Id, String::Known("m-1"));
  EXPECT_TRUE(stub.Name.IsNull());

  const auto read = core_.ReadResource({"test_machine", imported.imported_resources[0].state,
                                        imported.imported_resources[0].private_state});
  EXPECT_EQ(Unwire(read.new_state, MachineType()), MachineSchema().Encode(created));

  // Import does not check that the id exists: m-404 still yields a stub, and only the following
  // Read returns null.
  const auto missing = core_.ImportResourceState({"test_machine", "m-404"});
  ASSERT_EQ(missing.imported_resources.size(), 1u);
  const auto gone = core_.ReadResource({"test_machine", missing.imported_resources[0].state, ""});
  EXPECT_TRUE(Unwire(gone.new_state, MachineType()).IsNull());

  // test_note has no ImportState, so the core refuses before anything is called.
  const auto unsupported = core_.ImportResourceState({"test_note", "n"});
  EXPECT_TRUE(unsupported.imported_resources.empty());
  EXPECT_EQ(Summaries(unsupported.diagnostics),
            std::vector<std::string>{"Resource Import Not Implemented"});
}

TEST_F(CoreTest, ProviderDataReachesResourcesAndDataSources) {
  // Before ConfigureProvider, resources get empty data and must not complain about it.
  EXPECT_TRUE(
      core_.ValidateResourceConfig({"test_machine", Wire(WebConfig())}).diagnostics.empty());
  // Unlike validation, Read needs the provider data and reports it missing.
  EXPECT_EQ(Summaries(core_.ReadResource({"test_machine", Wire(WebConfig()), ""}).diagnostics),
            std::vector<std::string>{"Unconfigured Provider"});

  // The "fail" config makes ConfigureProvider report a connection error.
  EXPECT_EQ(Summaries(Configure("fail")), std::vector<std::string>{"Failed to connect"});

  // wrong-type configures without error but hands out data of an unexpected type. Each resource
  // and data source then rejects it with its own diagnostic.
  ASSERT_TRUE(Configure("wrong-type").empty());
  const auto plan = Plan(WebConfig(), std::nullopt);
  ASSERT_EQ(plan.diagnostics.size(), 1u);
  EXPECT_EQ(plan.diagnostics[0].summary, "Unexpected Resource Configure Type");
  EXPECT_EQ(plan.diagnostics[0].detail, "Expected *fake.CloudData, got: int");
  // A hand-built lookup config in which every attribute except name is null.
  const Value lookup = Value::Object({{"name", Value::String("web")},
                                      {"id", Value::Null(Type::String())},
                                      {"extremes", Value::Null(Type::List(Type::Number()))},
                                      {"machine_count", Value::Null(Type::Number())}});
  EXPECT_EQ(Summaries(core_.ReadDataSource({"test_lookup", Wire(lookup)}).diagnostics),
            std::vector<std::string>{"Unexpected Data Source Configure Type"});

  // Configuring again with defaults replaces the bad provider data.
  ASSERT_TRUE(Configure().empty());
  EXPECT_FALSE(Plan(WebConfig(), std::nullopt).diagnostics.HasError());
}

TEST_F(CoreTest, DataSourceReadKeepsInt64ExtremesThroughMsgpack) {
  ASSERT_TRUE(Configure().empty());
  const Type type = core_.GetProviderSchema().data_source_schemas.at("test_lookup").ImpliedType();
  // Builds the config from the schema's implied type with every attribute but name null, so it
  // keeps up with schema changes.
  const auto config = [&](const char* name) {
    Value::NamedValues attributes;
    for (const auto& [attribute, attribute_type] : type.Attributes()) {
      attributes.emplace(attribute, Value::Null(attribute_type));
    }
    attributes.insert_or_assign("name", Value::String(name));
    return Wire(Value::Object(std::move(attributes)));
  };
  const auto read = core_.ReadDataSource({"test_lookup", config("web")});
  ASSERT_TRUE(read.diagnostics.empty()) << read.diagnostics;
  const Value state = Unwire(read.state, type);
  EXPECT_EQ(state.Attribute("id"), Value::String("lookup-web"));
  // The extremes must come back exactly as INT64_MAX and INT64_MIN, which a conversion through
  // double would not preserve.
  EXPECT_EQ(state.Attribute("extremes").Elements(),
            (std::vector<Value>{Value::Int64(std::numeric_limits<std::int64_t>::max()),
                                Value::Int64(std::numeric_limits<std::int64_t>::min())}));
  // Checks the raw encoding as well, not just the decoded value.
  EXPECT_NE(read.state.msgpack.find("\xcf\x7f\xff\xff\xff\xff\xff\xff\xff"), std::string::npos);

  const auto missing = core_.ReadDataSource({"test_lookup", config("missing")});
  // An unknown name gives the data source's own not-found error.
  EXPECT_EQ(Summaries(missing.diagnostics), std::vector<std::string>{"Machine not found"});
}

// Needs no Configure. Both problems are reported in one pass, in this order, each with the path of
// its attribute; the disk's null name shows that nested required attributes are checked by list
// index.
TEST_F(CoreTest, ValidationRejectsReadOnlyAndMissingNestedAttributes) {
  MachineModel config = WebConfig();
  config.Id = String::Known("set-by-user");
  config.Disks = NestedList<DiskModel>::Known({DiskModel{String::Null(), {}, {}}});
  const auto response = core_.ValidateResourceConfig({"test_machine", Wire(config)});
  ASSERT_EQ(response.diagnostics.size(), 2u) << response.diagnostics;
  EXPECT_EQ(response.diagnostics[0].summary, "Invalid Configuration for Read-Only Attribute");
  EXPECT_EQ(response.diagnostics[0].path, ProviderCoreRoot("id"));
  EXPECT_EQ(response.diagnostics[1].summary, "Missing Configuration for Required Attribute");
  EXPECT_EQ(response.diagnostics[1].path, ProviderCoreRoot("disks").Index(0).Attribute("name"));
}

TEST_F(CoreTest, BadIncomingValuesAreDiagnosticsNotCrashes) {
  ASSERT_TRUE(Configure().empty());
  // extra adds an attribute the schema lacks and wrong puts a string where size expects a number,
  // so both must fail decoding.
  Value::NamedValues extra = MachineSchema().Encode(WebConfig()).Entries();
  extra.emplace("colour", Value::String("red"));
  Value::NamedValues wrong = MachineSchema().Encode(WebConfig()).Entries();
  wrong.insert_or_assign("size", Value::String("ten"));
  const DynamicValue garbage{"\xc1\xff", ""};
  // Keeping only the first nine bytes of a valid encoding leaves the object cut off partway.
  const DynamicValue truncated{EncodeMsgpack(MachineSchema().Encode(WebConfig())).substr(0, 9), ""};
  // Only the JSON form is set, and that JSON is incomplete.
  const DynamicValue bad_json{"", "{\"name\": "};
  const DynamicValue good = Wire(WebConfig());
  const struct {
    const char* name;
    std::function<Diagnostics()> call;
    std::string summary;
  } cases[] = {
      {"garbage config",
       [&] {
         return core_.ValidateResourceConfig({"test_machine", garbage}).diagnostics;
       },
       "Unable to Convert Configuration"},
      {"extra attribute",
       [&] {
         return core_.ValidateResourceConfig({"test_machine", Wire(Value::Object(extra))})
             .diagnostics;
       },
       "Unable to Convert Configuration"},
      {"string for a number",
       [&] {
         return core_.ValidateResourceConfig({"test_machine", Wire(Value::Object(wrong))})
             .diagnostics;
       },
       "Unable to Convert Configuration"},
      {"truncated prior state",
       [&] {
         return core_.PlanResourceChange({"test_machine", truncated, good, good, ""}).diagnostics;
       },
       "Unable to Convert State"},
      {"bad JSON plan",
       [&] {
         return core_.ApplyResourceChange({"test_machine", NullMachine(), bad_json, good, ""})
             .diagnostics;
       },
       "Unable to Convert Plan"},
      {"provider config of the wrong shape",
       [&] {
         // good is a machine config, which does not fit the provider schema.
         return core_.ConfigureProvider({"1.15.9", good}).diagnostics;
       },
       "Unable to Convert Configuration"},
      {"data source config",
       [&] {
         return core_.ReadDataSource({"test_lookup", garbage}).diagnostics;
       },
       "Unable to Convert Configuration"},
  };
  // Whatever the RPC, the first summary names the role of the bad value, and its detail carries
  // the unmarshal prefix.
  for (const auto& c : cases) {
    const Diagnostics diagnostics = c.call();
    ASSERT_FALSE(diagnostics.empty()) << c.name;
    EXPECT_EQ(diagnostics[0].summary, c.summary) << c.name << "\n" << diagnostics;
    EXPECT_NE(diagnostics[0].detail.find("Unable to unmarshal DynamicValue: "), std::string::npos)
        << c.name;
  }
}

TEST_F(CoreTest, StopProviderReachesRunningOperations) {
  ASSERT_TRUE(Configure().empty());
  MachineModel config = WebConfig();
  config.Name = String::Known("wait-for-stop");
  const auto plan = Plan(config, std::nullopt);
  // StopProvider is called before the apply starts. The wait-for-stop Create that follows still
  // sees the stop and reports that it was interrupted.
  EXPECT_TRUE(core_.StopProvider().error.empty());
  const auto applied = core_.ApplyResourceChange(
      {"test_machine", NullMachine(), plan.planned_state, Wire(config), ""});
  EXPECT_EQ(Summaries(applied.diagnostics), std::vector<std::string>{"Create interrupted"});
}

}  // namespace
}  // namespace vantrel::tf::testing

// The framework's test provider served as a plugin binary and driven through gRPC as
// Terraform drives it, with Terraform core's checks applied to every answer: the whole life
// of a resource instance, and each framework feature as Terraform sees it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "tfclient/terraform_driver.h"

namespace vantrel::tfclient {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kTestSource = "registry.terraform.io/vantrel/test";

// Root attributes of an object that are or contain unknown values.
std::vector<std::string> UnknownAttributes(const tf::Value& object) {
  std::vector<std::string> names;
  for (const auto& [name, value] : object.Entries()) {
    if (value.ContainsUnknown()) names.push_back(name);
  }
  return names;
}

// A test_machine instance Terraform holds no object for yet.
InstanceState NoMachine(std::string name = "test") {
  InstanceState state;
  state.type_name = "test_machine";
  state.name = std::move(name);
  return state;
}

// A test_machine object as a provider at `version` stored it.
InstanceState StoredMachine(std::int64_t version, std::string json) {
  InstanceState state = NoMachine();
  state.schema_version = version;
  state.raw_json = std::move(json);
  return state;
}

class FrameworkEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto started = TerraformDriver::Start(FRAMEWORK_SERVER, {}, kTestSource);
    ASSERT_TRUE(started) << started.error().message();
    driver_ = std::move(*started);
    const auto configured =
        driver_->Configure(TerraformDriver::NullConfig(driver_->ProviderSchema()));
    ASSERT_TRUE(configured.Ok()) << configured.Describe();
  }
  void TearDown() override {
    if (!driver_) return;
    // A clean exit also tells a sanitizer build's plugin had nothing to report.
    const auto status = driver_->Plugin().Shutdown();
    ASSERT_TRUE(status.has_value()) << status.error().message();
    EXPECT_EQ(*status, 0) << driver_->Plugin().Stderr();
  }

  [[nodiscard]] const ClientSchema& Machine() const {
    return driver_->ResourceSchemas().at("test_machine");
  }

  // A test_machine configuration: the given attributes, every other one left out (null).
  [[nodiscard]] tf::Value MachineConfig(const std::map<std::string, tf::Value>& set) const {
    auto attributes = TerraformDriver::NullConfig(Machine()).Entries();
    for (const auto& [name, value] : set) attributes.insert_or_assign(name, value);
    return tf::Value::Object(std::move(attributes));
  }

  // A configured `disks` list of disks with only their names set.
  [[nodiscard]] tf::Value Disks(const std::vector<std::string>& names) const {
    const tf::Type element = Machine().Find("disks")->ImpliedType().ElementType();
    std::vector<tf::Value> disks;
    for (const std::string& name : names) {
      disks.push_back(tf::Value::Object({{"name", tf::Value::String(name)},
                                         {"size_gb", tf::Value::Null(tf::Type::Number())},
                                         {"serial", tf::Value::Null(tf::Type::String())}}));
    }
    return *tf::Value::List(element, std::move(disks));
  }

  [[nodiscard]] static tf::Value Tags(const std::vector<std::string>& tags) {
    std::vector<tf::Value> values;
    for (const std::string& tag : tags) values.push_back(tf::Value::String(tag));
    return *tf::Value::List(tf::Type::String(), std::move(values));
  }

  // A plan that Terraform accepts, of the expected action.
  PlanResult MustPlan(const InstanceState& state, const tf::Value& config, Action want) {
    PlanResult plan = driver_->Plan(state, config);
    EXPECT_TRUE(plan.Ok()) << plan.Describe();
    EXPECT_EQ(ActionName(plan.action), ActionName(want));
    return plan;
  }

  // Applies `plan`; the stored object must be wholly known afterwards.
  void MustApply(InstanceState& state, const PlanResult& plan) {
    const StepResult applied = driver_->Apply(state, plan);
    EXPECT_TRUE(applied.Ok()) << applied.Describe();
    EXPECT_TRUE(state.value.IsWhollyKnown()) << state.value;
  }

  // A machine created from `config`.
  InstanceState Create(const tf::Value& config, std::string name = "test") {
    InstanceState state = NoMachine(std::move(name));
    MustApply(state, MustPlan(state, config, Action::kCreate));
    return state;
  }

  // The plan from `state` to the same configuration must change nothing.
  void ExpectNoChange(const InstanceState& state, const tf::Value& config) {
    const PlanResult again = MustPlan(state, config, Action::kNoOp);
    EXPECT_EQ(again.value, state.value);
    EXPECT_THAT(UnknownAttributes(again.value), IsEmpty());
  }

  std::unique_ptr<TerraformDriver> driver_;
};

TEST_F(FrameworkEndToEndTest, CreatePlanAgainUpdateReplaceDestroy) {
  const tf::Value created_config = MachineConfig({{"name", tf::Value::String("web")}});
  InstanceState machine = NoMachine();

  // Create: defaults filled, computed attributes known after apply.
  const PlanResult create = MustPlan(machine, created_config, Action::kCreate);
  EXPECT_EQ(create.value.Attribute("size"), tf::Value::Int64(10));
  EXPECT_EQ(create.value.Attribute("enabled"), tf::Value::Bool(true));
  EXPECT_THAT(UnknownAttributes(create.value), ElementsAre("id", "label", "status"));
  EXPECT_TRUE(create.value.Attribute("tags").IsNull());
  MustApply(machine, create);
  const tf::Value id = machine.value.Attribute("id");
  EXPECT_TRUE(id.IsKnown() && id.AsString().starts_with("m-")) << id;
  EXPECT_EQ(machine.value.Attribute("status"), tf::Value::String("running"));
  EXPECT_EQ(machine.value.Attribute("label"), tf::Value::String("label-web"));
  EXPECT_EQ(machine.schema_version, 1);

  ExpectNoChange(machine, created_config);

  // Update: only computed attributes without UseStateForUnknown become unknown again.
  const tf::Value updated_config = MachineConfig(
      {{"name", tf::Value::String("web")}, {"size", tf::Value::Int64(20)}, {"tags", Tags({"a"})}});
  const PlanResult update = MustPlan(machine, updated_config, Action::kUpdate);
  EXPECT_THAT(UnknownAttributes(update.value), ElementsAre("label", "status"));
  EXPECT_EQ(update.value.Attribute("id"), id);
  EXPECT_THAT(update.replace_paths, IsEmpty());
  MustApply(machine, update);
  EXPECT_EQ(machine.value.Attribute("id"), id);
  EXPECT_EQ(machine.value.Attribute("size"), tf::Value::Int64(20));
  EXPECT_EQ(machine.value.Attribute("status"), tf::Value::String("updated"));
  ExpectNoChange(machine, updated_config);

  // A new name requires replacement: a new object with a new id.
  const tf::Value renamed_config = MachineConfig(
      {{"name", tf::Value::String("db")}, {"size", tf::Value::Int64(20)}, {"tags", Tags({"a"})}});
  const PlanResult replace = MustPlan(machine, renamed_config, Action::kDeleteThenCreate);
  EXPECT_THAT(replace.replace_paths, ElementsAre(tf::AttributePath().Attribute("name")));
  EXPECT_TRUE(replace.value.Attribute("id").IsUnknown());
  MustApply(machine, replace);
  EXPECT_NE(machine.value.Attribute("id"), id);
  EXPECT_EQ(machine.value.Attribute("status"), tf::Value::String("running"));
  EXPECT_EQ(machine.value.Attribute("label"), tf::Value::String("label-db"));
  ExpectNoChange(machine, renamed_config);
  // The replaced object is gone from the cloud.
  const ImportResult old = driver_->Import("test_machine", id.AsString());
  ASSERT_EQ(old.refused.size(), 1u) << old.Describe();
  EXPECT_EQ(old.refused.front().summary, "Cannot import non-existent remote object");

  const StepResult destroyed = driver_->Destroy(machine);
  EXPECT_TRUE(destroyed.Ok()) << destroyed.Describe();
  EXPECT_TRUE(destroyed.value.IsNull());
  EXPECT_FALSE(machine.Exists());
}

TEST_F(FrameworkEndToEndTest, LabelReplacesOnlyWhenConfigured) {
  const struct {
    std::string name;
    tf::Value label;
    Action want;
  } cases[] = {
      {"configured label changed", tf::Value::String("custom"), Action::kDeleteThenCreate},
      {"label left to the provider", tf::Value::Null(tf::Type::String()), Action::kNoOp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstanceState machine = Create(MachineConfig({{"name", tf::Value::String("lab")}}));
    const PlanResult plan = MustPlan(
        machine, MachineConfig({{"name", tf::Value::String("lab")}, {"label", c.label}}), c.want);
    if (c.want == Action::kDeleteThenCreate) {
      EXPECT_THAT(plan.replace_paths, ElementsAre(tf::AttributePath().Attribute("label")));
      MustApply(machine, plan);
      EXPECT_EQ(machine.value.Attribute("label"), c.label);
    }
  }
}

TEST_F(FrameworkEndToEndTest, RefreshRemovesVanishedObject) {
  const tf::Value config = MachineConfig({{"name", tf::Value::String("gone")}});
  InstanceState machine = Create(config);
  InstanceState someone_else = machine;  // another workspace destroys the same object
  const StepResult destroyed = driver_->Destroy(someone_else);
  ASSERT_TRUE(destroyed.Ok()) << destroyed.Describe();

  const StepResult refreshed = driver_->Refresh(machine);
  EXPECT_TRUE(refreshed.Ok()) << refreshed.Describe();
  EXPECT_TRUE(refreshed.value.IsNull());
  EXPECT_FALSE(machine.Exists());
  // The next plan creates it again.
  MustApply(machine, MustPlan(machine, config, Action::kCreate));
}

TEST_F(FrameworkEndToEndTest, ImportThenReadFillsState) {
  const tf::Value config =
      MachineConfig({{"name", tf::Value::String("imp")}, {"tags", Tags({"x", "y"})},
                     {"ratio", tf::Value::Number(*tf::Number::Parse("0.25"))},
                     {"disks", Disks({"root"})}});
  const InstanceState created = Create(config, "original");

  const ImportResult imported =
      driver_->Import("test_machine", created.value.Attribute("id").AsString());
  ASSERT_TRUE(imported.Ok()) << imported.Describe();
  EXPECT_EQ(imported.state.value, created.value);
  EXPECT_EQ(imported.state.schema_version, 1);
  ExpectNoChange(imported.state, config);

  const ImportResult missing = driver_->Import("test_machine", "m-404");
  ASSERT_EQ(missing.refused.size(), 1u) << missing.Describe();
  EXPECT_EQ(missing.refused.front().summary, "Cannot import non-existent remote object");
  EXPECT_FALSE(missing.state.Exists());
}

TEST_F(FrameworkEndToEndTest, UpgradesVersionZeroState) {
  // Version 0 kept the size as text.
  const InstanceState stored = StoredMachine(0, R"({"id":"m-77","name":"old","size":"42"})");
  const StepResult upgraded = driver_->Upgrade(stored);
  ASSERT_TRUE(upgraded.Ok()) << upgraded.Describe();
  EXPECT_EQ(upgraded.value.Attribute("id"), tf::Value::String("m-77"));
  EXPECT_EQ(upgraded.value.Attribute("size"), tf::Value::Int64(42));
  EXPECT_EQ(upgraded.value.Attribute("enabled"), tf::Value::Bool(true));
  EXPECT_TRUE(upgraded.value.Attribute("disks").IsNull());

  InstanceState corrupt = stored;
  corrupt.raw_json = R"({"id":"m-77","name":"old","size":"4x2"})";
  const StepResult refused = driver_->Upgrade(corrupt);
  ASSERT_EQ(refused.diagnostics.size(), 1u) << refused.Describe();
  EXPECT_EQ(refused.diagnostics.front().summary, "Invalid Stored Size");
  EXPECT_THAT(refused.diagnostics.front().path, ElementsAre("size"));

  // An object in the cloud, as an old provider version recorded it: refreshed into the
  // current schema and then planned like any other.
  const tf::Value config = MachineConfig({{"name", tf::Value::String("old")}});
  const InstanceState created = Create(config);
  InstanceState legacy = StoredMachine(
      0, R"({"id":")" + created.value.Attribute("id").AsString() + R"(","name":"old","size":"10"})");
  const StepResult refreshed = driver_->Refresh(legacy);
  ASSERT_TRUE(refreshed.Ok()) << refreshed.Describe();
  EXPECT_EQ(legacy.value, created.value);
  EXPECT_EQ(legacy.schema_version, 1);
  EXPECT_FALSE(legacy.raw_json.has_value());
  ExpectNoChange(legacy, config);
}

TEST_F(FrameworkEndToEndTest, NestedListsAndObjects) {
  const tf::Type network_type = Machine().Find("network")->ImpliedType();
  const tf::Value network = tf::Value::Object(
      {{"vlan", tf::Value::Int64(5)}, {"mac", tf::Value::Null(tf::Type::String())}});
  ASSERT_EQ(network.type(), network_type);
  const tf::Value one_disk =
      MachineConfig({{"name", tf::Value::String("n")}, {"disks", Disks({"a"})}, {"network", network}});
  InstanceState machine = NoMachine();
  const PlanResult create = MustPlan(machine, one_disk, Action::kCreate);
  const tf::Value& planned_disk = create.value.Attribute("disks").Elements().at(0);
  EXPECT_EQ(planned_disk.Attribute("size_gb"), tf::Value::Int64(20));
  EXPECT_TRUE(planned_disk.Attribute("serial").IsUnknown());
  EXPECT_TRUE(create.value.Attribute("network").Attribute("mac").IsUnknown());
  MustApply(machine, create);
  EXPECT_EQ(machine.value.Attribute("disks").Elements().at(0).Attribute("serial"),
            tf::Value::String("sn-a"));
  EXPECT_EQ(machine.value.Attribute("network").Attribute("mac"),
            tf::Value::String("02:00:00:00:00:5"));
  ExpectNoChange(machine, one_disk);

  // A second disk: the first keeps its serial through UseStateForUnknown, and the new one's
  // serial is planned null, not unknown, as terraform-plugin-framework plans an element with
  // no prior counterpart. A provider that then fills it in is refused by Terraform, so a
  // computed attribute of a list element must not use UseStateForUnknown.
  const tf::Value two_disks = MachineConfig(
      {{"name", tf::Value::String("n")}, {"disks", Disks({"a", "b"})}, {"network", network}});
  const PlanResult add = MustPlan(machine, two_disks, Action::kUpdate);
  ASSERT_EQ(add.value.Attribute("disks").Elements().size(), 2u);
  const tf::Value& kept = add.value.Attribute("disks").Elements()[0];
  const tf::Value& added = add.value.Attribute("disks").Elements()[1];
  EXPECT_EQ(kept.Attribute("serial"), tf::Value::String("sn-a"));
  EXPECT_EQ(added.Attribute("size_gb"), tf::Value::Int64(20));
  EXPECT_TRUE(added.Attribute("serial").IsNull()) << added;
  const StepResult applied = driver_->Apply(machine, add);
  ASSERT_EQ(applied.refused.size(), 1u) << applied.Describe();
  EXPECT_EQ(applied.refused.front().summary, "Provider produced inconsistent result after apply");
  EXPECT_THAT(applied.refused.front().detail,
              HasSubstr(".disks[1].serial: was null, but now cty.StringVal(\"sn-b\")"));

  // An empty list stays empty and null stays null, through plan, apply and refresh.
  for (const tf::Value& disks : {Disks({}), tf::Value::Null(Disks({}).type())}) {
    SCOPED_TRACE(disks.DebugString());
    const tf::Value config = MachineConfig({{"name", tf::Value::String("n")}, {"disks", disks}});
    MustApply(machine, MustPlan(machine, config, Action::kUpdate));
    EXPECT_EQ(machine.value.Attribute("disks"), disks);
    EXPECT_EQ(machine.value.Attribute("disks").IsNull(), disks.IsNull());
    const StepResult refreshed = driver_->Refresh(machine);
    EXPECT_TRUE(refreshed.Ok()) << refreshed.Describe();
    EXPECT_EQ(machine.value.Attribute("disks").IsNull(), disks.IsNull());
    ExpectNoChange(machine, config);
  }
}

TEST_F(FrameworkEndToEndTest, Int64ExtremesSurvivePlanApplyRefresh) {
  for (const std::int64_t size :
       {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
    SCOPED_TRACE(size);
    const tf::Value config =
        MachineConfig({{"name", tf::Value::String("big")}, {"size", tf::Value::Int64(size)}});
    InstanceState machine = NoMachine();
    const PlanResult plan = MustPlan(machine, config, Action::kCreate);
    EXPECT_EQ(plan.value.Attribute("size"), tf::Value::Int64(size));
    MustApply(machine, plan);
    const StepResult refreshed = driver_->Refresh(machine);
    ASSERT_TRUE(refreshed.Ok()) << refreshed.Describe();
    EXPECT_EQ(machine.value.Attribute("size").AsNumber().ToInt64(), size);
    ExpectNoChange(machine, config);
  }
}

// Failures on the provider's side reach Terraform as diagnostics, and what Terraform then
// stores follows its rules.
TEST_F(FrameworkEndToEndTest, ApplyFailures) {
  const struct {
    std::string name;  // the machine's name, which makes the test resource misbehave
    std::string summary;
  } cases[] = {
      {"fail", "Failed to create machine"},
      {"no-state", "Missing Resource State After Create"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstanceState machine = NoMachine();
    const PlanResult plan =
        MustPlan(machine, MachineConfig({{"name", tf::Value::String(c.name)}}), Action::kCreate);
    const StepResult applied = driver_->Apply(machine, plan);
    ASSERT_FALSE(applied.Ok());
    EXPECT_THAT(applied.refused, IsEmpty()) << applied.Describe();
    ASSERT_EQ(applied.diagnostics.size(), 1u) << applied.Describe();
    EXPECT_EQ(applied.diagnostics.front().summary, c.summary);
    EXPECT_FALSE(machine.Exists());
  }

  // An update that loses the object keeps the prior state, with the framework's error.
  InstanceState machine = Create(MachineConfig({{"name", tf::Value::String("vanish")}}));
  const tf::Value prior = machine.value;
  const PlanResult plan = MustPlan(
      machine, MachineConfig({{"name", tf::Value::String("vanish")}, {"size", tf::Value::Int64(11)}}),
      Action::kUpdate);
  const StepResult applied = driver_->Apply(machine, plan);
  ASSERT_EQ(applied.diagnostics.size(), 1u) << applied.Describe();
  EXPECT_EQ(applied.diagnostics.front().summary, "Missing Resource State After Update");
  EXPECT_EQ(machine.value, prior);
}

TEST_F(FrameworkEndToEndTest, DestroyPlanHooks) {
  // A plan hook that keeps the object on destroy is caught by the framework before
  // Terraform sees the plan, and nothing is destroyed.
  InstanceState cling = Create(MachineConfig({{"name", tf::Value::String("cling")}}), "cling");
  const StepResult refused = driver_->Destroy(cling);
  EXPECT_THAT(refused.refused, IsEmpty()) << refused.Describe();
  ASSERT_EQ(refused.diagnostics.size(), 1u) << refused.Describe();
  EXPECT_TRUE(refused.diagnostics.front().error);
  EXPECT_EQ(refused.diagnostics.front().summary, "Unexpected Planned Resource State on Destroy");
  EXPECT_TRUE(cling.Exists());
  const StepResult still_there = driver_->Refresh(cling);
  EXPECT_TRUE(still_there.Ok()) << still_there.Describe();
  EXPECT_TRUE(cling.Exists());

  // A warning from the destroy plan reaches Terraform and the destroy goes ahead.
  InstanceState keep = Create(MachineConfig({{"name", tf::Value::String("keep-me")}}), "keep");
  const StepResult destroyed = driver_->Destroy(keep);
  EXPECT_TRUE(destroyed.Ok()) << destroyed.Describe();
  ASSERT_EQ(destroyed.diagnostics.size(), 1u);
  EXPECT_FALSE(destroyed.diagnostics.front().error);
  EXPECT_EQ(destroyed.diagnostics.front().summary, "Machine Kept");
  EXPECT_FALSE(keep.Exists());
}

TEST_F(FrameworkEndToEndTest, ModifyPlanHookRequiresReplaceIsNormalised) {
  const tf::Value config = MachineConfig({{"name", tf::Value::String("hooked-1")}});
  InstanceState machine = NoMachine();
  const PlanResult create = MustPlan(machine, config, Action::kCreate);
  EXPECT_EQ(create.value.Attribute("status"), tf::Value::String("planned-by-hook"));

  // Planned from a stored object made up here (applying would be refused: the hook plans a
  // status the cloud never reports): the hook's paths arrive sorted, without the duplicate,
  // and the tags change forces the replacement.
  auto entries = create.value.Entries();
  entries.insert_or_assign("id", tf::Value::String("m-999"));
  entries.insert_or_assign("label", tf::Value::String("label-hooked-1"));
  machine.value = tf::Value::Object(std::move(entries));
  const PlanResult plan = MustPlan(
      machine, MachineConfig({{"name", tf::Value::String("hooked-1")}, {"tags", Tags({"t"})}}),
      Action::kDeleteThenCreate);
  EXPECT_THAT(plan.requires_replace, ElementsAre(tf::AttributePath().Attribute("name"),
                                                 tf::AttributePath().Attribute("tags")));
  EXPECT_THAT(plan.replace_paths, ElementsAre(tf::AttributePath().Attribute("tags")));
}

TEST_F(FrameworkEndToEndTest, DataSourceRead) {
  const ClientSchema& schema = driver_->DataSourceSchemas().at("test_lookup");
  auto config = TerraformDriver::NullConfig(schema).Entries();
  config.insert_or_assign("name", tf::Value::String("web"));
  const StepResult read = driver_->ReadDataSource("test_lookup", tf::Value::Object(config));
  ASSERT_TRUE(read.Ok()) << read.Describe();
  EXPECT_EQ(read.value.Attribute("id"), tf::Value::String("lookup-web"));
  EXPECT_EQ(read.value.Attribute("extremes"),
            *tf::Value::List(tf::Type::Number(),
                             {tf::Value::Int64(std::numeric_limits<std::int64_t>::max()),
                              tf::Value::Int64(std::numeric_limits<std::int64_t>::min())}));
  EXPECT_EQ(read.value.Attribute("machine_count"), tf::Value::Int64(0));

  config.insert_or_assign("name", tf::Value::String("missing"));
  const StepResult missing = driver_->ReadDataSource("test_lookup", tf::Value::Object(config));
  ASSERT_EQ(missing.diagnostics.size(), 1u) << missing.Describe();
  EXPECT_EQ(missing.diagnostics.front().summary, "Machine not found");
}

}  // namespace
}  // namespace vantrel::tfclient

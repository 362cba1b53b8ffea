// The `vantrel_lpar` resource through the provider binary, driven as Terraform drives it, on
// the example world: the plans the schema makes, and what create, read and import leave in
// state when the console fails part-way.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "console_provider_fixture.h"
#include "test_support.h"
#include "tfclient/terraform_driver.h"

namespace vantrel::tfclient {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Drives the vantrel_lpar resource type through a started provider, as Terraform would, against a
// console simulated from the example world. LparResourceTest builds configurations from the
// resource schema, with every attribute null except those a test sets, and Created runs one plan
// and then one apply on a new instance to reach a stored partition. Tests that need the console to
// fail register a forced answer on server_ before the step, matched by command-line prefix.
// ClearKnobs removes that answer before the next one is staged. Each test then checks a plan's
// action or values, or what the instance state holds after a step that reported an error.
constexpr const char* kLparResourcePassword = "e2e-Lpar-Resource-7";
// The managed system every configuration here names; expected ids are this name, a slash and the
// partition name, for example this system followed by "/web".
constexpr const char* kLparResourceSystem = "Server-9009-22A-SN78C3200";
// Used both to pick the resource schema and to tag new instances and imports.
constexpr const char* kType = "vantrel_lpar";

// A resource instance that is not created yet.
InstanceState NewInstance() {
  InstanceState state;
  state.type_name = kType;
  return state;
}

tf::Value List(const tf::Type& element, std::vector<tf::Value> elements) {
  return *tf::Value::List(element, std::move(elements));
}

class LparResourceTest : public ConsoleProviderTest {
 protected:
  // Hands the console password to the shared provider fixture.
  LparResourceTest() : ConsoleProviderTest(kLparResourcePassword) {}
  // Every test starts on the example world, so the names aix-prod-01 and vios1 used below come
  // from it.
  void SetUp() override { StartWorld(vantrel::testing::ExampleWorldJson()); }

  // A configuration with the given attributes set, the others null.
  tf::Value Config(const std::map<std::string, tf::Value>& attributes) const {
    // Starting from the schema's all-null value keeps every declared attribute present;
    // insert_or_assign then replaces the null placeholders, where emplace would leave them in
    // place.
    auto values = TerraformDriver::NullConfig(driver_->ResourceSchemas().at(kType)).Entries();
    for (const auto& [name, value] : attributes) values.insert_or_assign(name, value);
    return tf::Value::Object(std::move(values));
  }

  // A small partition; `name` as given.
  tf::Value Small(const std::string& name) const {
    // Sets four attributes only; PlanFillsDefaultsAndLeavesConsoleValuesUnknown relies on all
    // others being null so that defaults and computed values show through.
    return Config({{"system_name", Str(kLparResourceSystem)},
                   {"name", Str(name)},
                   {"mem", Int(4096)},
                   {"procs", Dbl(1)}});
  }

  // The same with one client SCSI adapter served by vios1 at server slot `server_slot`.
  tf::Value WithScsi(const std::string& name, std::int64_t server_slot) const {
    auto values = Small(name).Entries();
    // The adapter's object type is read from the schema rather than spelled out, so the element
    // follows whatever fields the schema gives an adapter.
    const tf::Type element = TerraformDriver::NullConfig(driver_->ResourceSchemas().at(kType))
                                 .Attribute("virtual_scsi_adapters")
                                 .type()
                                 .ElementType();
    tf::Value::NamedValues fields;
    // An object value must hold every field of its type, so each field starts null and only the
    // three the test cares about are then set.
    for (const auto& [field, type] : element.Attributes())
      fields.emplace(field, tf::Value::Null(type));
    fields.insert_or_assign("remote_lpar_name", Str("vios1"));
    fields.insert_or_assign("remote_slot_number", Int(server_slot));
    fields.insert_or_assign("is_required", Bool(true));
    // Replaces the null list from Small with a one-element list: one adapter pointing at slot
    // `server_slot` of vios1.
    values.insert_or_assign("virtual_scsi_adapters",
                            List(element, {tf::Value::Object(std::move(fields))}));
    return tf::Value::Object(std::move(values));
  }

  // Uses EXPECT rather than ASSERT because ASSERT cannot be used in a function returning a value;
  // callers check state.Exists() before relying on the result.
  InstanceState Created(const tf::Value& config) {
    InstanceState state = NewInstance();
    const PlanResult plan = driver_->Plan(state, config);
    EXPECT_TRUE(plan.Ok()) << plan.Describe();
    // Apply writes the resulting instance into `state`, which is why the same object is returned.
    const StepResult applied = driver_->Apply(state, plan);
    EXPECT_TRUE(applied.Ok()) << applied.Describe();
    return state;
  }
};

// With no prior state, optional attributes with defaults come back holding their defaults, and
// every value only the console can supply stays unknown.
TEST_F(LparResourceTest, PlanFillsDefaultsAndLeavesConsoleValuesUnknown) {
  const PlanResult plan = driver_->Plan(NewInstance(), Small("web"));
  ASSERT_TRUE(plan.Ok()) << plan.Describe();
  ExpectAttributes(plan.value, {{"profile_name", Str("default_profile")},
                                {"lpar_env", Str("aixlinux")},
                                {"min_mem", Int(2048)},
                                {"proc_mode", Str("shared")},
                                {"shared_proc_pool_id", Int(0)},
                                {"max_virtual_slots", Int(10)},
                                {"auto_start", Bool(false)},
                                {"allow_perf_collection", Bool(false)},
                                {"shutdown_on_destroy", Bool(true)}});
  // Each of these is computed at create time, so a plan for a new instance can only mark it
  // unknown.
  for (const char* computed :
       {"id", "lpar_id", "min_proc_units", "state", "os_version", "rmc_state", "rmc_ip_address",
        "logical_serial_number", "default_profile", "current_profile", "partition_type",
        "keylock_position", "memory_mode", "environment", "ip_address"}) {
    EXPECT_TRUE(plan.value.Attribute(computed).IsUnknown()) << computed;
  }
}

TEST_F(LparResourceTest, AfterCreateSystemReplacesNameUpdatesAndNothingElseChanges) {
  InstanceState state = Created(Small("web"));
  ASSERT_TRUE(state.Exists());
  // The id joins system and partition name with a slash; a fresh partition is reported as Not
  // Activated with 0.1 minimum processing units.
  ExpectAttributes(state.value, {{"id", Str(std::string(kLparResourceSystem) + "/web")},
                                 {"state", Str("Not Activated")},
                                 {"min_proc_units", Dbl(0.1)}});
  EXPECT_TRUE(state.value.Attribute("lpar_id").IsKnown());

  // An identical configuration against the stored state plans nothing.
  const PlanResult same = driver_->Plan(state, Small("web"));
  ASSERT_TRUE(same.Ok()) << same.Describe();
  EXPECT_EQ(same.action, Action::kNoOp);

  // A new name alone is an in-place update, not a replacement.
  const PlanResult rename = driver_->Plan(state, Small("web2"));
  ASSERT_TRUE(rename.Ok()) << rename.Describe();
  EXPECT_EQ(rename.action, Action::kUpdate);
  // The plan keeps what the console assigned instead of showing it as unknown.
  EXPECT_EQ(rename.value.Attribute("lpar_id"), state.value.Attribute("lpar_id"));
  EXPECT_EQ(rename.value.Attribute("min_proc_units"), Dbl(0.1));

  // Changing system_name instead plans a delete then create, so the system is a replacing
  // attribute.
  auto moved = Small("web").Entries();
  moved.insert_or_assign("system_name", Str("Server-9105-42A-SN7812345"));
  const PlanResult move = driver_->Plan(state, tf::Value::Object(std::move(moved)));
  ASSERT_TRUE(move.Ok()) << move.Describe();
  EXPECT_EQ(move.action, Action::kDeleteThenCreate);
}

TEST_F(LparResourceTest, AReadBackFailureAfterCreationStillRecordsThePartition) {
  // The listing command fails after the create command has gone through, so apply reports an error
  // while the partition already exists.
  server_->AddForcedFailure(
      ConsoleAnswer("lssyscfg -r lpar", 1, "", "HSCL0001 The console is busy.\n"));
  InstanceState state = NewInstance();
  const PlanResult plan = driver_->Plan(state, Small("orphan"));
  ASSERT_TRUE(plan.Ok()) << plan.Describe();
  const StepResult applied = driver_->Apply(state, plan);
  EXPECT_THAT(applied.Describe(), HasSubstr("Failed to read LPAR after creation"));
  ASSERT_TRUE(state.Exists()) << "the partition exists on the console, so state must hold it";
  EXPECT_EQ(state.value.Attribute("id"), Str(std::string(kLparResourceSystem) + "/orphan"));
}

TEST_F(LparResourceTest, AFailedVIOSStepStillRecordsThePartition) {
  // The virtual I/O command fails after the partition is made; the error must carry the provider's
  // wording and the console's HSCL294C text together.
  server_->AddForcedFailure(ConsoleAnswer("chhwres -r virtualio", 1, "",
                                          "HSCL294C DLPAR ADD Virtual I/O resources failed: \n"
                                          " slot 61 is busy\n"));
  InstanceState state = NewInstance();
  const PlanResult plan = driver_->Plan(state, WithScsi("half", 61));
  ASSERT_TRUE(plan.Ok()) << plan.Describe();
  const StepResult applied = driver_->Apply(state, plan);
  EXPECT_THAT(applied.Describe(), HasSubstr("Failed to configure VIOS server adapters"));
  EXPECT_THAT(applied.Describe(),
              HasSubstr("LPAR created but VIOS server adapters were not configured: "));
  EXPECT_THAT(applied.Describe(), HasSubstr("HSCL294C"));
  ASSERT_TRUE(state.Exists());
  EXPECT_TRUE(state.value.Attribute("lpar_id").IsKnown());
  // No command with this prefix is recorded, so apply stops after the failed adapter step and does
  // not go on to the profile command.
  EXPECT_THAT(CommandsRun("mksyscfg -r prof"), ::testing::IsEmpty());
}

// Three refreshes of one stored state, each with one forced answer: an exit with no text, a
// not-found for the system, and a not-found for the partition in state; only the last removes the
// instance.
TEST_F(LparResourceTest, RefreshDropsOnlyAPartitionTheConsoleSaysIsGone) {
  InstanceState state = Created(Small("web"));
  ASSERT_TRUE(state.Exists());

  // Exit status 255 with both output and error text empty.
  server_->AddForcedFailure(ConsoleAnswer("lssyscfg -r lpar", 255, "", ""));
  StepResult refreshed = driver_->Refresh(state);
  EXPECT_THAT(refreshed.Describe(), HasSubstr("Failed to read LPAR"));
  EXPECT_TRUE(state.Exists()) << "a failing console is not a missing partition";

  // Removes the previous forced answer so only the next one applies.
  server_->ClearKnobs();
  server_->AddForcedFailure(ConsoleAnswer(
      "lssyscfg -r lpar", 1,
      "HSCL8012 The managed system " + std::string(kLparResourceSystem) + " was not found.\n"));
  refreshed = driver_->Refresh(state);
  EXPECT_THAT(refreshed.Describe(), HasSubstr("Failed to read LPAR"));
  EXPECT_TRUE(state.Exists()) << "a missing system is not a missing partition";

  server_->ClearKnobs();
  server_->AddForcedFailure(
      ConsoleAnswer("lssyscfg -r lpar", 1, "HSCL8012 The partition named web was not found.\n"));
  // This time the refresh succeeds and empties the state, since the console's text names the
  // partition itself.
  refreshed = driver_->Refresh(state);
  EXPECT_TRUE(refreshed.Ok()) << refreshed.Describe();
  EXPECT_FALSE(state.Exists());
}

// Three refused ids, each checked for failure and for a fragment of its message: no slash, an
// empty partition name after the slash, and a partition the example world lacks.
TEST_F(LparResourceTest, ImportRefusals) {
  const struct {
    std::string id;
    std::string want;
  } cases[] = {
      {"no-separator", "Expected format: system_name/lpar_name, got: no-separator"},
      {std::string(kLparResourceSystem) + "/", "Invalid import ID"},
      {std::string(kLparResourceSystem) + "/nosuch", "Failed to import LPAR"},
  };
  for (const auto& c : cases) {
    const ImportResult imported = driver_->Import(kType, c.id);
    EXPECT_FALSE(imported.Ok()) << c.id;
    EXPECT_THAT(imported.Describe(), HasSubstr(c.want)) << c.id;
  }
}

TEST_F(LparResourceTest, ImportReadsTheProfileUnderCanonicalNames) {
  // Imports a partition of the example world by the same system/name form the ids take.
  const ImportResult imported =
      driver_->Import(kType, std::string(kLparResourceSystem) + "/aix-prod-01");
  ASSERT_TRUE(imported.Ok()) << imported.Describe();
  const tf::Value& value = imported.value;
  // Memory and processors are reported under desired_mem and desired_procs, while the shorter mem
  // and procs stay null.
  EXPECT_EQ(value.Attribute("lpar_env"), Str("aixlinux"));
  EXPECT_TRUE(value.Attribute("desired_mem").IsKnown());
  EXPECT_TRUE(value.Attribute("mem").IsNull());
  EXPECT_TRUE(value.Attribute("desired_procs").IsKnown());
  EXPECT_TRUE(value.Attribute("procs").IsNull());
  // The test expects true here, the same value a plan gives shutdown_on_destroy by default.
  EXPECT_EQ(value.Attribute("shutdown_on_destroy"), Bool(true));
  EXPECT_FALSE(value.Attribute("virtual_scsi_adapters").IsNull());
}

}  // namespace
}  // namespace vantrel::tfclient

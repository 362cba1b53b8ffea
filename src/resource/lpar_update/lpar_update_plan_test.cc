/*
 * Tests refusedChanges and changedSettings on encoded copies of priorState after each case edits
 * the plan. The first test checks that only attributes no console changes in place are named, in
 * table order, and that a known value turned unknown counts as a change. The second checks the
 * console strings that each pair of scopes produces.
 */
#include "resource/lpar_update/lpar_update_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "resource/lpar/lpar_schema.h"

namespace vantrel::resource {
namespace {

// A created partition's state, as far as these decisions look at it.
lparResourceModel priorState() {
  lparResourceModel model{};
  model.ID = tf::String::Known("sys1/web");
  model.SystemName = tf::String::Known("sys1");
  model.Name = tf::String::Known("web");
  model.ProfileName = tf::String::Known("default_profile");
  model.Mem = tf::Int64::Known(4096);
  model.MinMem = tf::Int64::Known(2048);
  model.BootMode = tf::String::Known("norm");
  model.LparID = tf::Int64::Known(7);
  model.AutoStart = tf::Bool::Known(false);
  model.ShutdownOnDestroy = tf::Bool::Known(true);
  return model;
}

tf::Value encode(const lparResourceModel& model) { return LPARResourceSchema().Encode(model); }

// The first case changes name, memory, modes and flags, and none is refused. The second sets
// lpar_id before lpar_env yet expects lpar_env first, because the result follows the table. The
// third turns profile_name unknown.
TEST(RefusedChangesTest, NamesOnlyWhatNoConsoleChanges) {
  const lparResourceModel prior = priorState();
  const struct {
    std::string name;
    std::function<void(lparResourceModel&)> change;
    std::vector<std::string> want;
  } cases[] = {
      {"settings the console changes in place are not refused",
       [](lparResourceModel& m) {
         m.Name = tf::String::Known("web2");
         m.AutoStart = tf::Bool::Known(true);
         m.Mem = tf::Int64::Known(8192);
         m.MaxMem = tf::Int64::Known(16384);
         m.Description = tf::String::Known("new");
         m.BootMode = tf::String::Known("sms");
         m.ProcMode = tf::String::Known("ded");
       },
       {}},
      {"the environment and a new partition ID are refused, in table order",
       [](lparResourceModel& m) {
         m.LparID = tf::Int64::Known(9);
         m.LPAREnv = tf::String::Known("os400");
       },
       {"lpar_env", "lpar_id"}},
      {"a value to unknown counts as a change",
       [](lparResourceModel& m) { m.ProfileName = tf::String::Unknown(); },
       {"profile_name"}},
  };
  for (const auto& c : cases) {
    lparResourceModel plan = prior;
    c.change(plan);
    // The vectors are compared whole, so both membership and order count.
    EXPECT_EQ(refusedChanges(encode(plan), encode(prior)), c.want) << c.name;
  }
}

// Traced against the expected lists: desired_procs 4 gives 4, 0.5 processing units give 0.50 and
// conn_monitoring true gives 1. mem is left out as an alias and description as null.
// lpar_avail_priority appears only in the partition scopes, the rest only in the profile scopes.
TEST(ChangedSettingsTest, ConsoleValuesOfTheChangedSettingsOfEachScope) {
  lparResourceModel prior = priorState();
  prior.DesiredProcs = tf::Float64::Known(2);
  prior.DesiredProcUnits = tf::Float64::Known(0.2);
  lparResourceModel plan = prior;
  plan.DesiredProcs = tf::Float64::Known(4);
  plan.DesiredProcUnits = tf::Float64::Known(0.5);
  plan.UncappedWeight = tf::Int64::Known(200);
  plan.BootMode = tf::String::Known("sms");
  plan.ConnMonitoring = tf::Bool::Known(true);
  plan.Mem = tf::Int64::Known(8192);  // an alias: its canonical attribute carries it
  plan.LparAvailPriority = tf::Int64::Known(191);
  plan.Description = tf::String::Null();  // no longer configured: nothing to send

  // Renders each change as attribute=value from the console pair, so the expected lists stay
  // readable and keep their order.
  const auto names = [](const std::vector<SettingChange>& changes) {
    std::vector<std::string> out;
    for (const SettingChange& c : changes) out.push_back(c.console.first + "=" + c.console.second);
    return out;
  };
  EXPECT_EQ(
      names(changedSettings(encode(plan), encode(prior),
                            {ChangeScope::kProfileDynamic, ChangeScope::kProfileNextActivation})),
      (std::vector<std::string>{"desired_procs=4", "desired_proc_units=0.50", "uncap_weight=200",
                                "boot_mode=sms", "conn_monitoring=1"}));
  EXPECT_EQ(names(changedSettings(encode(plan), encode(prior),
                                  {ChangeScope::kPartition, ChangeScope::kPartitionWhenInactive})),
            (std::vector<std::string>{"lpar_avail_priority=191"}));
}

}  // namespace
}  // namespace vantrel::resource

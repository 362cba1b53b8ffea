#include "resource/lpar/lpar_update_plan.h"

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

TEST(RefusedChangesTest, NamesRefusedAttributesInTableOrder) {
  const lparResourceModel prior = priorState();
  const struct {
    std::string name;
    std::function<void(lparResourceModel&)> change;
    std::vector<std::string> want;
  } cases[] = {
      {"name, auto start, memory and shutdown_on_destroy change in place",
       [](lparResourceModel& m) {
         m.Name = tf::String::Known("web2");
         m.AutoStart = tf::Bool::Known(true);
         m.Mem = tf::Int64::Known(8192);
         m.MinMem = tf::Int64::Known(1024);
         m.MaxMem = tf::Int64::Known(16384);
         m.ShutdownOnDestroy = tf::Bool::Known(false);
       },
       {}},
      {"description is named after boot_mode",
       [](lparResourceModel& m) {
         m.Description = tf::String::Known("new");
         m.BootMode = tf::String::Known("sms");
       },
       {"boot_mode", "description"}},
      {"a new partition ID is refused, not silently dropped",
       [](lparResourceModel& m) { m.LparID = tf::Int64::Known(9); },
       {"lpar_id"}},
      {"null to a value counts as a change",
       [](lparResourceModel& m) { m.ProcMode = tf::String::Known("shared"); },
       {"proc_mode"}},
      {"a value to unknown counts as a change",
       [](lparResourceModel& m) { m.ProfileName = tf::String::Unknown(); },
       {"profile_name"}},
  };
  for (const auto& c : cases) {
    lparResourceModel plan = prior;
    c.change(plan);
    EXPECT_EQ(refusedChanges(encode(plan), encode(prior)), c.want) << c.name;
  }
}

TEST(PlanMemoryUpdateTest, TargetsComeFromThePlan) {
  const lparResourceModel prior = priorState();
  const struct {
    std::string name;
    std::function<void(lparResourceModel&)> change;
    MemoryUpdate want;
  } cases[] = {
      {"nothing changed", [](lparResourceModel&) {}, {}},
      {"mem wins over desired_mem",
       [](lparResourceModel& m) {
         m.Mem = tf::Int64::Known(8192);
         m.DesiredMem = tf::Int64::Known(6144);
       },
       {.DesiredChanged = true, .Desired = 8192, .Min = 2048, .Profile = "default_profile"}},
      {"desired_mem when mem is removed",
       [](lparResourceModel& m) {
         m.Mem = tf::Int64::Null();
         m.DesiredMem = tf::Int64::Known(6144);
       },
       {.DesiredChanged = true, .Desired = 6144, .Min = 2048, .Profile = "default_profile"}},
      {"removing mem without desired_mem targets 0",
       [](lparResourceModel& m) { m.Mem = tf::Int64::Null(); },
       {.DesiredChanged = true, .Desired = 0, .Min = 2048, .Profile = "default_profile"}},
      {"limits alone; the profile is the partition's name without a profile name",
       [](lparResourceModel& m) {
         m.MaxMem = tf::Int64::Known(16384);
         m.ProfileName = tf::String::Known("");
       },
       {.LimitsChanged = true, .Desired = 4096, .Min = 2048, .Max = 16384, .Profile = "web2"}},
  };
  for (const auto& c : cases) {
    lparResourceModel plan = prior;
    c.change(plan);
    const MemoryUpdate got = planMemoryUpdate(plan, encode(plan), encode(prior), "web2");
    EXPECT_EQ(got.DesiredChanged, c.want.DesiredChanged) << c.name;
    EXPECT_EQ(got.LimitsChanged, c.want.LimitsChanged) << c.name;
    if (!c.want.Any()) continue;
    EXPECT_EQ(got.Desired, c.want.Desired) << c.name;
    EXPECT_EQ(got.Min, c.want.Min) << c.name;
    EXPECT_EQ(got.Max, c.want.Max) << c.name;
    EXPECT_EQ(got.Profile, c.want.Profile) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::resource

/*
 * Tests the plan review of an in-place LPAR update: keepUnconfiguredValues, reviewUpdatePlan and
 * checkPlannedRanges. RunningState builds a running partition with active RMC and two Ethernet
 * adapters. Config encodes a configuration of system, name and desired memory after a Change
 * lambda edits it, and Eth builds one adapter. Each table-driven test copies the state or
 * configuration, applies the case's lambdas, encodes through LPARResourceSchema and checks the
 * planned values or the diagnostics' text.
 */
#include "resource/lpar_update/lpar_plan_review.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "resource/lpar/lpar_schema.h"

namespace vantrel::resource {
namespace {

using ::testing::HasSubstr;

using Change = std::function<void(lparResourceModel&)>;

// A slot of 0 or less leaves VirtualSlotNumber default-constructed, which stands for an adapter
// configured without a slot; is_ieee is not set here either.
virtualEthAdapterModel Eth(std::int64_t slot, std::int64_t vlan) {
  virtualEthAdapterModel eth{};
  if (slot > 0) eth.VirtualSlotNumber = tf::Int64::Known(slot);
  eth.PortVlanID = tf::Int64::Known(vlan);
  eth.IsRequired = tf::Bool::Known(false);
  return eth;
}

// A running partition with RMC and two Ethernet adapters, as the state holds it.
lparResourceModel RunningState() {
  lparResourceModel model{};
  model.ID = tf::String::Known("sys1/web");
  model.SystemName = tf::String::Known("sys1");
  model.Name = tf::String::Known("web");
  model.ProfileName = tf::String::Known("normal");
  model.LPAREnv = tf::String::Known("aixlinux");
  model.MinMem = tf::Int64::Known(2048);
  model.DesiredMem = tf::Int64::Known(4096);
  model.MaxMem = tf::Int64::Known(6144);
  model.ProcMode = tf::String::Known("shared");
  model.MaxVirtualSlots = tf::Int64::Known(20);
  model.AllowLiveRemoval = tf::Bool::Known(false);
  model.State = tf::String::Known("Running");
  model.RMCState = tf::String::Known("active");
  std::vector<virtualEthAdapterModel> eth = {Eth(2, 100), Eth(5, 200)};
  // Slot 2 has is_ieee false and slot 5 true, so a planned is_ieee of true shows that an element
  // was paired with the slot 5 adapter.
  eth[0].IsIEEE = tf::Bool::Known(false);
  eth[1].IsIEEE = tf::Bool::Known(true);
  model.VirtualEthAdapters = tf::NestedList<virtualEthAdapterModel>::Known(eth);
  return model;
}

tf::Value Encode(const lparResourceModel& model) { return LPARResourceSchema().Encode(model); }

// A configuration: system, name and memory only, then `change`.
tf::Value Config(const Change& change) {
  lparResourceModel config{};
  config.SystemName = tf::String::Known("sys1");
  config.Name = tf::String::Known("web");
  config.DesiredMem = tf::Int64::Known(4096);
  change(config);
  return Encode(config);
}

// Config gives only system, name and desired memory 4096, the same as the state. Every attribute
// the framework set to a default (profile_name, max_virtual_slots 10) or to unknown (max_mem,
// adapters, state) must come back at the state's value, so the plan equals the prior state
// exactly.
TEST(KeepUnconfiguredValuesTest, PlansWhatTheConfigurationLeavesOutAtTheStatesValue) {
  const tf::Value prior = Encode(RunningState());
  // The framework's own plan of a configuration that leaves everything out: defaults and
  // unknowns where the state has values.
  const tf::Value config = Config([](auto&) {});
  lparResourceModel framework = RunningState();
  framework.ProfileName = tf::String::Known("default_profile");
  framework.MaxVirtualSlots = tf::Int64::Known(10);
  framework.MaxMem = tf::Int64::Unknown();
  framework.VirtualEthAdapters = tf::NestedList<virtualEthAdapterModel>::Unknown();
  framework.State = tf::String::Unknown();
  // The arguments are the configuration, the framework's proposed plan and the prior state.
  const tf::Value planned = keepUnconfiguredValues(config, Encode(framework), prior);
  EXPECT_EQ(planned, prior) << planned.DebugString();
}

// The expected slots trace the pairing. In the first case the new vlan 300 adapter sits where the
// state has slot 2 but stays unknown. In the second, vlans 200 and 100 pair by settings with slots
// 5 and 2, in reverse order. In the third, vlan 100 matches slot 2's settings, but the vlan 999
// element names slot 2, so the first element stays unknown.
TEST(KeepUnconfiguredValuesTest, PairsAdaptersBySlotOrSettingsNeverByPosition) {
  const tf::Value prior = Encode(RunningState());
  const struct {
    const char* name;
    std::vector<virtualEthAdapterModel> configured;
    // Per planned element: its slot (0: unknown) and whether is_ieee comes from the state.
    std::vector<std::int64_t> slots;
  } cases[] = {
      {"a new adapter first does not take its neighbour's slot",
       {Eth(0, 300), Eth(2, 100), Eth(5, 200)},
       {0, 2, 5}},
      {"without slots, equal settings pair", {Eth(0, 200), Eth(0, 100)}, {5, 2}},
      {"a slot named elsewhere is not taken by settings", {Eth(0, 100), Eth(2, 999)}, {0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const tf::Value config = Config([&](lparResourceModel& m) {
      m.VirtualEthAdapters = tf::NestedList<virtualEthAdapterModel>::Known(c.configured);
    });
    // The configuration also serves as the proposed plan, so slots can come only from pairing with
    // the prior state.
    const tf::Value planned = keepUnconfiguredValues(config, config, prior);
    const auto& elements = planned.Attribute("virtual_eth_adapters").Elements();
    ASSERT_EQ(elements.size(), c.slots.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const tf::Value& slot = elements[i].Attribute("virtual_slot_number");
      if (c.slots[i] == 0) {
        EXPECT_TRUE(slot.IsUnknown()) << i;
        // An unpaired element gets is_ieee false, not a value taken from some state adapter.
        EXPECT_EQ(elements[i].Attribute("is_ieee"), tf::Value::Bool(false)) << "default, " << i;
      } else {
        EXPECT_EQ(slot, tf::Value::Int64(c.slots[i])) << i;
        EXPECT_EQ(elements[i].Attribute("is_ieee"), tf::Value::Bool(c.slots[i] == 5)) << i;
      }
    }
  }
}

// Each case's plan is a copy of its prior after the plan lambda, so only what that lambda changes
// differs. Dropping slot 5 without allow_live_removal is an error, and so is changing its vlan.
// With the gate it is only a warning. A Not Activated partition gets no diagnostics. A max_mem
// change is deferred with a warning, and secure_boot is refused while running.
TEST(ReviewUpdatePlanTest, RemovalsFromARunningPartitionNeedTheGate) {
  const struct {
    const char* name;
    Change state;
    Change plan;
    bool error;
    std::string text;
  } cases[] = {
      {"a removal without the gate", [](auto&) {},
       [](auto& m) {
         m.VirtualEthAdapters = tf::NestedList<virtualEthAdapterModel>::Known({Eth(2, 100)});
       },
       true, "virtual_eth_adapters slot 5"},
      {"a changed adapter is a removal too", [](auto&) {},
       [](auto& m) {
         // Copies the adapters held (slots 2 and 5) and changes the vlan of slot 5 from 200 to
         // 201, so the same slot with new settings is reported as replaced.
         auto eth = m.VirtualEthAdapters.Elements();
         eth[1].PortVlanID = tf::Int64::Known(201);
         m.VirtualEthAdapters = tf::NestedList<virtualEthAdapterModel>::Known(eth);
       },
       true, "slot 5 (replaced: its settings changed)"},
      {"with the gate, a warning", [](auto&) {},
       [](auto& m) {
         m.AllowLiveRemoval = tf::Bool::Known(true);
         m.VirtualEthAdapters = tf::NestedList<virtualEthAdapterModel>::Known({Eth(2, 100)});
       },
       false, "LPAR web loses adapters while it runs"},
      {"a partition that is not activated needs no gate",
       [](auto& m) { m.State = tf::String::Known("Not Activated"); },
       [](auto& m) {
         m.State = tf::String::Known("Not Activated");
         m.VirtualEthAdapters = tf::NestedList<virtualEthAdapterModel>::Known({Eth(2, 100)});
       },
       false, ""},
      {"a profile-only change of a running partition waits for its activation", [](auto&) {},
       [](auto& m) { m.MaxMem = tf::Int64::Known(8192); }, false,
       "Changes to LPAR web wait for its next activation"},
      {"a setting only a stopped partition takes", [](auto&) {},
       [](auto& m) { m.SecureBoot = tf::Int64::Known(1); }, true,
       "secure_boot can be changed only while the partition is not activated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lparResourceModel prior = RunningState();
    c.state(prior);
    lparResourceModel plan = prior;
    c.plan(plan);
    tf::Diagnostics diagnostics;
    // The encoded plan fills both of the first two positions, then the prior state follows.
    reviewUpdatePlan(Encode(plan), Encode(plan), Encode(prior), diagnostics);
    EXPECT_EQ(diagnostics.HasError(), c.error);
    std::string all;
    // Summary and detail are joined, so a case's text may match either one. An empty text requires
    // no diagnostics at all, warnings included.
    for (const tf::Diagnostic& d : diagnostics) all += d.summary + ": " + d.detail + "\n";
    if (c.text.empty()) {
      EXPECT_TRUE(all.empty()) << all;
    } else {
      EXPECT_THAT(all, HasSubstr(c.text));
    }
  }
}

// The plan is RunningState (min 2048, desired 4096, max 6144) after the case's edit. When max_mem
// is kept from the state rather than configured, the detail adds "(from the console)" and "set
// max_mem."; when the configuration gives the limit, no source is named.
TEST(CheckPlannedRangesTest, NamesTheLimitAndWhereItCameFrom) {
  const struct {
    const char* name;
    Change plan;
    Change config;
    std::string text;  // empty: no error
  } cases[] = {
      {"within the limits", [](auto&) {}, [](auto&) {}, ""},
      {"above a kept maximum", [](auto& m) { m.DesiredMem = tf::Int64::Known(8192); }, [](auto&) {},
       "desired_mem 8192 exceeds max_mem: max_mem is 6144 (from the console); set "
       "max_mem."},
      {"above a configured maximum",
       [](auto& m) {
         m.DesiredMem = tf::Int64::Known(8192);
         m.MaxMem = tf::Int64::Known(7168);
       },
       [](auto& m) { m.MaxMem = tf::Int64::Known(7168); },
       "desired_mem 8192 exceeds max_mem 7168."},
      {"given as the alias", [](auto& m) { m.DesiredMem = tf::Int64::Known(1024); },
       [](auto& m) {
         // Null overrides Config's desired_mem 4096, so only the alias mem is configured and the
         // message names mem.
         m.DesiredMem = tf::Int64::Null();
         m.Mem = tf::Int64::Known(1024);
       },
       "mem 1024 is below min_mem: min_mem is 2048 (from the console)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lparResourceModel plan = RunningState();
    c.plan(plan);
    tf::Diagnostics diagnostics;
    checkPlannedRanges(plan, Config(c.config), diagnostics);
    if (c.text.empty()) {
      EXPECT_FALSE(diagnostics.HasError());
    } else {
      ASSERT_TRUE(diagnostics.HasError());
      EXPECT_THAT(diagnostics[0].detail, HasSubstr(c.text));
    }
  }
}

// This plan has no prior state, and its min_mem 2048 is absent from the configuration, so the
// detail calls the limit the default; the check compares the whole detail.
TEST(CheckPlannedRangesTest, AtCreationTheDefaultMinimumCounts) {
  lparResourceModel plan{};
  plan.SystemName = tf::String::Known("sys1");
  plan.Name = tf::String::Known("small");
  plan.ProfileName = tf::String::Known("default_profile");
  plan.LPAREnv = tf::String::Known("aixlinux");
  plan.ProcMode = tf::String::Known("shared");
  plan.MinMem = tf::Int64::Known(2048);
  plan.DesiredMem = tf::Int64::Known(1024);
  plan.SharedProcPoolID = tf::Int64::Known(0);
  plan.MaxVirtualSlots = tf::Int64::Known(10);
  plan.AllowPerfCollection = tf::Bool::Known(false);
  tf::Diagnostics diagnostics;
  checkPlannedRanges(plan, Config([](auto&) {}), diagnostics);
  ASSERT_TRUE(diagnostics.HasError());
  EXPECT_EQ(diagnostics[0].detail,
            "desired_mem 1024 is below min_mem: min_mem is 2048 (the default); set min_mem.");
}

}  // namespace
}  // namespace vantrel::resource

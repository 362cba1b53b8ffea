/*
 * Tests for the plan-only half of Create: `resolveFloat64`'s alias rule, the memory, processor,
 * sharing and environment values `buildCreateLPARPlan` derives, and each rule it refuses, with the
 * exact summary and detail the user sees. Each table case starts from a fresh `BasePlan`, changes
 * one or two settings, and checks the resulting configuration or the error it produces.
 */
#include "resource/lpar/lpar_create_config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace vantrel::resource {
namespace {

using tf::Bool;
using tf::Float64;
using tf::Int64;
using tf::String;

// A plan as the framework hands it over: the schema's defaults filled in, `desired_mem` set.
lparResourceModel BasePlan() {
  // Value-initialised first, so every attribute the lines below leave alone stays Null, the state
  // of a setting the configuration omits.
  lparResourceModel plan{};
  plan.SystemName = String::Known("sys1");
  plan.Name = String::Known("web");
  plan.ProfileName = String::Known("default_profile");
  plan.LPAREnv = String::Known("aixlinux");
  plan.MinMem = Int64::Known(2048);
  plan.DesiredMem = Int64::Known(4096);
  plan.ProcMode = String::Known("shared");
  plan.MaxVirtualSlots = Int64::Known(10);
  plan.AutoStart = Bool::Known(false);
  plan.AllowPerfCollection = Bool::Known(false);
  plan.SharedProcPoolID = Int64::Known(0);
  plan.ShutdownOnDestroy = Bool::Known(true);
  // Left unknown, as an attribute the user did not set arrives, so the shared-mode test shows an
  // unknown minimum being derived (0.1) rather than refused.
  plan.MinProcUnits = Float64::Unknown();
  return plan;
}

TEST(ResolveFloat64Test, AtMostOneAlias) {
  // Null and unknown entries are skipped, so the one known value, 2, is the result.
  EXPECT_EQ(resolveFloat64("desired_procs", {Float64::Null(), Float64::Known(2)}).value(), 2);
  // With no known value the result is 0, not an error.
  EXPECT_EQ(resolveFloat64("desired_procs", {Float64::Null(), Float64::Unknown()}).value(), 0);
  // Two known values conflict even when they are equal; the check is on how many are given, not on
  // whether they differ.
  const auto both = resolveFloat64("desired_procs", {Float64::Known(2), Float64::Known(2)});
  ASSERT_FALSE(both.has_value());
  EXPECT_EQ(both.error().message(), "only one of the aliases for desired_procs may be specified");
}

// Base plan plus desired_procs 2 gives these expectations: maximum memory 4096 × 1.5 = 6144,
// maximum processors 2 × 2 = 4, minimum processors 1, desired units 0.2 and minimum units 0.1 for
// two processors, uncapped with weight 128 and pool 0 sent.
TEST(BuildCreateLPARPlanTest, SharedModeDerivesProcessorsAndUnits) {
  lparResourceModel plan = BasePlan();
  plan.DesiredProcs = Float64::Known(2);
  const auto built = buildCreateLPARPlan(plan);
  ASSERT_TRUE(built.has_value()) << built.error().detail;
  const console::CreateLPARConfig& config = built->Config;
  EXPECT_EQ(config.MinMemory, 2048);
  EXPECT_EQ(config.DesiredMemory, 4096);
  EXPECT_EQ(config.MaxMemory, 6144);
  EXPECT_EQ(config.MinProcessors, 1);
  EXPECT_EQ(config.DesiredProcessors, 2);
  EXPECT_EQ(config.MaxProcessors, 4);
  EXPECT_DOUBLE_EQ(config.MinProcUnits, 0.1);
  EXPECT_DOUBLE_EQ(config.DesiredProcUnits, 0.2);
  EXPECT_DOUBLE_EQ(config.MaxProcUnits, 4);
  EXPECT_EQ(config.SharingMode, "uncap");
  EXPECT_EQ(config.UncappedWeight, 128);
  EXPECT_TRUE(config.SharedProcPoolIDSet);
  EXPECT_EQ(config.SharedProcPoolID, 0);
  EXPECT_EQ(config.LparAvailPriority, -1);
  EXPECT_FALSE(config.MSPSet);
}

// Each case's `change` edits a copy of the base plan and `check` inspects only the fields that
// case is about.
TEST(BuildCreateLPARPlanTest, DerivedValues) {
  const struct {
    std::string name;
    std::function<void(lparResourceModel&)> change;
    std::function<void(const console::CreateLPARConfig&)> check;
  } cases[] = {
      {"odd desired memory truncates", [](auto& p) { p.DesiredMem = Int64::Known(1025); },
       [](const auto& c) { EXPECT_EQ(c.MaxMemory, 1537); }},
      {"mem alias",
       [](auto& p) {
         // Nulling desired_mem is required here; keeping both set would trip the "both memory
         // aliases" rule tested below.
         p.DesiredMem = Int64::Null();
         p.Mem = Int64::Known(8192);
       },
       [](const auto& c) { EXPECT_EQ(c.DesiredMemory, 8192); }},
      {"desired units double into the maximum",
       [](auto& p) { p.DesiredProcUnits = Float64::Known(0.5); },
       [](const auto& c) { EXPECT_DOUBLE_EQ(c.MaxProcUnits, 1.0); }},
      {"minimum units round up to processors",
       [](auto& p) { p.MinProcUnits = Float64::Known(1.5); },
       [](const auto& c) { EXPECT_EQ(c.MinProcessors, 2); }},
      {"min_procs 0 counts as not given", [](auto& p) { p.MinProcs = Float64::Known(0); },
       [](const auto& c) { EXPECT_EQ(c.MinProcessors, 1); }},
      {"dedicated",
       [](auto& p) {
         // `Procs` is an alias of desired_procs, so this gives two dedicated processors.
         p.ProcMode = String::Known("ded");
         p.Procs = Float64::Known(2);
       },
       [](const auto& c) {
         // Dedicated mode still derives minimum 1 and maximum 2 × 2 = 4, defaults sharing to
         // keep_idle_procs, sends no weight and drops the base plan's pool ID of 0 instead of
         // refusing it.
         EXPECT_EQ(c.MinProcessors, 1);
         EXPECT_EQ(c.MaxProcessors, 4);
         EXPECT_EQ(c.SharingMode, "keep_idle_procs");
         EXPECT_EQ(c.UncappedWeight, 0);
         EXPECT_FALSE(c.SharedProcPoolIDSet);
       }},
      {"uncap with weight 0 sends no weight",
       [](auto& p) {
         // An explicit weight of 0 under uncap produces the same config value as no weight at all.
         p.SharingMode = String::Known("uncap");
         p.UncappedWeight = Int64::Known(0);
       },
       [](const auto& c) { EXPECT_EQ(c.UncappedWeight, 0); }},
      {"all resources",
       [](auto& p) {
         // desired_mem must be cleared too, or the plan would carry memory alongside
         // all_resources.
         p.DesiredMem = Int64::Null();
         p.AllResources = Bool::Known(true);
       },
       [](const auto& c) {
         // With all_resources every sized or mode setting is left empty, even though the base plan
         // names shared mode.
         EXPECT_TRUE(c.AllResources);
         EXPECT_EQ(c.DesiredMemory, 0);
         EXPECT_EQ(c.MinProcUnits, 0);
         EXPECT_EQ(c.ProcMode, "");
         EXPECT_EQ(c.SharingMode, "");
         EXPECT_FALSE(c.SharedProcPoolIDSet);
       }},
      {"vioserver is a mover service partition by default",
       [](auto& p) { p.LPAREnv = String::Known("vioserver"); },
       [](const auto& c) { EXPECT_TRUE(c.MSP && c.MSPSet); }},
      {"vioserver may turn it off",
       [](auto& p) {
         // On a vioserver, msp is sent as set: true when omitted, false when given as false.
         p.LPAREnv = String::Known("vioserver");
         p.Msp = Bool::Known(false);
       },
       [](const auto& c) { EXPECT_TRUE(!c.MSP && c.MSPSet); }},
      {"vtpm encryption none is not sent",
       [](auto& p) { p.VtpmEncryption = String::Known("none"); },
       [](const auto& c) { EXPECT_EQ(c.VtpmEncryption, ""); }},
      {"secure boot 0 is sent", [](auto& p) { p.SecureBoot = Int64::Known(0); },
       [](const auto& c) { EXPECT_TRUE(c.SecureBootSet); }},
      {"POWER9_base", [](auto& p) { p.LPARProcCompatMode = String::Known("POWER9_base"); },
       [](const auto& c) { EXPECT_EQ(c.LPARProcCompatMode, "POWER9_base"); }},
  };
  // A fresh `BasePlan` per case keeps one case's changes from reaching the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lparResourceModel plan = BasePlan();
    c.change(plan);
    const auto built = buildCreateLPARPlan(plan);
    ASSERT_TRUE(built.has_value()) << built.error().detail;
    c.check(built->Config);
  }
}

// Each case must fail with exactly this summary and detail; both strings are what the user is
// shown, so wording changes in the builder must be mirrored here.
TEST(BuildCreateLPARPlanTest, RefusesBrokenRules) {
  const struct {
    std::string name;
    std::function<void(lparResourceModel&)> change;
    std::string summary;
    std::string detail;
  } cases[] = {
      {"no memory", [](auto& p) { p.DesiredMem = Int64::Null(); }, "Missing required attribute",
       "One of 'mem' or 'desired_mem' must be specified when all_resources is not set."},
      {"both memory aliases, equal", [](auto& p) { p.Mem = Int64::Known(4096); },
       "Conflicting attributes", "Only one of 'mem' or 'desired_mem' may be specified, not both."},
      {"procs and vcpus",
       [](auto& p) {
         // Two aliases of desired_procs; the expected detail is `resolveFloat64`'s own message
         // passed through.
         p.Procs = Float64::Known(2);
         p.Vcpus = Float64::Known(2);
       },
       "Conflicting attributes", "only one of the aliases for desired_procs may be specified"},
      {"shared with a dedicated sharing mode",
       [](auto& p) { p.SharingMode = String::Known("keep_idle_procs"); }, "Invalid attribute value",
       "When proc_mode is shared, sharing_mode must be one of: cap, uncap."},
      {"dedicated with cap",
       [](auto& p) {
         // `cap` belongs to shared mode only; dedicated mode lists its four allowed sharing modes
         // in the message.
         p.ProcMode = String::Known("ded");
         p.SharingMode = String::Known("cap");
       },
       "Invalid attribute value",
       "When proc_mode is ded, sharing_mode must be one of: keep_idle_procs, share_idle_procs, "
       "share_idle_procs_active, share_idle_procs_always."},
      {"capped with a weight",
       [](auto& p) {
         // A weight is refused with cap even though 5 is a plausible value, while uncap with
         // weight 0 (above) is accepted.
         p.SharingMode = String::Known("cap");
         p.UncappedWeight = Int64::Known(5);
       },
       "Invalid attribute combination",
       "uncapped_weight cannot be set when proc_mode is ded or sharing_mode is cap."},
      {"dedicated in pool 1",
       [](auto& p) {
         // Pool 1 is refused in dedicated mode, whereas the default pool 0 is silently dropped.
         p.ProcMode = String::Known("ded");
         p.SharedProcPoolID = Int64::Known(1);
       },
       "Invalid attribute combination", "shared_proc_pool_id cannot be set when proc_mode is ded."},
      {"boot mode on IBM i",
       [](auto& p) {
         // The environment rules are keyed on lpar_env: boot_mode is refused on os400 here and
         // accepted in the base aixlinux plan.
         p.LPAREnv = String::Known("os400");
         p.BootMode = String::Known("norm");
       },
       "Invalid attribute combination",
       "boot_mode can only be set when lpar_env is aixlinux or vioserver."},
      {"msp on aixlinux", [](auto& p) { p.Msp = Bool::Known(true); },
       "Invalid attribute combination", "msp can only be set when lpar_env is vioserver."},
      {"suspend on a VIOS",
       [](auto& p) {
         // Even setting suspend_capable to false counts as setting it on a vioserver.
         p.LPAREnv = String::Known("vioserver");
         p.SuspendCapable = Bool::Known(false);
       },
       "Invalid attribute combination",
       "suspend_capable can only be set when lpar_env is aixlinux or os400."},
      {"secure boot 10", [](auto& p) { p.SecureBoot = Int64::Known(10); },
       "Invalid attribute value", "secure_boot must be between 0 and 9."},
      {"secure boot -1 before the environment",
       [](auto& p) {
         // The expected message is the range one, not any rule about os400, so this case pins
         // which check reports first.
         p.LPAREnv = String::Known("os400");
         p.SecureBoot = Int64::Known(-1);
       },
       "Invalid attribute value", "secure_boot must be between 0 and 9."},
      {"huge pages on a VIOS",
       [](auto& p) {
         // Huge pages are allowed only on aixlinux, so a vioserver plan with any value fails.
         p.LPAREnv = String::Known("vioserver");
         p.MaxNumHugePages = Int64::Known(2);
       },
       "Invalid attribute combination",
       "max_num_huge_pages can only be set when lpar_env is aixlinux."},
      {"console slot on aixlinux", [](auto& p) { p.ConsoleSlot = String::Known("hmc"); },
       "Invalid attribute combination", "console_slot can only be set when lpar_env is os400."},
      {"electronic error reporting on aixlinux",
       [](auto& p) { p.ElectronicErrReporting = Bool::Known(true); },
       "Invalid attribute combination",
       "electronic_err_reporting can only be set when lpar_env is os400."},
      {"lower-case compatibility mode",
       [](auto& p) { p.LPARProcCompatMode = String::Known("power9"); }, "Invalid attribute value",
       "lpar_proc_compat_mode must be one of: default, POWER6, POWER6+, POWER6_enhanced, POWER7, "
       "POWER8, POWER9, POWER9_base, POWER10, POWER11."},
      {"maximum memory that does not fit",
       [](auto& p) { p.DesiredMem = Int64::Known(std::numeric_limits<std::int64_t>::max() - 1); },
       "Invalid attribute value",
       "Desired memory 9223372036854775806 MB is too large: the default maximum memory of 1.5 "
       "times the desired memory does not fit a 64-bit integer. Set max_mem explicitly."},
      {"processors whose double does not fit",
       [](auto& p) { p.DesiredProcs = Float64::Known(std::numeric_limits<double>::max()); },
       "Invalid attribute value",
       "desired_procs is too large: twice its value does not fit a number."},
  };
  // Same fresh-plan loop as above, but every case must fail, and only the error fields are
  // compared.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lparResourceModel plan = BasePlan();
    c.change(plan);
    const auto built = buildCreateLPARPlan(plan);
    ASSERT_FALSE(built.has_value());
    EXPECT_EQ(built.error().summary, c.summary);
    EXPECT_EQ(built.error().detail, c.detail);
  }
}

}  // namespace
}  // namespace vantrel::resource

// The checks `vantrel_lpar` makes before an apply: those of Create, made when Terraform
// validates the configuration, and the refusal of an update, made when it plans.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "resource/lpar/lpar_resource.h"
#include "resource/lpar/lpar_schema.h"

namespace vantrel::resource {
namespace {

using Change = std::function<void(lparResourceModel&)>;

// A block with what every partition needs; everything else left out.
lparResourceModel BaseConfig() {
  lparResourceModel config{};
  config.SystemName = tf::String::Known("sys1");
  config.Name = tf::String::Known("web");
  config.DesiredMem = tf::Int64::Known(4096);
  return config;
}

tf::Value Encoded(const Change& change) {
  lparResourceModel config = BaseConfig();
  change(config);
  return LPARResourceSchema().Encode(config);
}

tf::AttributePath At(std::string name) { return tf::AttributePath().Attribute(std::move(name)); }

virtualFCAdapterModel FCAdapter(std::vector<std::string> wwpns) {
  virtualFCAdapterModel adapter{};
  adapter.RemoteLparID = tf::Int64::Known(1);
  adapter.RemoteSlotNumber = tf::Int64::Known(30);
  std::vector<tf::String> values;
  for (std::string& wwpn : wwpns) values.push_back(tf::String::Known(std::move(wwpn)));
  adapter.WWPNs = tf::List<tf::String>::Known(std::move(values));
  return adapter;
}

TEST(LPARValidateConfigTest, ReportsCreateRulesAtTheirAttributeUnlessAValueIsUnknown) {
  const struct {
    const char* name;
    Change change;
    std::vector<tf::Diagnostic> want;
  } cases[] = {
      {"a valid block", [](auto&) {}, {}},
      {"memory given twice",
       [](auto& c) { c.Mem = tf::Int64::Known(2048); },
       {{.summary = "Conflicting attributes",
         .detail = "Only one of 'mem' or 'desired_mem' may be specified, not both.",
         .path = At("desired_mem")}}},
      {"memory given twice, once from an unknown value",
       [](auto& c) { c.Mem = tf::Int64::Unknown(); },
       {}},
      // Nothing to underline: the diagnostic is the block's.
      {"no memory",
       [](auto& c) { c.DesiredMem = tf::Int64::Null(); },
       {{.summary = "Missing required attribute",
         .detail = "One of 'mem' or 'desired_mem' must be specified when all_resources is not set.",
         .path = std::nullopt}}},
      {"no memory while all_resources is unknown",
       [](auto& c) {
         c.DesiredMem = tf::Int64::Null();
         c.AllResources = tf::Bool::Unknown();
       },
       {}},
      {"msp on the default environment",
       [](auto& c) { c.Msp = tf::Bool::Known(true); },
       {{.summary = "Invalid attribute combination",
         .detail = "msp can only be set when lpar_env is vioserver.",
         .path = At("msp")}}},
      {"msp while the environment is unknown",
       [](auto& c) {
         c.Msp = tf::Bool::Known(true);
         c.LPAREnv = tf::String::Unknown();
       },
       {}},
      {"a dedicated sharing mode on the default processor mode",
       [](auto& c) { c.SharingMode = tf::String::Known("keep_idle_procs"); },
       {{.summary = "Invalid attribute value",
         .detail = "When proc_mode is shared, sharing_mode must be one of: cap, uncap.",
         .path = At("sharing_mode")}}},
      {"a processor count under two of its names",
       [](auto& c) {
         c.Procs = tf::Float64::Known(2);
         c.Vcpus = tf::Float64::Known(2);
       },
       {{.summary = "Conflicting attributes",
         .detail = "only one of the aliases for desired_procs may be specified",
         .path = At("vcpus")}}},
      {"secure boot out of range",
       [](auto& c) { c.SecureBoot = tf::Int64::Known(10); },
       {{.summary = "Invalid attribute value",
         .detail = "secure_boot must be between 0 and 9.",
         .path = At("secure_boot")}}},
      {"a client adapter on a VIOS by the default role",
       [](auto& c) {
         c.LPAREnv = tf::String::Known("vioserver");
         c.VirtualFCAdapters =
             tf::NestedList<virtualFCAdapterModel>::Known({FCAdapter({"c0507601", "c0507602"})});
       },
       {{.summary = "Invalid attribute value",
         .detail = "virtual_fc_adapters client_or_server=client is only valid when lpar_env is "
                   "aixlinux or os400.",
         // The role is not written: the adapter that takes it by default is underlined.
         .path = At("virtual_fc_adapters").Index(0)}}},
      {"the second adapter's port names",
       [](auto& c) {
         c.VirtualFCAdapters = tf::NestedList<virtualFCAdapterModel>::Known(
             {FCAdapter({"c0507601", "c0507602"}), FCAdapter({"c0507603"})});
       },
       {{.summary = "Invalid attribute value",
         .detail = "virtual_fc_adapters wwpns must contain exactly 2 entries.",
         .path = At("virtual_fc_adapters").Index(1).Attribute("wwpns")}}},
      {"an adapter list not yet known",
       [](auto& c) {
         c.LPAREnv = tf::String::Known("vioserver");
         c.VirtualFCAdapters = tf::NestedList<virtualFCAdapterModel>::Unknown();
       },
       {}},
      {"an adapter whose partner is not yet known",
       [](auto& c) {
         virtualFCAdapterModel adapter = FCAdapter({"c0507601", "c0507602"});
         adapter.RemoteLparID = tf::Int64::Unknown();
         c.VirtualFCAdapters = tf::NestedList<virtualFCAdapterModel>::Known({adapter});
       },
       {}},
      {"a value the rule does not read stays unknown",
       [](auto& c) {
         virtualFCAdapterModel adapter = FCAdapter({"c0507601"});
         adapter.PhysicalFCs = tf::String::Unknown();
         c.VirtualFCAdapters = tf::NestedList<virtualFCAdapterModel>::Known({adapter});
       },
       {{.summary = "Invalid attribute value",
         .detail = "virtual_fc_adapters wwpns must contain exactly 2 entries.",
         .path = At("virtual_fc_adapters").Index(0).Attribute("wwpns")}}},
      {"a quote in a backing device of a vNIC",
       [](auto& c) {
         vnicBackingDeviceModel device{};
         device.ViosLparName = tf::String::Known("vios1");
         device.Capacity = tf::String::Known("2.0");
         vnicBackingDeviceModel quoted = device;
         quoted.Capacity = tf::String::Known("2\"0");
         vnicAdapterModel vnic{};
         vnic.BackingDevices = tf::NestedList<vnicBackingDeviceModel>::Known({device, quoted});
         c.VnicAdapters = tf::NestedList<vnicAdapterModel>::Known({vnic});
       },
       {{.summary = "Invalid attribute value",
         .detail = "vnic_adapters backing_devices capacity holds a double quote, which the "
                   "console reads as its own quoting.",
         .path = At("vnic_adapters")
                     .Index(0)
                     .Attribute("backing_devices")
                     .Index(1)
                     .Attribute("capacity")}}},
  };
  const auto resource = NewLPARResource();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tf::Diagnostics diagnostics;
    resource->ValidateConfig(Encoded(c.change), diagnostics);
    tf::Diagnostics want;
    for (const tf::Diagnostic& diagnostic : c.want) want.Add(diagnostic);
    EXPECT_EQ(diagnostics, want);
  }
}

TEST(LPARModifyPlanTest, RefusesAtPlanTimeWhatUpdateWouldRefuse) {
  const auto state = [](const Change& change) {
    lparResourceModel model = BaseConfig();
    model.ID = tf::String::Known("sys1/web");
    model.LPAREnv = tf::String::Known("aixlinux");
    model.ProcMode = tf::String::Known("shared");
    change(model);
    return LPARResourceSchema().Encode(model);
  };
  const auto refusal = [](const char* attributes) {
    return std::vector<tf::Diagnostic>{
        {.summary = "In-place update not supported",
         .detail = std::string("Modifying the following LPAR attributes is not supported on an "
                               "existing partition: ") +
                   attributes + ". Please delete and recreate the LPAR to change these values.",
         .path = std::nullopt}};
  };
  const struct {
    const char* name;
    Change plan;
    Change config;  // the configuration's difference from the plan
    std::vector<tf::Diagnostic> want;
  } cases[] = {
      {"a memory change goes ahead",
       [](auto& m) { m.DesiredMem = tf::Int64::Known(8192); },
       [](auto&) {},
       {}},
      {"the environment is refused, a processor mode is not",
       [](auto& m) {
         m.ProcMode = tf::String::Known("ded");
         m.LPAREnv = tf::String::Known("os400");
         m.LparID = tf::Int64::Known(9);
       },
       [](auto&) {}, refusal("lpar_env, lpar_id")},
      {"a value known only at apply is left to the apply",
       [](auto& m) { m.LPAREnv = tf::String::Unknown(); },
       [](auto& m) { m.LPAREnv = tf::String::Unknown(); },
       {}},
      {"another managed system replaces the partition",
       [](auto& m) {
         m.SystemName = tf::String::Known("sys2");
         m.ProcMode = tf::String::Known("ded");
       },
       [](auto&) {},
       {}},
  };
  const auto resource = NewLPARResource();
  auto* modifier = dynamic_cast<tf::ResourceWithModifyPlan*>(resource.get());
  ASSERT_NE(modifier, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const tf::Value planned = state(c.plan);
    const tf::Value config = state([&](auto& m) {
      c.plan(m);
      c.config(m);
    });
    tf::ModifyPlanResponse response{
        .plan = planned, .requires_replace = {}, .private_state = {}, .diagnostics = {}};
    modifier->ModifyPlan({.config = config,
                          .plan = planned,
                          .prior_state = state([](auto&) {}),
                          .private_state = {}},
                         response);
    tf::Diagnostics want;
    for (const tf::Diagnostic& diagnostic : c.want) want.Add(diagnostic);
    EXPECT_EQ(response.diagnostics, want);
  }
}

}  // namespace
}  // namespace vantrel::resource

// The checks of `vantrel_lpar_action` that its settings alone decide, made when Terraform
// validates the configuration.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "resource/lpar_action/lpar_action_resource.h"
#include "resource/lpar_action/lpar_action_schema.h"

namespace vantrel::resource {
namespace {

// Every case starts from a complete network boot configuration, applies one change, and compares
// the whole diagnostics list from ValidateConfig, so an extra or missing diagnostic fails the
// case.
TEST(LPARActionValidateConfigTest, ReportsBrokenSettingsAtTheirAttributeUnlessUnknown) {
  using ActionChange = std::function<void(lparActionResourceModel&)>;
  const auto at = [](const char* name) { return tf::AttributePath().Attribute(name); };
  // Reported once however many addresses are null, as the case with none shows; an address that is
  // set but empty points at that attribute instead.
  const tf::Diagnostic missing = {
      .summary = "Missing netboot parameters",
      .detail =
          "The netboot action needs netboot_server_ip, netboot_gateway_ip, netboot_client_ip "
          "and netboot_subnet_mask: the HMC command line has no network boot without them.",
      // Not written, so not to be underlined: the block is the place.
      .path = std::nullopt};
  // Each case names itself, changes the base model, and lists the diagnostics it expects, in
  // order.
  const struct {
    const char* name;
    ActionChange change;
    std::vector<tf::Diagnostic> want;
  } cases[] = {
      {"a network boot with its addresses", [](auto&) {}, {}},
      {"an action name in the wrong case",
       [](auto& m) { m.Action = tf::String::Known("Start"); },
       {{.summary = "Invalid action",
         .detail = "Action must be one of: start, netboot, sms, of, shutdown, hard_shutdown, "
                   "restart. Got: Start",
         .path = at("action")}}},
      {"an action not yet known", [](auto& m) { m.Action = tf::String::Unknown(); }, {}},
      {"an address missing", [](auto& m) { m.NetbootSubnetMask = tf::String::Null(); }, {missing}},
      {"an address missing while another is unknown",
       [](auto& m) {
         // An unknown client address puts off the whole missing-address check, even with the mask
         // null.
         m.NetbootSubnetMask = tf::String::Null();
         m.NetbootClientIP = tf::String::Unknown();
       },
       {}},
      {"no addresses at all: the console has no network boot without them",
       [](auto& m) {
         // Four null addresses still yield a single diagnostic.
         m.NetbootServerIP = tf::String::Null();
         m.NetbootGatewayIP = tf::String::Null();
         m.NetbootClientIP = tf::String::Null();
         m.NetbootSubnetMask = tf::String::Null();
       },
       {missing}},
      {"an empty gateway",
       [](auto& m) { m.NetbootGatewayIP = tf::String::Known(""); },
       {{.summary = missing.summary,
         .detail = missing.detail,
         .path = at("netboot_gateway_ip")}}},
      {"another action needs no addresses",
       [](auto& m) {
         // With another action, the network boot addresses are not checked.
         m.Action = tf::String::Known("sms");
         m.NetbootServerIP = tf::String::Null();
       },
       {}},
      {"a MAC address and a location code",
       [](auto& m) {
         // With both adapter selectors set, the error points at netboot_physical_location.
         m.NetbootMACAddress = tf::String::Known("8A5E12040002");
         m.NetbootPhysicalLoc = tf::String::Known("U9009.22A.78C3200-V4-C2-T1");
       },
       {{.summary = "Invalid netboot configuration",
         .detail = "netboot_mac_address and netboot_physical_location are mutually exclusive. "
                   "Specify only one.",
         .path = at("netboot_physical_location")}}},
  };
  // Never configured: validation needs no provider data.
  const auto resource = NewLPARActionResource();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lparActionResourceModel config{};
    config.SystemName = tf::String::Known("sys1");
    config.Name = tf::String::Known("web");
    config.Action = tf::String::Known("netboot");
    // Four valid addresses, so the unchanged base produces no diagnostic.
    config.NetbootServerIP = tf::String::Known("10.0.0.1");
    config.NetbootGatewayIP = tf::String::Known("10.0.0.254");
    config.NetbootClientIP = tf::String::Known("10.0.0.50");
    config.NetbootSubnetMask = tf::String::Known("255.255.255.0");
    c.change(config);
    tf::Diagnostics diagnostics;
    // Encoded through the schema, as Terraform would send the configuration.
    resource->ValidateConfig(LPARActionResourceSchema().Encode(config), diagnostics);
    tf::Diagnostics want;
    for (const tf::Diagnostic& diagnostic : c.want) want.Add(diagnostic);
    // Diagnostics are compared as a whole, so order and count both matter.
    EXPECT_EQ(diagnostics, want);
  }
}

}  // namespace
}  // namespace vantrel::resource

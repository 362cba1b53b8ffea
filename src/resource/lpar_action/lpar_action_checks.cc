#include "resource/lpar_action/lpar_action_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace vantrel::resource {
namespace {

constexpr std::array<std::string_view, 7> kActions = {"start",    "netboot",       "sms",    "of",
                                                      "shutdown", "hard_shutdown", "restart"};

}  // namespace

std::optional<PlanError> checkLPARAction(const lparActionResourceModel& model) {
  const std::string& action = model.Action.ValueString();
  if (std::ranges::find(kActions, action) == kActions.end()) {
    return PlanError{
        .summary = "Invalid action",
        .detail = fmt::format("Action must be one of: start, netboot, sms, of, shutdown, "
                              "hard_shutdown, restart. Got: {}",
                              action),
        .path = attributePath("action")};
  }
  if (action != "netboot") return std::nullopt;

  // The console boots over the network only with all four addresses (lpar_netboot -S -G -C
  // -K); it has no broadcast boot, and chsysstate knows no network boot mode.
  const struct {
    std::string_view name;
    const tf::String& value;
  } addresses[] = {
      {"netboot_server_ip", model.NetbootServerIP},
      {"netboot_gateway_ip", model.NetbootGatewayIP},
      {"netboot_client_ip", model.NetbootClientIP},
      {"netboot_subnet_mask", model.NetbootSubnetMask},
  };
  for (const auto& address : addresses) {
    if (!address.value.ValueString().empty()) continue;
    return decidedAlsoBy(
        PlanError{.summary = "Missing netboot parameters",
                  .detail = "The netboot action needs netboot_server_ip, netboot_gateway_ip, "
                            "netboot_client_ip and netboot_subnet_mask: the HMC command line "
                            "has no network boot without them.",
                  .path = attributePath(address.name)},
        {"action", "netboot_server_ip", "netboot_gateway_ip", "netboot_client_ip",
         "netboot_subnet_mask"});
  }
  if (!model.NetbootMACAddress.ValueString().empty() &&
      !model.NetbootPhysicalLoc.ValueString().empty()) {
    return decidedAlsoBy(
        PlanError{.summary = "Invalid netboot configuration",
                  .detail = "netboot_mac_address and netboot_physical_location are mutually "
                            "exclusive. Specify only one.",
                  .path = attributePath("netboot_physical_location")},
        {"action", "netboot_server_ip", "netboot_mac_address"});
  }
  return std::nullopt;
}

}  // namespace vantrel::resource

/*
 * Declares the attributes of the lpar_action resource once and binds each to its member of
 * lparActionResourceModel, so Decode and Encode convert between Terraform values and the model in
 * every request. The attributes that choose what Create does (system_name, name, action,
 * profile_name) force replacement, so changing one plans a new resource whose create runs the
 * action again. The other attributes only reach Update, which sends nothing to the console.
 */
#include "resource/lpar_action/lpar_action_schema.h"

namespace vantrel::resource {

// Builds the schema on the first call; later calls get the same object.
const tf::ModelSchema<lparActionResourceModel>& LPARActionResourceSchema() {
  using M = lparActionResourceModel;
  using tf::Computed;
  using tf::Optional;
  using tf::OptionalComputed;
  using tf::Required;
  // A function-local static, so C++ initialises it once, even when requests come in on several
  // threads. timeout is optional and computed with default 300, so an unset value plans as 300
  // rather than null. id and state are computed only: Create sets both, and Read refreshes state.
  static const auto schema =
      tf::ModelSchema<M>()
          .Description("Performs power actions on an LPAR (start, stop, restart, netboot, etc.).")
          .Add("id", &M::ID, Computed().Description("Resource identifier."))
          .Add("system_name", &M::SystemName,
               Required().Description("Name of the managed system.").RequiresReplace())
          .Add("name", &M::Name, Required().Description("Name of the LPAR.").RequiresReplace())
          .Add("action", &M::Action,
               Required()
                   .Description("Action to perform: start, netboot, sms, of (Open Firmware), "
                                "shutdown, hard_shutdown, restart.")
                   .RequiresReplace())
          .Add("profile_name", &M::ProfileName,
               Optional()
                   .Description("Profile name to use when starting the LPAR. If not specified, "
                                "the default profile is used.")
                   .RequiresReplace())
          .Add("force", &M::Force,
               Optional().Description(
                   "Force the action even if the LPAR is already running. For sms and of "
                   "actions, this will shut down the LPAR first. A netboot always shuts a "
                   "running LPAR down (lpar_netboot -i). Default: false."))
          .Add("wait_for_state", &M::WaitForState,
               Optional().Description(
                   "Wait for the LPAR to reach this state after the action. For start actions, "
                   "typically 'Running'. For shutdown, typically 'Not Activated'."))
          .Add("timeout", &M::Timeout,
               OptionalComputed()
                   .Default(tf::Value::Int64(300))
                   .Description("Timeout in seconds to wait for the desired state. Default: 300 "
                                "(5 minutes)."))
          .Add("state", &M::State,
               Computed().Description("Current state of the LPAR after the action."))
          .Add("netboot_server_ip", &M::NetbootServerIP,
               Optional().Description("BOOTP/TFTP server IP address. Required for netboot action."))
          .Add("netboot_gateway_ip", &M::NetbootGatewayIP,
               Optional().Description("Gateway IP address. Required for netboot action."))
          .Add("netboot_client_ip", &M::NetbootClientIP,
               Optional().Description(
                   "Client IP address for the LPAR. Required for netboot action."))
          .Add("netboot_subnet_mask", &M::NetbootSubnetMask,
               Optional().Description("Subnet mask. Required for netboot action."))
          .Add("netboot_mac_address", &M::NetbootMACAddress,
               Optional().Description("MAC address of the network adapter to use for netboot. "
                                      "Mutually exclusive with netboot_physical_location."))
          .Add("netboot_physical_location", &M::NetbootPhysicalLoc,
               Optional().Description(
                   "Physical location code of the network adapter to use for netboot. Mutually "
                   "exclusive with netboot_mac_address."))
          .Add("netboot_speed", &M::NetbootSpeed,
               Optional().Description("Network speed: auto (default), 100, 1000, etc."))
          .Add("netboot_duplex", &M::NetbootDuplex,
               Optional().Description("Network duplex: auto (default), full, half."));
  // Returned by reference; every caller shares this one object.
  return schema;
}

}  // namespace vantrel::resource

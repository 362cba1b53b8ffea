/*
 * Carries one lpar_action resource's attributes as Terraform typed values, which
 * LPARActionResourceSchema binds member by member for Decode and Encode. Create fills ID and
 * State, and reads the Netboot fields only for the netboot action.
 */
#ifndef VANTREL_RESOURCE_LPAR_ACTION_LPAR_ACTION_MODEL_H_
#define VANTREL_RESOURCE_LPAR_ACTION_LPAR_ACTION_MODEL_H_

#include "tfplugin/values/typed.h"

namespace vantrel::resource {

// One `vantrel_lpar_action` resource: a power action performed once on a partition.
struct lparActionResourceModel {
  tf::String ID;
  tf::String SystemName;
  tf::String Name;
  tf::String Action;
  tf::String ProfileName;
  tf::Bool Force;
  tf::String WaitForState;
  tf::Int64 Timeout;
  tf::String State;
  tf::String NetbootServerIP;
  tf::String NetbootGatewayIP;
  tf::String NetbootClientIP;
  tf::String NetbootSubnetMask;
  tf::String NetbootMACAddress;
  tf::String NetbootPhysicalLoc;
  tf::String NetbootSpeed;
  tf::String NetbootDuplex;
};

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_ACTION_LPAR_ACTION_MODEL_H_

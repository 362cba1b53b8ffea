#ifndef VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_ETHERNET_H_
#define VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_ETHERNET_H_

// chhwres -r virtualio --rsubtype eth -o a|r|s: a virtual Ethernet adapter added to a
// running partition with RMC, removed from it, or changed while it runs (dynamic LPAR). A running
// adapter takes new VLAN settings (ieee_virtual_eth, addl_vlan_ids); its port VLAN and switch
// only with --allownetdisrupt, and the rest only in a profile. Only what the partition holds
// now changes, never its profiles. chhwres.cc hands these over.

#include <string_view>

#include "hmcsim/console/command_registry.h"
#include "hmcsim/commands/hmc_command.h"

namespace vantrel::hmcsim::commands {

// `usage` is chhwres's.
[[nodiscard]] shell::Outcome ChangeVirtualEthernet(const CommandContext& context,
                                                   const HmcArguments& arguments,
                                                   std::string_view usage);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_DLPAR_CHHWRES_ETHERNET_H_

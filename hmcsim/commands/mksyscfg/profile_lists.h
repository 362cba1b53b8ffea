#ifndef VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_LISTS_H_
#define VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_LISTS_H_

// The list attributes of a partition profile as mksyscfg -r prof and chsyscfg -r prof take
// them: io_slots and the virtual adapter lists, each set whole ("attr=a,b"), added to
// ("attr+=a") or taken from ("attr-=a"). What is taken is named by its slot: the virtual
// slot number, or the DRC index of a physical slot; a whole element names its slot too.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "hmcsim/commands/config_data.h"
#include "hmcsim/world/partition.h"

namespace vantrel::hmcsim::commands {

// Whether `name`, without a trailing "+" or "-", is one of the list attributes.
[[nodiscard]] bool IsProfileList(std::string_view name);

// Applies the list attributes among `attributes` to `profile` of the partition named
// `partition_name`, in the order given; other attributes are left alone. The error is the
// console's message: an element that does not read, something to take that the profile does
// not have.
[[nodiscard]] std::expected<void, std::string> ApplyProfileLists(
    const std::vector<ConfigAttribute>& attributes, std::string_view partition_name,
    PartitionProfile& profile);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_LISTS_H_

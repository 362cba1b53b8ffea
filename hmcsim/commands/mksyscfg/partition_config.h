#ifndef VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PARTITION_CONFIG_H_
#define VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PARTITION_CONFIG_H_

// What mksyscfg -r lpar -i describes: a new partition and its first profile, read from the
// configuration data and checked on their own (names, numbers, ranges, adapter forms). The
// checks against the managed system come when the partition is added (partition_creation).

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/config_data.h"
#include "hmcsim/world/partition.h"

namespace vantrel::hmcsim::commands {

// The longest partition or profile name the console takes.
inline constexpr std::size_t kMaxNameLength = 31;

// The console's message for a partition or profile (`what`) name above kMaxNameLength.
[[nodiscard]] std::string NameTooLongMessage(std::string_view what, std::string_view name);

// The console's message for minimum, desired and maximum values (of `what`: memory,
// processors ...) out of order.
template <typename T>
[[nodiscard]] std::string RangeMessage(std::string_view what, T min, T desired, T max) {
  return fmt::format(
      "HSCL0593 The {} values are not valid: the minimum ({}) must not be greater than the "
      "desired ({}), nor the desired greater than the maximum ({}).",
      what, min, desired, max);
}

// The partition, not activated, holding its one profile, which is also its default. Its
// id is 0 when the data gives none (the system picks one); its current resources and
// adapters are the profile's. An empty vswitch of an Ethernet adapter stands for the
// system's default switch, and partners are as written (by ID, by name or both). The error
// is the console's message.
[[nodiscard]] std::expected<Partition, std::string> ReadPartitionConfig(
    const std::vector<ConfigAttribute>& attributes);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PARTITION_CONFIG_H_

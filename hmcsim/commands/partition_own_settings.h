#ifndef VANTREL_HMCSIM_COMMANDS_PARTITION_OWN_SETTINGS_H_
#define VANTREL_HMCSIM_COMMANDS_PARTITION_OWN_SETTINGS_H_

// The settings of a partition itself rather than of a profile that mksyscfg -r lpar takes
// when it creates a partition and chsyscfg -r lpar changes later (lpar_avail_priority, msp,
// time_ref, suspend_capable, the virtual TPM, secure_boot ...): one set of value checks for
// both commands, the kinds of partition a setting is for, the system support some need, and
// how they are stored.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hmcsim/commands/config_values.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::commands {

// The settings configuration data gives; absent ones are nullopt (or missing from
// `printed_once_set`).
struct OwnSettings {
  std::optional<int> lpar_avail_priority;
  std::optional<bool> allow_perf_collection;
  std::optional<bool> time_ref;
  std::optional<bool> suspend_capable;
  std::optional<bool> simplified_remote_restart_capable;
  std::optional<bool> vtpm_enabled;
  // The settings the console prints only once set (msp, secure_boot, description ...), as
  // given, in the console's print order.
  std::vector<std::pair<std::string, std::string>> printed_once_set;
};

// Every attribute name OwnSettings reads.
[[nodiscard]] const std::vector<std::string_view>& OwnSettingNames();

// Reads the settings among `values`; a value the console refuses (HSCL3410) is kept in
// `values` and left out.
[[nodiscard]] OwnSettings ReadOwnSettings(ConfigValues& values);

// Settings that only some kinds of partition (`lpar_env`) take: msp only a Virtual I/O Server,
// os400_restricted_io_mode only IBM i. The error is the console's HSCL0596 message.
[[nodiscard]] std::expected<void, std::string> CheckOwnSettingsFor(const OwnSettings& settings,
                                                                   std::string_view lpar_env);

// Whether `system` supports what is being switched on: partitions that can be suspended and
// partitions that can be remote restarted. The error is the console's HSCL0597 message.
[[nodiscard]] std::expected<void, std::string> CheckOwnSettingsSupported(
    const ManagedSystem& system, bool suspend_capable, bool remote_restart_capable);

// Stores the settings given in `partition`, leaving the others as they are; one printed only
// once set takes its place in the console's print order.
void ApplyOwnSettings(const OwnSettings& settings, Partition& partition);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_PARTITION_OWN_SETTINGS_H_

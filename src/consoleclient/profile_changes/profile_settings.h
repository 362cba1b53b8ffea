#ifndef VANTREL_CONSOLECLIENT_PROFILE_CHANGES_PROFILE_SETTINGS_H_
#define VANTREL_CONSOLECLIENT_PROFILE_CHANGES_PROFILE_SETTINGS_H_

// Single settings of a partition profile, changed with `chsyscfg -r prof`: memory,
// processors, processing units, sharing mode, boot mode, the virtual slot maximum and the
// physical I/O slots. Only the profile changes; the console keeps its other attributes and
// refuses inconsistent values (minimum above desired, desired above maximum), which come
// back wrapped in the operation's message.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Sets the profile's minimum, desired and maximum memory in MB.
[[nodiscard]] Status ModifyProfileMemory(const Client& client, std::string_view system_name,
                                         std::string_view lpar_name, std::string_view profile_name,
                                         std::int64_t min_mem, std::int64_t desired_mem,
                                         std::int64_t max_mem);
// Sets the profile's minimum, desired and maximum (virtual) processors.
[[nodiscard]] Status ModifyProfileProcessors(const Client& client, std::string_view system_name,
                                             std::string_view lpar_name,
                                             std::string_view profile_name, std::int64_t min_procs,
                                             std::int64_t desired_procs, std::int64_t max_procs);
// Sets the profile's minimum, desired and maximum processing units (two decimals).
[[nodiscard]] Status ModifyProfileProcUnits(const Client& client, std::string_view system_name,
                                            std::string_view lpar_name,
                                            std::string_view profile_name, double min_units,
                                            double desired_units, double max_units);
// Sets the profile's sharing mode and uncapped weight together.
[[nodiscard]] Status ModifyProfileSharingMode(const Client& client, std::string_view system_name,
                                              std::string_view lpar_name,
                                              std::string_view profile_name,
                                              std::string_view sharing_mode,
                                              std::int64_t uncapped_weight);
// Sets the mode the partition boots in when activated with this profile ("norm", "sms" ...).
[[nodiscard]] Status ModifyProfileBootMode(const Client& client, std::string_view system_name,
                                           std::string_view lpar_name,
                                           std::string_view profile_name,
                                           std::string_view boot_mode);
// Sets the highest virtual slot number the profile allows.
[[nodiscard]] Status ModifyProfileMaxVirtualSlots(const Client& client,
                                                  std::string_view system_name,
                                                  std::string_view lpar_name,
                                                  std::string_view profile_name,
                                                  std::int64_t max_slots);

// Replaces the profile's physical I/O slots with `slot_configs`, each
// "<drc index>/<pool>/<required>" as the console writes them.
[[nodiscard]] Status SetProfileIOSlots(const Client& client, std::string_view system_name,
                                       std::string_view lpar_name, std::string_view profile_name,
                                       const std::vector<std::string>& slot_configs);
// Adds the physical slot `drc_index` to the profile (no I/O pool), required or not.
[[nodiscard]] Status AddIOSlotToProfile(const Client& client, std::string_view system_name,
                                        std::string_view lpar_name, std::string_view profile_name,
                                        std::string_view drc_index, bool required);
// Removes the physical slot `drc_index` from the profile.
[[nodiscard]] Status RemoveIOSlotFromProfile(const Client& client, std::string_view system_name,
                                             std::string_view lpar_name,
                                             std::string_view profile_name,
                                             std::string_view drc_index);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_PROFILE_CHANGES_PROFILE_SETTINGS_H_

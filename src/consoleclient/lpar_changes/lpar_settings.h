#ifndef VANTREL_CONSOLECLIENT_LPAR_CHANGES_LPAR_SETTINGS_H_
#define VANTREL_CONSOLECLIENT_LPAR_CHANGES_LPAR_SETTINGS_H_

// Single settings of a partition and of its profiles, each changed by one `chsyscfg`
// command. Names inside the `-i` list that the console would read as separators (commas,
// double quotes) are refused before anything is sent (attribute_value.h).

#include <cstdint>
#include <string_view>

#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Gives the partition a new name; an error means the name did not change.
[[nodiscard]] Status RenameLPAR(const Client& client, std::string_view system_name,
                                std::string_view old_name, std::string_view new_name);
// Whether the partition starts when its system powers on.
[[nodiscard]] Status SetLPARAutoStart(const Client& client, std::string_view system_name,
                                      std::string_view lpar_name, bool enabled);
// The partition's keylock position ("norm" or "manual").
[[nodiscard]] Status SetLPARKeylock(const Client& client, std::string_view system_name,
                                    std::string_view lpar_name, std::string_view position);
// The profile the partition is activated with by default.
[[nodiscard]] Status SetLPARDefaultProfile(const Client& client, std::string_view system_name,
                                           std::string_view lpar_name,
                                           std::string_view profile_name);
// A profile's memory in MB; a value of 0 or less is left as it is. The running partition is
// not touched.
[[nodiscard]] Status SetLPARProfileMemory(const Client& client, std::string_view system_name,
                                          std::string_view lpar_name,
                                          std::string_view profile_name,
                                          std::int64_t desired_mb, std::int64_t min_mb,
                                          std::int64_t max_mb);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_LPAR_CHANGES_LPAR_SETTINGS_H_

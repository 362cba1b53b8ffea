#ifndef VANTREL_CONSOLECLIENT_LPAR_CHANGES_LPAR_SETTINGS_H_
#define VANTREL_CONSOLECLIENT_LPAR_CHANGES_LPAR_SETTINGS_H_

// Single settings of a partition and of its profiles, each changed by one `chsyscfg`
// command. Names inside the `-i` list that the console would read as separators (commas,
// double quotes) are refused before anything is sent (attribute_value.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
                                          std::string_view lpar_name, std::string_view profile_name,
                                          std::int64_t desired_mb, std::int64_t min_mb,
                                          std::int64_t max_mb);

// A console attribute and its value as the console writes it ("lpar_avail_priority", "191").
using ConsoleAttribute = std::pair<std::string, std::string>;

// Sets the partition attributes `attributes` in one `chsyscfg -r lpar` command; each value is
// checked as a text attribute (attribute_value.h) before anything is sent.
[[nodiscard]] Status SetLPARAttributes(const Client& client, std::string_view system_name,
                                       std::string_view lpar_name,
                                       const std::vector<ConsoleAttribute>& attributes);
// Sets the profile attributes `attributes` in one `chsyscfg -r prof` command, checked
// likewise. The running partition is not touched.
[[nodiscard]] Status SetLPARProfileAttributes(const Client& client, std::string_view system_name,
                                              std::string_view lpar_name,
                                              std::string_view profile_name,
                                              const std::vector<ConsoleAttribute>& attributes);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_LPAR_CHANGES_LPAR_SETTINGS_H_

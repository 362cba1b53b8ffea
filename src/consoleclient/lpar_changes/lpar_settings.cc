/*
 * Changes single partition and profile settings with one chsyscfg command each, built by
 * chsyscfgCommand and run by runChange with a message naming the partition and system. Partition
 * settings use the lpar resource and find the partition by name; profile settings use prof and
 * find the profile by its name together with lpar_name. The first list passed to chsyscfgCommand
 * holds name and value pairs; the optional second list holds ready-made attribute=value strings,
 * as auto_start and the memory sizes show.
 */
#include "consoleclient/lpar_changes/lpar_settings.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "consoleclient/lpar_changes/change_command.h"

namespace vantrel::console {

Status RenameLPAR(const Client& client, std::string_view system_name, std::string_view old_name,
                  std::string_view new_name) {
  // The partition is found by its old name in the name attribute, and new_name carries the
  // replacement.
  return runChange(
      client, chsyscfgCommand("lpar", system_name, {{"name", old_name}, {"new_name", new_name}}),
      fmt::format("failed to rename LPAR {} to {} on {}", old_name, new_name, system_name));
}

Status SetLPARAutoStart(const Client& client, std::string_view system_name,
                        std::string_view lpar_name, bool enabled) {
  return runChange(
      client,
      chsyscfgCommand("lpar", system_name, {{"name", lpar_name}},
                      {fmt::format("auto_start={}", enabled ? 1 : 0)}),
      fmt::format("failed to set auto-start for LPAR {} on {}", lpar_name, system_name));
}

Status SetLPARKeylock(const Client& client, std::string_view system_name,
                      std::string_view lpar_name, std::string_view position) {
  // The position goes out as given; it is not compared against the allowed positions here.
  return runChange(
      client, chsyscfgCommand("lpar", system_name, {{"name", lpar_name}, {"keylock", position}}),
      fmt::format("failed to set keylock for LPAR {} on {}", lpar_name, system_name));
}

Status SetLPARDefaultProfile(const Client& client, std::string_view system_name,
                             std::string_view lpar_name, std::string_view profile_name) {
  return runChange(
      client,
      chsyscfgCommand("lpar", system_name,
                      {{"name", lpar_name}, {"default_profile", profile_name}}),
      fmt::format("failed to set default profile for LPAR {} on {}", lpar_name, system_name));
}

Status SetLPARProfileMemory(const Client& client, std::string_view system_name,
                            std::string_view lpar_name, std::string_view profile_name,
                            std::int64_t desired_mb, std::int64_t min_mb, std::int64_t max_mb) {
  // Only positive sizes are sent. Example: desired 4096, min 0 and max 8192 give desired_mem=4096
  // and max_mem=8192 with no min_mem; with all three at 0 or less the list is empty.
  std::vector<std::string> sizes;
  if (desired_mb > 0) sizes.push_back(fmt::format("desired_mem={}", desired_mb));
  if (min_mb > 0) sizes.push_back(fmt::format("min_mem={}", min_mb));
  if (max_mb > 0) sizes.push_back(fmt::format("max_mem={}", max_mb));
  return runChange(
      client,
      chsyscfgCommand("prof", system_name, {{"name", profile_name}, {"lpar_name", lpar_name}},
                      sizes),
      fmt::format("failed to set LPAR profile memory for {} on {}", lpar_name, system_name));
}

Status SetLPARAttributes(const Client& client, std::string_view system_name,
                         std::string_view lpar_name,
                         const std::vector<ConsoleAttribute>& attributes) {
  // The name goes first so the partition is identified before the caller's attributes, which
  // follow in their given order without filtering.
  std::vector<TextAttribute> texts = {{"name", lpar_name}};
  for (const auto& [name, value] : attributes) texts.emplace_back(name, value);
  return runChange(client, chsyscfgCommand("lpar", system_name, texts),
                   fmt::format("failed to change LPAR {} on {}", lpar_name, system_name));
}

Status SetLPARProfileAttributes(const Client& client, std::string_view system_name,
                                std::string_view lpar_name, std::string_view profile_name,
                                const std::vector<ConsoleAttribute>& attributes) {
  // The profile is identified by its name and lpar_name together, ahead of the caller's
  // attributes.
  std::vector<TextAttribute> texts = {{"name", profile_name}, {"lpar_name", lpar_name}};
  for (const auto& [name, value] : attributes) texts.emplace_back(name, value);
  return runChange(client, chsyscfgCommand("prof", system_name, texts),
                   fmt::format("failed to change profile {} of LPAR {} on {}", profile_name,
                               lpar_name, system_name));
}

}  // namespace vantrel::console

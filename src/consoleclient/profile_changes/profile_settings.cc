/*
 * Builds `chsyscfg -r prof` attribute lists for single profile settings and runs each through
 * runChange. Numbers are formatted straight into "name=value" strings, text values go through
 * attributeListValue and slot indexes through adapterStringField, and the resulting Result list is
 * handed to changeProfile. changeProfile gives every failure the same "<what> <profile>" prefix,
 * whether it is a refused value or an error from the console. The functions share no state and may
 * be called in any order; each sends one command.
 */
#include "consoleclient/profile_changes/profile_settings.h"

#include <fmt/format.h>

#include "common/go_format.h"
#include "consoleclient/lpar_changes/attribute_value.h"
#include "consoleclient/lpar_changes/change_command.h"
#include "consoleclient/profile_changes/profile_command.h"

namespace vantrel::console {
namespace {

// Runs `chsyscfg -r prof` with `attributes`, or fails with the refusal of a value; either
// failure wrapped in "<what> <profile>".
Status changeProfile(const Client& client, std::string_view system_name, std::string_view lpar_name,
                     std::string_view profile_name,
                     const Result<std::vector<std::string>>& attributes, std::string_view what) {
  // The message is built before the branch so that a refused value and a console failure carry the
  // same prefix, e.g. what "failed to modify boot mode for profile" and profile "default" give
  // "failed to modify boot mode for profile default".
  const std::string message = fmt::format("{} {}", what, profile_name);
  // A refusal is passed to runChange as an unexpected command rather than returned directly, so it
  // is wrapped like any console error; profileChangeCommand is then never called.
  if (!attributes) return runChange(client, std::unexpected(attributes.error()), message);
  return runChange(client, profileChangeCommand(system_name, profile_name, lpar_name, *attributes),
                   message);
}

// "<name>=<value>" with a text value checked and escaped for the list.
Result<std::vector<std::string>> textAttribute(std::string_view name, std::string_view value,
                                               std::vector<std::string> numbers = {}) {
  // attributeListValue checks the value for the named attribute; its error is returned unchanged
  // and no attribute list is built.
  const Result<std::string> escaped = attributeListValue(name, value);
  if (!escaped) return std::unexpected(escaped.error());
  // The text attribute is inserted in front of any numeric attributes passed in, so sharing mode
  // "uncap" with weight 128 gives {"sharing_mode=<escaped uncap>", "uncap_weight=128"}.
  numbers.insert(numbers.begin(), fmt::format("{}={}", name, *escaped));
  return numbers;
}

// `io_slots<assign><drc index><tail>`, or the refusal of an index that would move the
// fields of the slot entry.
Result<std::vector<std::string>> ioSlotChange(std::string_view assign, std::string_view drc_index,
                                              std::string_view tail) {
  // The index is checked as a field of the slot entry before anything is formatted, so a refused
  // index never reaches the console.
  const Result<std::string> drc = adapterStringField("drc_index", drc_index);
  if (!drc) return std::unexpected(drc.error());
  // The pieces are joined with nothing between them: "+=", index X and tail "//1" give
  // "io_slots+=X//1", while "-=" with an empty tail gives "io_slots-=X".
  return std::vector<std::string>{fmt::format("io_slots{}{}{}", assign, *drc, tail)};
}

}  // namespace

Status ModifyProfileMemory(const Client& client, std::string_view system_name,
                           std::string_view lpar_name, std::string_view profile_name,
                           std::int64_t min_mem, std::int64_t desired_mem, std::int64_t max_mem) {
  // The three values are not compared here; a minimum above the desired value reaches the console,
  // and its refusal comes back under this message.
  return changeProfile(client, system_name, lpar_name, profile_name,
                       std::vector<std::string>{fmt::format("min_mem={}", min_mem),
                                                fmt::format("desired_mem={}", desired_mem),
                                                fmt::format("max_mem={}", max_mem)},
                       "failed to modify memory for profile");
}

Status ModifyProfileProcessors(const Client& client, std::string_view system_name,
                               std::string_view lpar_name, std::string_view profile_name,
                               std::int64_t min_procs, std::int64_t desired_procs,
                               std::int64_t max_procs) {
  return changeProfile(client, system_name, lpar_name, profile_name,
                       std::vector<std::string>{fmt::format("min_procs={}", min_procs),
                                                fmt::format("desired_procs={}", desired_procs),
                                                fmt::format("max_procs={}", max_procs)},
                       "failed to modify processors for profile");
}

Status ModifyProfileProcUnits(const Client& client, std::string_view system_name,
                              std::string_view lpar_name, std::string_view profile_name,
                              double min_units, double desired_units, double max_units) {
  // Each value passes through FormatFixed with precision 2 before it is put into its attribute
  // string.
  return changeProfile(
      client, system_name, lpar_name, profile_name,
      std::vector<std::string>{fmt::format("min_proc_units={}", FormatFixed(min_units, 2)),
                               fmt::format("desired_proc_units={}", FormatFixed(desired_units, 2)),
                               fmt::format("max_proc_units={}", FormatFixed(max_units, 2))},
      "failed to modify proc units for profile");
}

Status ModifyProfileSharingMode(const Client& client, std::string_view system_name,
                                std::string_view lpar_name, std::string_view profile_name,
                                std::string_view sharing_mode, std::int64_t uncapped_weight) {
  // Mode and weight travel in one command. A refused mode text stops both, because textAttribute
  // then returns an error instead of a list.
  return changeProfile(client, system_name, lpar_name, profile_name,
                       textAttribute("sharing_mode", sharing_mode,
                                     {fmt::format("uncap_weight={}", uncapped_weight)}),
                       "failed to modify sharing mode for profile");
}

Status ModifyProfileBootMode(const Client& client, std::string_view system_name,
                             std::string_view lpar_name, std::string_view profile_name,
                             std::string_view boot_mode) {
  // The boot mode is the only attribute, checked and escaped by textAttribute with no numbers
  // appended.
  return changeProfile(client, system_name, lpar_name, profile_name,
                       textAttribute("boot_mode", boot_mode),
                       "failed to modify boot mode for profile");
}

Status ModifyProfileMaxVirtualSlots(const Client& client, std::string_view system_name,
                                    std::string_view lpar_name, std::string_view profile_name,
                                    std::int64_t max_slots) {
  // A single numeric attribute, unchecked here; the console decides whether the number is
  // acceptable.
  return changeProfile(client, system_name, lpar_name, profile_name,
                       std::vector<std::string>{fmt::format("max_virtual_slots={}", max_slots)},
                       "failed to modify max virtual slots for profile");
}

Status SetProfileIOSlots(const Client& client, std::string_view system_name,
                         std::string_view lpar_name, std::string_view profile_name,
                         const std::vector<std::string>& slot_configs) {
  // Each entry is one slot: its own slashes are the console's fields, a comma or a double
  // quote would split or end the list.
  Result<std::vector<std::string>> attributes = std::vector<std::string>{};
  // The escaped entries collect here; the attribute list itself stays empty until every slot has
  // passed.
  std::vector<std::string> entries;
  for (const std::string& slot : slot_configs) {
    const Result<std::string> escaped = attributeListValue("io_slots", slot);
    // At the first refused slot the error replaces the list and the loop stops, so the later slots
    // are never checked.
    if (!escaped) {
      attributes = std::unexpected(escaped.error());
      break;
    }
    entries.push_back(*escaped);
  }
  // Only a list that is still valid gets the joined io_slots attribute; an empty slot_configs
  // still reaches listAttribute with no entries.
  if (attributes) attributes->push_back(listAttribute("io_slots", "=", entries));
  return changeProfile(client, system_name, lpar_name, profile_name, attributes,
                       "failed to set I/O slots for profile");
}

// The pool field stays empty between the two slashes, and the required flag becomes 1 or 0
// according to `required`.
Status AddIOSlotToProfile(const Client& client, std::string_view system_name,
                          std::string_view lpar_name, std::string_view profile_name,
                          std::string_view drc_index, bool required) {
  // "<drc index>/<pool>/<required>", the pool left empty as the console's own lists do.
  return changeProfile(client, system_name, lpar_name, profile_name,
                       ioSlotChange("+=", drc_index, required ? "//1" : "//0"),
                       "failed to add I/O slot to profile");
}

// Removal sends only the index, with no pool or flag fields after it.
Status RemoveIOSlotFromProfile(const Client& client, std::string_view system_name,
                               std::string_view lpar_name, std::string_view profile_name,
                               std::string_view drc_index) {
  return changeProfile(client, system_name, lpar_name, profile_name,
                       ioSlotChange("-=", drc_index, ""), "failed to remove I/O slot from profile");
}

}  // namespace vantrel::console

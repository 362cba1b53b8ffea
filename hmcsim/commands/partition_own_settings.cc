/*
 * Reads, checks and stores the settings that belong to a partition itself. ReadOwnSettings takes
 * the fixed-type settings from ConfigValues as a ranged integer or as flags. It then walks
 * OptionalPartitionSettingNames for the settings printed only once set, refusing any value
 * OwnSettingValueValid rejects and keeping the rest in print order. The two Check functions test
 * the gathered settings against the partition's kind and the system's capabilities.
 * ApplyOwnSettings then writes only the given settings into a Partition, placing each
 * printed-once-set one in optional_settings by its rank in OptionalPartitionSettingNames.
 */
#include "hmcsim/commands/partition_own_settings.h"

#include <algorithm>

#include <fmt/format.h>

#include "hmcsim/commands/partition_records.h"

namespace vantrel::hmcsim::commands {
namespace {

// Whether `text` is a value the setting `name`, printed only once set, takes.
bool OwnSettingValueValid(std::string_view name, const std::string& text) {
  // description takes any text, even empty; vtpm_version takes only the two listed strings, and
  // vtpm_encryption takes any non-empty text.
  if (name == "description") return true;
  if (name == "vtpm_version") return text == "1.2" || text == "2.0";
  if (name == "vtpm_encryption") return !text.empty();
  // secure_boot must be a whole number from 0 to 9, as ReadInteger with those bounds accepts.
  // Every other name in OptionalPartitionSettingNames (msp, os400_restricted_io_mode,
  // migration_disabled ...) must read as a flag.
  if (name == "secure_boot") return ReadInteger(text, 0, 9).has_value();
  return ReadFlag(text).has_value();
}

// True when `name` was given among the printed-once-set settings. The fixed-type settings are not
// searched, so only names from OptionalPartitionSettingNames can match.
bool OwnSettingGiven(const OwnSettings& settings, std::string_view name) {
  return std::ranges::any_of(settings.printed_once_set,
                             [&](const auto& setting) { return setting.first == name; });
}

std::string OwnSettingOnlyValidFor(std::string_view attribute, std::string_view kind) {
  return fmt::format("HSCL0596 The attribute {} is only valid for {}.", attribute, kind);
}

// Replaces the setting, or inserts it before the first one the console prints after it.
void SetPrintedOnceSet(Partition& partition, const std::string& name, const std::string& value) {
  auto& settings = partition.optional_settings;
  // An existing entry keeps its position and only takes the new value, so a name never appears
  // twice in optional_settings.
  const auto same = std::ranges::find(settings, name, &std::pair<std::string, std::string>::first);
  if (same != settings.end()) {
    same->second = value;
    return;
  }
  // Rank is the index in OptionalPartitionSettingNames, and a name absent from it ranks at the
  // list's size, after every known name. Example: with msp and description stored, secure_boot
  // (rank 6) goes before description (rank 8), the first entry ranked above it. When none ranks
  // higher, find_if returns end and the setting is appended.
  const auto& order = OptionalPartitionSettingNames();
  const auto rank = [&](std::string_view setting) {
    return std::ranges::find(order, setting) - order.begin();
  };
  const auto later = std::ranges::find_if(
      settings, [&](const auto& setting) { return rank(setting.first) > rank(name); });
  settings.insert(later, {name, value});
}

}  // namespace

const std::vector<std::string_view>& OwnSettingNames() {
  // Built once on first call: the six fixed-type names come first, then the printed-once-set names
  // in print order, fifteen names in all.
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> names = {"lpar_avail_priority",
                                           "allow_perf_collection",
                                           "time_ref",
                                           "suspend_capable",
                                           "simplified_remote_restart_capable",
                                           "vtpm_enabled"};
    const auto& printed = OptionalPartitionSettingNames();
    names.insert(names.end(), printed.begin(), printed.end());
    return names;
  }();
  return kNames;
}

OwnSettings ReadOwnSettings(ConfigValues& values) {
  OwnSettings settings;
  // Only a value Integer accepts within 0 to 255 is stored; otherwise the field stays nullopt.
  if (const auto priority = values.Integer("lpar_avail_priority", 0, 255)) {
    settings.lpar_avail_priority = static_cast<int>(*priority);
  }
  // An absent flag must come back empty here for ApplyOwnSettings to leave the partition's value
  // as it is.
  settings.allow_perf_collection = values.Flag("allow_perf_collection");
  settings.time_ref = values.Flag("time_ref");
  settings.suspend_capable = values.Flag("suspend_capable");
  settings.simplified_remote_restart_capable = values.Flag("simplified_remote_restart_capable");
  settings.vtpm_enabled = values.Flag("vtpm_enabled");
  // Walking in print order means printed_once_set comes out already in the console's order, as the
  // struct promises.
  for (const std::string_view name : OptionalPartitionSettingNames()) {
    const auto text = values.Text(name);
    if (!text) continue;
    // A refused value is reported through `values` and skipped, so later names are still read and
    // the refused one never reaches the partition.
    if (!OwnSettingValueValid(name, *text)) {
      values.Refuse(InvalidValueMessage(name, *text));
      continue;
    }
    settings.printed_once_set.emplace_back(name, *text);
  }
  return settings;
}

std::expected<void, std::string> CheckOwnSettingsFor(const OwnSettings& settings,
                                                     std::string_view lpar_env) {
  // Only presence is checked: an msp or os400_restricted_io_mode entry of any value, even 0, fails
  // on the wrong kind of partition. msp is tested first, so when both are wrong only its message
  // is returned.
  if (OwnSettingGiven(settings, "msp") && lpar_env != "vioserver") {
    return std::unexpected(OwnSettingOnlyValidFor("msp", "Virtual I/O Server partitions"));
  }
  if (OwnSettingGiven(settings, "os400_restricted_io_mode") && lpar_env != "os400") {
    return std::unexpected(OwnSettingOnlyValidFor("os400_restricted_io_mode", "IBM i partitions"));
  }
  return {};
}

std::expected<void, std::string> CheckOwnSettingsSupported(const ManagedSystem& system,
                                                           bool suspend_capable,
                                                           bool remote_restart_capable) {
  // Each capability is checked only when its setting is being switched on, and it must read
  // exactly "1", so a missing or other value refuses it. Suspend is checked first, so when both
  // fail only its message comes back.
  if (suspend_capable && system.Capability("lpar_suspend_capable") != "1") {
    return std::unexpected(
        fmt::format("HSCL0597 Managed system {} does not support partitions that can be suspended.",
                    system.name));
  }
  if (remote_restart_capable && system.Capability("powervm_lpar_remote_restart_capable") != "1") {
    return std::unexpected(fmt::format(
        "HSCL0597 Managed system {} does not support partitions that can be remote restarted.",
        system.name));
  }
  return {};
}

void ApplyOwnSettings(const OwnSettings& settings, Partition& partition) {
  // The priority is copied as an optional, so a partition that never had one keeps none and
  // PartitionRecord falls back to its defaults.
  if (settings.lpar_avail_priority) partition.lpar_avail_priority = settings.lpar_avail_priority;
  if (settings.allow_perf_collection) {
    partition.allow_perf_collection = *settings.allow_perf_collection;
  }
  if (settings.time_ref) partition.time_ref = *settings.time_ref;
  if (settings.suspend_capable) partition.suspend_capable = *settings.suspend_capable;
  if (settings.simplified_remote_restart_capable) {
    partition.simplified_remote_restart_capable = *settings.simplified_remote_restart_capable;
  }
  if (settings.vtpm_enabled) partition.vtpm_enabled = *settings.vtpm_enabled;
  // Each entry either replaces an existing value in place or is inserted by rank, so
  // optional_settings stays in print order after repeated changes.
  for (const auto& [name, value] : settings.printed_once_set) {
    SetPrintedOnceSet(partition, name, value);
  }
}

}  // namespace vantrel::hmcsim::commands

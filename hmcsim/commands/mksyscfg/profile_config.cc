/*
 * Reads profile configuration data into a selector and applies its attributes onto a
 * PartitionProfile. ReadProfileSelector screens every attribute name and reads the profile and
 * partition it names. For a new profile, CheckNewProfileComplete and NewProfileDefaults prepare
 * the ground. ApplyProfileAttributes wraps the attributes in one ConfigValues, and the memory,
 * processor and settings steps record refusals in it instead of returning, so the first recorded
 * error is checked only after all three have run. Only then are list attributes passed to
 * ApplyProfileLists and the finished profile to CheckProfileRanges; a scalar the data lacks leaves
 * its field as it was.
 */
#include "hmcsim/commands/mksyscfg/profile_config.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <map>
#include <string_view>

#include <fmt/format.h>

#include "hmcsim/commands/config_values.h"
#include "hmcsim/commands/mksyscfg/partition_config.h"
#include "hmcsim/commands/mksyscfg/profile_checks.h"
#include "hmcsim/commands/mksyscfg/profile_lists.h"

namespace vantrel::hmcsim::commands {
namespace {

using Refusal = std::unexpected<std::string>;

// The attributes that pick the profile and its partition rather than set anything;
// ReadProfileSelector accepts them beside the scalars and lists.
constexpr std::array<std::string_view, 3> kSelectors = {"name", "lpar_name", "lpar_id"};

// Every non-list attribute a profile takes; any other name that is not a selector or a list is
// refused as unknown.
constexpr std::array<std::string_view, 30> kScalarAttributes = {"min_mem",
                                                                "desired_mem",
                                                                "max_mem",
                                                                "proc_mode",
                                                                "min_procs",
                                                                "desired_procs",
                                                                "max_procs",
                                                                "min_proc_units",
                                                                "desired_proc_units",
                                                                "max_proc_units",
                                                                "sharing_mode",
                                                                "uncap_weight",
                                                                "shared_proc_pool_id",
                                                                "max_virtual_slots",
                                                                "boot_mode",
                                                                "auto_start",
                                                                "conn_monitoring",
                                                                "redundant_err_path_reporting",
                                                                "electronic_err_reporting",
                                                                "lpar_proc_compat_mode",
                                                                "min_num_huge_pages",
                                                                "desired_num_huge_pages",
                                                                "max_num_huge_pages",
                                                                "load_source_slot",
                                                                "alt_restart_device_slot",
                                                                "console_slot",
                                                                "alt_console_slot",
                                                                "op_console_slot",
                                                                "desired_io_entitled_mem",
                                                                "affinity_group_id"};

// Refused when the resulting processor mode is dedicated.
constexpr std::array<std::string_view, 5> kProfileConfigSharedOnlyAttributes = {
    "min_proc_units", "desired_proc_units", "max_proc_units", "uncap_weight",
    "shared_proc_pool_id"};

// Same order as the pointer array in ApplySettings, which is indexed in step with it.
constexpr std::array<std::string_view, 3> kHugePageAttributes = {
    "min_num_huge_pages", "desired_num_huge_pages", "max_num_huge_pages"};

// Same order as the `tagged` pointer array in ApplySettings; reordering one without the other
// writes a value into the wrong slot field.
constexpr std::array<std::string_view, 5> kProfileConfigTaggedIoAttributes = {
    "load_source_slot", "alt_restart_device_slot", "console_slot", "alt_console_slot",
    "op_console_slot"};

// 64 * 1024 * 1024 = 67108864, the upper bound for every memory amount read here.
constexpr std::int64_t kProfileConfigMaxMemoryMb = std::int64_t{64} * 1024 * 1024;
// Upper bound for processor counts and, as a double, for processing units.
constexpr std::int64_t kProfileConfigMaxProcs = 1024;

template <std::size_t N>
bool OneOfNames(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

std::string ProfileConfigOnlyValidFor(std::string_view attribute, std::string_view kind) {
  return fmt::format("HSCL0596 The attribute {} is only valid for {}.", attribute, kind);
}

std::string ProfileConfigBaseName(const std::string& name) {
  // Strips one trailing '+' or '-', so "io_slots+" and "io_slots-" both give "io_slots".
  return name.ends_with('+') || name.ends_with('-') ? name.substr(0, name.size() - 1) : name;
}

void ApplyMemory(ConfigValues& values, MemorySettings& memory) {
  // Each bound is checked on its own; whether min <= desired <= max is left to CheckProfileRanges.
  memory.min_mb = values.Integer("min_mem", 1, kProfileConfigMaxMemoryMb).value_or(memory.min_mb);
  memory.desired_mb =
      values.Integer("desired_mem", 1, kProfileConfigMaxMemoryMb).value_or(memory.desired_mb);
  memory.max_mb = values.Integer("max_mem", 1, kProfileConfigMaxMemoryMb).value_or(memory.max_mb);
}

// A change of processor mode brings that mode's default sharing mode unless the data names
// one; attributes of the shared pool are refused for dedicated processors.
void ApplyProcessors(ConfigValues& values, ProcessorSettings& procs) {
  // Kept so that only a real change of mode resets sharing_mode; giving the current mode again
  // keeps a sharing mode already set.
  const std::string before = procs.proc_mode;
  procs.proc_mode = values.OneOf("proc_mode", {"shared", "ded"}).value_or(before);
  if (procs.proc_mode != before) {
    // For example a dedicated profile given proc_mode=shared gets "uncap", which a sharing_mode in
    // the same data then overrides.
    procs.sharing_mode = procs.Dedicated() ? "share_idle_procs" : "uncap";
  }
  // Counts are read in both modes, from 1 to kProfileConfigMaxProcs.
  const auto count = [&](std::string_view name, int fallback) {
    return static_cast<int>(values.Integer(name, 1, kProfileConfigMaxProcs).value_or(fallback));
  };
  procs.min_procs = count("min_procs", procs.min_procs);
  procs.desired_procs = count("desired_procs", procs.desired_procs);
  procs.max_procs = count("max_procs", procs.max_procs);
  // Tested after proc_mode is applied, so data that switches to dedicated and also gives
  // uncap_weight is refused.
  if (procs.Dedicated()) {
    for (const std::string_view name : kProfileConfigSharedOnlyAttributes) {
      if (values.Has(name)) {
        values.Refuse(ProfileConfigOnlyValidFor(name, "partitions that use shared processors"));
      }
    }
    // Dedicated processors accept a different set of sharing modes from shared ones.
    procs.sharing_mode =
        values
            .OneOf("sharing_mode", {"keep_idle_procs", "share_idle_procs",
                                    "share_idle_procs_active", "share_idle_procs_always"})
            .value_or(procs.sharing_mode);
    // Returning here leaves the profile's unit, weight and pool fields untouched.
    return;
  }
  // Processing units range from 0.01 to 1024.0.
  const auto units = [&](std::string_view name, double fallback) {
    return values.Units(name, 0.01, static_cast<double>(kProfileConfigMaxProcs)).value_or(fallback);
  };
  procs.min_proc_units = units("min_proc_units", procs.min_proc_units);
  procs.desired_proc_units = units("desired_proc_units", procs.desired_proc_units);
  procs.max_proc_units = units("max_proc_units", procs.max_proc_units);
  procs.sharing_mode = values.OneOf("sharing_mode", {"cap", "uncap"}).value_or(procs.sharing_mode);
  // Weight 0 to 255 and pool 0 to 1023; both are only read for shared processors.
  procs.uncap_weight =
      static_cast<int>(values.Integer("uncap_weight", 0, 255).value_or(procs.uncap_weight));
  procs.shared_proc_pool_id = static_cast<int>(
      values.Integer("shared_proc_pool_id", 0, 1023).value_or(procs.shared_proc_pool_id));
}

// A tagged I/O slot: a DRC index or virtual slot number (hexadecimal digits), hmc or none.
bool ProfileConfigIsTaggedSlot(std::string_view value) {
  if (value == "none" || value == "hmc") return true;
  // Besides the two words, up to 8 hexadecimal digits in either case, e.g. "2101020A"; an empty
  // value is not a slot.
  return !value.empty() && value.size() <= 8 &&
         std::ranges::all_of(value, [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// `lpar_env` is the partition's kind and decides which of huge pages and tagged I/O are allowed.
void ApplySettings(ConfigValues& values, PartitionProfile& profile, const std::string& lpar_env) {
  profile.max_virtual_slots = static_cast<int>(
      values.Integer("max_virtual_slots", 2, 65535).value_or(profile.max_virtual_slots));
  profile.boot_mode =
      values.OneOf("boot_mode", {"norm", "dd", "ds", "of", "sms"}).value_or(profile.boot_mode);
  profile.auto_start = values.Flag("auto_start").value_or(profile.auto_start);
  profile.conn_monitoring = values.Flag("conn_monitoring").value_or(profile.conn_monitoring);
  profile.redundant_err_path_reporting =
      values.Flag("redundant_err_path_reporting").value_or(profile.redundant_err_path_reporting);
  if (const auto reporting = values.Flag("electronic_err_reporting")) {
    profile.electronic_err_reporting = *reporting;
  }
  profile.lpar_proc_compat_mode =
      values
          .OneOf("lpar_proc_compat_mode",
                 {"default", "POWER6", "POWER6_enhanced", "POWER6+", "POWER6+_enhanced", "POWER7",
                  "POWER8", "POWER9", "POWER9_base", "POWER10", "POWER11"})
          .value_or(profile.lpar_proc_compat_mode);
  profile.affinity_group_id = ReadAffinityGroupId(values).value_or(profile.affinity_group_id);
  profile.desired_io_entitled_mem =
      ReadIoEntitledMemory(values).value_or(profile.desired_io_entitled_mem);
  // A Virtual I/O Server has no huge pages; IBM i alone has tagged I/O.
  const std::array<int*, 3> pages = {&profile.min_num_huge_pages, &profile.desired_num_huge_pages,
                                     &profile.max_num_huge_pages};
  for (std::size_t i = 0; i < kHugePageAttributes.size(); ++i) {
    // Read first, so a malformed count is refused by the range check even on a vioserver, up to 1
    // << 20 = 1048576 pages.
    const auto count = values.Integer(kHugePageAttributes[i], 0, 1 << 20);
    // A valid count on a vioserver is refused and not stored; elsewhere it is stored.
    if (count && lpar_env == "vioserver") {
      values.Refuse(ProfileConfigOnlyValidFor(kHugePageAttributes[i],
                                              "partitions that are not Virtual I/O "
                                              "Servers"));
    } else if (count) {
      *pages[i] = static_cast<int>(*count);
    }
  }
  const std::array<std::string*, 5> tagged = {
      &profile.load_source_slot, &profile.alt_restart_device_slot, &profile.console_slot,
      &profile.alt_console_slot, &profile.op_console_slot};
  // Tagged slots are accepted only for partitions whose lpar_env is "os400", and only in the
  // tagged-slot form; the value is stored as written.
  for (std::size_t i = 0; i < kProfileConfigTaggedIoAttributes.size(); ++i) {
    const auto value = values.Text(kProfileConfigTaggedIoAttributes[i]);
    if (!value) continue;
    if (lpar_env != "os400") {
      values.Refuse(
          ProfileConfigOnlyValidFor(kProfileConfigTaggedIoAttributes[i], "IBM i partitions"));
    } else if (!ProfileConfigIsTaggedSlot(*value)) {
      values.Refuse(InvalidValueMessage(kProfileConfigTaggedIoAttributes[i], *value));
    } else {
      *tagged[i] = *value;
    }
  }
}

}  // namespace

// Checks names before values: the first unknown name, or list given twice, ends the read before
// any value is examined.
std::expected<ProfileSelector, std::string> ReadProfileSelector(
    const std::vector<ConfigAttribute>& attributes) {
  // Counts each list by its base name, so "io_slots=..." together with "io_slots+=..." counts 2
  // and is refused; repeated scalars are not counted here.
  std::map<std::string, int> forms;  // list attributes by name, however written
  for (const ConfigAttribute& attribute : attributes) {
    const bool list = IsProfileList(attribute.name);
    if (!list && !OneOfNames(kSelectors, attribute.name) &&
        !OneOfNames(kScalarAttributes, attribute.name)) {
      return Refusal(UnknownAttributeMessage(attribute.name));
    }
    if (list && ++forms[ProfileConfigBaseName(attribute.name)] > 1) {
      return Refusal(fmt::format("HSCL3409 The attribute {} was specified more than once.",
                                 ProfileConfigBaseName(attribute.name)));
    }
  }
  ConfigValues values(attributes);
  std::vector<std::string_view> missing;
  if (!values.Has("name")) missing.push_back("name");
  // Either lpar_name or lpar_id satisfies the partition; when both are absent the message names
  // lpar_name.
  if (!values.Has("lpar_name") && !values.Has("lpar_id")) missing.push_back("lpar_name");
  if (!missing.empty()) return Refusal(MissingAttributesMessage(missing));
  ProfileSelector selector{.profile_name = values.Text("name").value_or(""),
                           .partition = {.name = values.Text("lpar_name"), .id = std::nullopt}};
  // An lpar_id outside 1 to 65535 leaves id empty, and its refusal surfaces through FirstError
  // below.
  if (const auto id = values.Integer("lpar_id", 1, 65535)) {
    selector.partition.id = static_cast<int>(*id);
  }
  // Any refusal recorded while reading the selector wins over the selector built.
  if (const auto& error = values.FirstError()) return Refusal(*error);
  return selector;
}

std::expected<void, std::string> CheckNewProfileComplete(
    const std::vector<ConfigAttribute>& attributes) {
  const ConfigValues values(attributes);
  std::vector<std::string_view> required = {"min_mem",   "desired_mem",   "max_mem",
                                            "min_procs", "desired_procs", "max_procs"};
  // An absent proc_mode compares unequal, so only the counts are required, matching the dedicated
  // mode of NewProfileDefaults.
  if (values.Text("proc_mode") == "shared") {
    required.insert(required.end(),
                    {"min_proc_units", "desired_proc_units", "max_proc_units", "sharing_mode"});
  }
  std::vector<std::string_view> missing;
  // All missing names are gathered so one message lists them in the order of `required`.
  for (const std::string_view name : required) {
    if (!values.Has(name)) missing.push_back(name);
  }
  if (missing.empty()) return {};
  return Refusal(MissingAttributesMessage(missing));
}

PartitionProfile NewProfileDefaults(const std::string& name, const std::string& lpar_env) {
  PartitionProfile profile;
  profile.name = name;
  profile.processors.proc_mode = "ded";
  profile.processors.sharing_mode = "share_idle_procs";
  profile.adapters.serial = DefaultSerialAdapters();
  // A vioserver starts with 200 virtual slots and any other kind with 10; data may override it
  // through max_virtual_slots.
  profile.max_virtual_slots = lpar_env == "vioserver" ? 200 : 10;
  return profile;
}

std::optional<std::string> ReadAffinityGroupId(ConfigValues& values) {
  const auto group = values.Text("affinity_group_id");
  // Absent gives nullopt and "none" passes through as written; anything else must read as an
  // integer.
  if (!group || *group == "none") return group;
  const auto id = values.Integer("affinity_group_id", 1, 255);
  if (!id) return std::nullopt;
  // Returns the decimal text of the parsed number.
  return std::to_string(*id);
}

std::optional<std::string> ReadIoEntitledMemory(ConfigValues& values) {
  const auto entitled = values.Text("desired_io_entitled_mem");
  // Mirrors ReadAffinityGroupId, with "auto" as the word and 0 to kProfileConfigMaxMemoryMb as the
  // range.
  if (!entitled || *entitled == "auto") return entitled;
  const auto mb = values.Integer("desired_io_entitled_mem", 0, kProfileConfigMaxMemoryMb);
  if (!mb) return std::nullopt;
  return std::to_string(*mb);
}

std::expected<void, std::string> ApplyProfileAttributes(
    const std::vector<ConfigAttribute>& attributes, const Partition& partition,
    PartitionProfile& profile) {
  ConfigValues values(attributes);
  // Memory, processors, then settings; all three share `values`, so refusals from each are kept
  // together.
  ApplyMemory(values, profile.memory);
  ApplyProcessors(values, profile.processors);
  ApplySettings(values, profile, partition.lpar_env);
  // Stops before any list edit, so a refused scalar leaves the profile's lists unchanged.
  if (const auto& error = values.FirstError()) return Refusal(*error);
  if (auto lists = ApplyProfileLists(attributes, partition.name, profile); !lists) return lists;
  // Range checks run last, on the profile with both scalars and lists applied.
  return CheckProfileRanges(profile);
}

}  // namespace vantrel::hmcsim::commands

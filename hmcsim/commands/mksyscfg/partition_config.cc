/*
 * Turns the attribute list of "mksyscfg -r lpar -i" into a Partition that carries one profile,
 * refusing data that is unknown, incomplete or out of range. ReadPartitionConfig returns at once
 * on the first unknown attribute or on missing required ones. After that, each reader takes values
 * from a shared ConfigValues and records refusals there without stopping, and the first recorded
 * refusal becomes the result. Memory, processor, adapter and profile settings are read into the
 * profile. The partition's own current settings are then copied from that profile, so the new
 * partition matches its default profile.
 */
#include "hmcsim/commands/mksyscfg/partition_config.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "hmcsim/commands/adapter_elements.h"
#include "hmcsim/commands/config_values.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/mksyscfg/profile_config.h"
#include "hmcsim/commands/partition_own_settings.h"

namespace vantrel::hmcsim::commands {
namespace {

// Any attribute not in these 58 names fails the whole data at once, for example "colour" in the
// refusal test.
constexpr std::array<std::string_view, 58> kPartitionConfigKnownAttributes = {
    "name",
    "lpar_id",
    "profile_name",
    "lpar_env",
    "min_mem",
    "desired_mem",
    "max_mem",
    "min_procs",
    "desired_procs",
    "max_procs",
    "min_proc_units",
    "desired_proc_units",
    "max_proc_units",
    "proc_mode",
    "sharing_mode",
    "uncap_weight",
    "shared_proc_pool_id",
    "max_virtual_slots",
    "auto_start",
    "boot_mode",
    "conn_monitoring",
    "allow_perf_collection",
    "lpar_avail_priority",
    "msp",
    "time_ref",
    "suspend_capable",
    "simplified_remote_restart_capable",
    "vtpm_enabled",
    "vtpm_version",
    "vtpm_encryption",
    "os400_restricted_io_mode",
    "hardware_mem_encryption",
    "migration_disabled",
    "secure_boot",
    "description",
    "kvm_capable",
    "all_resources",
    "min_num_huge_pages",
    "desired_num_huge_pages",
    "max_num_huge_pages",
    "desired_io_entitled_mem",
    "affinity_group_id",
    "io_slots",
    "virtual_eth_adapters",
    "virtual_fc_adapters",
    "virtual_scsi_adapters",
    "virtual_serial_adapters",
    "redundant_err_path_reporting",
    "lpar_proc_compat_mode",
    "sriov_eth_logical_ports",
    "sriov_roce_logical_ports",
    "electronic_err_reporting",
    "vnic_adapters",
    "load_source_slot",
    "alt_restart_device_slot",
    "console_slot",
    "alt_console_slot",
    "op_console_slot"};

// These five attributes are accepted only for lpar_env os400; ReadProfileSettings walks them in
// this order.
constexpr std::array<std::string_view, 5> kPartitionConfigTaggedIoAttributes = {
    "load_source_slot", "alt_restart_device_slot", "console_slot", "alt_console_slot",
    "op_console_slot"};

// These are refused when the processors are dedicated, even though the shared-processor path reads
// them.
constexpr std::array<std::string_view, 5> kPartitionConfigSharedOnlyAttributes = {
    "min_proc_units", "desired_proc_units", "max_proc_units", "uncap_weight",
    "shared_proc_pool_id"};

// The upper bound for each memory value is 64 × 1024 × 1024 = 67108864 MB.
constexpr std::int64_t kPartitionConfigMaxMemoryMb = std::int64_t{64} * 1024 * 1024;
constexpr std::int64_t kPartitionConfigMaxProcs = 1024;

std::string PartitionConfigOnlyValidFor(std::string_view attribute, std::string_view kind) {
  return fmt::format("HSCL0596 The attribute {} is only valid for {}.", attribute, kind);
}

// The refusal is recorded rather than returned, so the readers after it still run. A valid range
// needs min ≤ desired ≤ max; for example, memory of 1024, 8192 and 4096 fails because desired
// exceeds max.
template <typename T>
void CheckRange(ConfigValues& values, std::string_view what, T min, T desired, T max) {
  if (min > desired || desired > max) values.Refuse(RangeMessage(what, min, desired, max));
}

// Checks the names in the order they appear in the data and reports only the first unknown one.
std::expected<void, std::string> CheckKnown(const std::vector<ConfigAttribute>& attributes) {
  for (const ConfigAttribute& attribute : attributes) {
    if (std::ranges::find(kPartitionConfigKnownAttributes, attribute.name) ==
        kPartitionConfigKnownAttributes.end()) {
      return std::unexpected(UnknownAttributeMessage(attribute.name));
    }
  }
  return {};
}

// All missing names are reported together, in the order of this list. For example, dropping name
// and sharing_mode from shared data reports "name,sharing_mode".
std::expected<void, std::string> CheckRequired(const ConfigValues& values, bool shared) {
  std::vector<std::string_view> required = {"name",    "lpar_env",  "min_mem",       "desired_mem",
                                            "max_mem", "min_procs", "desired_procs", "max_procs"};
  if (shared) {
    required.insert(required.end(),
                    {"min_proc_units", "desired_proc_units", "max_proc_units", "sharing_mode"});
  }
  std::vector<std::string_view> missing;
  for (const std::string_view name : required) {
    if (!values.Has(name)) missing.push_back(name);
  }
  if (missing.empty()) return {};
  return std::unexpected(MissingAttributesMessage(missing));
}

// A partition or profile name: not empty, at most 31 characters.
std::optional<std::string> ReadName(ConfigValues& values, std::string_view attribute,
                                    std::string_view what) {
  // The name is returned even when it is refused, so the caller still has a value; the recorded
  // refusal decides the final result.
  const auto name = values.Text(attribute);
  if (!name) return std::nullopt;
  if (name->empty()) {
    values.Refuse(InvalidValueMessage(attribute, *name));
  } else if (name->size() > kMaxNameLength) {
    values.Refuse(NameTooLongMessage(what, *name));
  }
  return name;
}

void PartitionConfigReadMemory(ConfigValues& values, MemorySettings& memory) {
  // Each value must lie between 1 and the maximum. When Integer gives no value, the field keeps
  // what it already held.
  memory.min_mb = values.Integer("min_mem", 1, kPartitionConfigMaxMemoryMb).value_or(memory.min_mb);
  memory.desired_mb =
      values.Integer("desired_mem", 1, kPartitionConfigMaxMemoryMb).value_or(memory.desired_mb);
  memory.max_mb = values.Integer("max_mem", 1, kPartitionConfigMaxMemoryMb).value_or(memory.max_mb);
  CheckRange(values, "memory", memory.min_mb, memory.desired_mb, memory.max_mb);
}

void PartitionConfigReadProcessors(ConfigValues& values, ProcessorSettings& procs) {
  // Without proc_mode the processors are dedicated, which matches the required-attribute check
  // asking for processing units only when proc_mode reads "shared".
  procs.proc_mode = values.OneOf("proc_mode", {"shared", "ded"}).value_or("ded");
  const auto count = [&](std::string_view name, int fallback) {
    return static_cast<int>(values.Integer(name, 1, kPartitionConfigMaxProcs).value_or(fallback));
  };
  procs.min_procs = count("min_procs", procs.min_procs);
  procs.desired_procs = count("desired_procs", procs.desired_procs);
  procs.max_procs = count("max_procs", procs.max_procs);
  CheckRange(values, "processor", procs.min_procs, procs.desired_procs, procs.max_procs);
  // The dedicated branch returns before any processing units are read, so those fields keep the
  // values they already held.
  if (procs.Dedicated()) {
    for (const std::string_view name : kPartitionConfigSharedOnlyAttributes) {
      if (values.Has(name)) {
        values.Refuse(PartitionConfigOnlyValidFor(name, "partitions that use shared processors"));
      }
    }
    // Dedicated partitions take their own set of sharing modes, defaulting to share_idle_procs. On
    // the shared branch only cap and uncap are valid, which is why keep_idle_procs is refused in
    // the refusal test.
    procs.sharing_mode =
        values
            .OneOf("sharing_mode", {"keep_idle_procs", "share_idle_procs",
                                    "share_idle_procs_active", "share_idle_procs_always"})
            .value_or("share_idle_procs");
    return;
  }
  // Processing units range from 0.01 up to the processor limit.
  const auto units = [&](std::string_view name, double fallback) {
    return values.Units(name, 0.01, static_cast<double>(kPartitionConfigMaxProcs))
        .value_or(fallback);
  };
  procs.min_proc_units = units("min_proc_units", procs.min_proc_units);
  procs.desired_proc_units = units("desired_proc_units", procs.desired_proc_units);
  procs.max_proc_units = units("max_proc_units", procs.max_proc_units);
  // The units get their own range check, formatted through FormatUnits, because CheckRange would
  // print the raw doubles.
  if (procs.min_proc_units > procs.desired_proc_units ||
      procs.desired_proc_units > procs.max_proc_units) {
    values.Refuse(RangeMessage("processing unit", FormatUnits(procs.min_proc_units),
                               FormatUnits(procs.desired_proc_units),
                               FormatUnits(procs.max_proc_units)));
  }
  // A virtual processor is at most one physical processor's worth of units.
  for (const auto& [units_value, count_value] :
       {std::pair{procs.min_proc_units, procs.min_procs},
        std::pair{procs.desired_proc_units, procs.desired_procs},
        std::pair{procs.max_proc_units, procs.max_procs}}) {
    // The 1e-9 margin keeps a value such as 2.0 units on 2 processors from failing through
    // floating-point error. With max_proc_units 3.0 and max_procs 2, the check fails.
    if (units_value > count_value + 1e-9) {
      values.Refuse(fmt::format(
          "HSCL0595 {} processing units cannot be spread over only {} virtual processors.",
          FormatUnits(units_value), count_value));
    }
  }
  procs.sharing_mode = values.OneOf("sharing_mode", {"cap", "uncap"}).value_or("uncap");
  // Weights outside 0 to 255, such as 256, are refused.
  procs.uncap_weight =
      static_cast<int>(values.Integer("uncap_weight", 0, 255).value_or(procs.uncap_weight));
  procs.shared_proc_pool_id = static_cast<int>(
      values.Integer("shared_proc_pool_id", 0, 1023).value_or(procs.shared_proc_pool_id));
}

// An absent list returns nullopt so the caller keeps its default. The first bad element records
// its error and drops the whole list, so one bad adapter does not leave a partly read list.
template <typename T, typename Reader>
std::optional<std::vector<T>> ReadElements(ConfigValues& values, std::string_view name,
                                           Reader read) {
  const auto elements = values.List(name);
  if (!elements) return std::nullopt;
  std::vector<T> items;
  for (const std::string& element : *elements) {
    auto item = read(element);
    if (!item) {
      values.Refuse(item.error());
      return std::nullopt;
    }
    items.push_back(std::move(*item));
  }
  return items;
}

void PartitionConfigReadAdapters(ConfigValues& values, PartitionProfile& profile) {
  VirtualAdapters& adapters = profile.adapters;
  using Storage = VirtualStorageAdapter;
  adapters.eth =
      ReadElements<VirtualEthernet>(values, "virtual_eth_adapters", ReadEthernetElement)
          .value_or(adapters.eth);
  adapters.scsi = ReadElements<Storage>(values, "virtual_scsi_adapters", ReadScsiElement)
                      .value_or(adapters.scsi);
  adapters.fc = ReadElements<Storage>(values, "virtual_fc_adapters", ReadFibreChannelElement)
                    .value_or(adapters.fc);
  // The console's terminals need the two server adapters unless the list says otherwise.
  adapters.serial =
      ReadElements<VirtualSerial>(values, "virtual_serial_adapters", ReadSerialElement)
          .value_or(DefaultSerialAdapters());
  adapters.vnic =
      ReadElements<VirtualNic>(values, "vnic_adapters", ReadNicElement).value_or(adapters.vnic);
  profile.io_slots =
      ReadElements<ProfileIoSlot>(values, "io_slots", ReadIoSlotElement).value_or(profile.io_slots);
  // Each entry is compared with the ones after it, so a DRC index listed twice, such as 21010013
  // twice, is refused as an invalid io_slots value.
  for (auto slot = profile.io_slots.begin(); slot != profile.io_slots.end(); ++slot) {
    if (std::ranges::find(slot + 1, profile.io_slots.end(), slot->drc_index,
                          &ProfileIoSlot::drc_index) != profile.io_slots.end()) {
      values.Refuse(InvalidValueMessage("io_slots", slot->drc_index));
    }
  }
  // The SR-IOV logical port lists are kept as raw strings without being checked, and are empty
  // when absent.
  profile.sriov_eth_logical_ports =
      values.List("sriov_eth_logical_ports").value_or(std::vector<std::string>{});
  profile.sriov_roce_logical_ports =
      values.List("sriov_roce_logical_ports").value_or(std::vector<std::string>{});
}

// A tagged I/O slot: a DRC index or virtual slot number (hexadecimal digits), hmc or none.
bool PartitionConfigIsTaggedSlot(std::string_view value) {
  if (value == "none" || value == "hmc") return true;
  // Up to 8 hexadecimal digits, so "21010013" passes and an empty value fails. The unsigned char
  // cast keeps std::isxdigit defined for bytes above 127.
  return !value.empty() && value.size() <= 8 &&
         std::ranges::all_of(value, [](unsigned char c) { return std::isxdigit(c) != 0; });
}

void ReadProfileSettings(ConfigValues& values, PartitionProfile& profile,
                         const std::string& lpar_env) {
  const bool vios = lpar_env == "vioserver";
  // When no value is given, a Virtual I/O Server gets 200 virtual slots and any other partition
  // gets 10; a given value must lie between 2 and 65535.
  profile.max_virtual_slots =
      static_cast<int>(values.Integer("max_virtual_slots", 2, 65535).value_or(vios ? 200 : 10));
  profile.boot_mode =
      values.OneOf("boot_mode", {"norm", "dd", "ds", "of", "sms"}).value_or(profile.boot_mode);
  profile.auto_start = values.Flag("auto_start").value_or(false);
  profile.conn_monitoring = values.Flag("conn_monitoring").value_or(false);
  profile.all_resources = values.Flag("all_resources").value_or(false);
  profile.redundant_err_path_reporting =
      values.Flag("redundant_err_path_reporting").value_or(false);
  // Unlike the other flags, this one stays an optional, so an absent value remains unset and the
  // profile listing prints it as null.
  profile.electronic_err_reporting = values.Flag("electronic_err_reporting");
  profile.lpar_proc_compat_mode =
      values
          .OneOf("lpar_proc_compat_mode",
                 {"default", "POWER6", "POWER6_enhanced", "POWER6+", "POWER6+_enhanced", "POWER7",
                  "POWER8", "POWER9", "POWER9_base", "POWER10", "POWER11"})
          .value_or(profile.lpar_proc_compat_mode);
  const auto pages = [&](std::string_view name) {
    // Each huge page count may range from 0 to 2^20 and defaults to 0.
    return static_cast<int>(values.Integer(name, 0, 1 << 20).value_or(0));
  };
  profile.min_num_huge_pages = pages("min_num_huge_pages");
  profile.desired_num_huge_pages = pages("desired_num_huge_pages");
  profile.max_num_huge_pages = pages("max_num_huge_pages");
  CheckRange(values, "huge page", profile.min_num_huge_pages, profile.desired_num_huge_pages,
             profile.max_num_huge_pages);
  profile.affinity_group_id = ReadAffinityGroupId(values).value_or(profile.affinity_group_id);
  profile.desired_io_entitled_mem =
      ReadIoEntitledMemory(values).value_or(profile.desired_io_entitled_mem);
  // The pointers match kPartitionConfigTaggedIoAttributes index by index, so the two arrays must
  // keep the same order.
  const std::array<std::string*, 5> tagged = {
      &profile.load_source_slot, &profile.alt_restart_device_slot, &profile.console_slot,
      &profile.alt_console_slot, &profile.op_console_slot};
  for (std::size_t i = 0; i < kPartitionConfigTaggedIoAttributes.size(); ++i) {
    const auto value = values.Text(kPartitionConfigTaggedIoAttributes[i]);
    if (!value) continue;
    // A tagged slot given for a partition that is not os400 is refused even if its value is valid;
    // for example, load_source_slot on aixlinux gets HSCL0596.
    if (lpar_env != "os400") {
      values.Refuse(
          PartitionConfigOnlyValidFor(kPartitionConfigTaggedIoAttributes[i], "IBM i partitions"));
    } else if (!PartitionConfigIsTaggedSlot(*value)) {
      values.Refuse(InvalidValueMessage(kPartitionConfigTaggedIoAttributes[i], *value));
    } else {
      *tagged[i] = *value;
    }
  }
}

void ReadPartitionSettings(ConfigValues& values, Partition& partition) {
  const OwnSettings settings = ReadOwnSettings(values);
  // The settings are checked against the partition's environment, and a refusal is only recorded;
  // the settings are still applied, and FirstError later decides the result.
  if (auto allowed = CheckOwnSettingsFor(settings, partition.lpar_env); !allowed) {
    values.Refuse(allowed.error());
  }
  ApplyOwnSettings(settings, partition);
}

}  // namespace

std::string NameTooLongMessage(std::string_view what, std::string_view name) {
  return fmt::format("HSCL059F The {} name {} cannot be longer than {} characters.", what, name,
                     kMaxNameLength);
}

std::expected<Partition, std::string> ReadPartitionConfig(
    const std::vector<ConfigAttribute>& attributes) {
  // Unknown names are checked before anything else, so a misspelled required attribute is reported
  // as unknown rather than as missing.
  if (auto known = CheckKnown(attributes); !known) return std::unexpected(known.error());
  ConfigValues values(attributes);
  // Shared mode is decided from the raw text here, before PartitionConfigReadProcessors validates
  // proc_mode.
  const bool shared = values.Text("proc_mode") == "shared";
  if (auto complete = CheckRequired(values, shared); !complete) {
    return std::unexpected(complete.error());
  }

  Partition partition;
  partition.name = ReadName(values, "name", "partition").value_or("");
  partition.lpar_env =
      values.OneOf("lpar_env", {"aixlinux", "vioserver", "os400"}).value_or("aixlinux");
  partition.id = static_cast<int>(values.Integer("lpar_id", 1, 65535).value_or(0));
  PartitionProfile profile;
  profile.name = ReadName(values, "profile_name", "profile").value_or("default_profile");
  PartitionConfigReadMemory(values, profile.memory);
  PartitionConfigReadProcessors(values, profile.processors);
  PartitionConfigReadAdapters(values, profile);
  // The profile and partition settings need lpar_env, so that field must be read before these
  // calls.
  ReadProfileSettings(values, profile, partition.lpar_env);
  ReadPartitionSettings(values, partition);
  // Every reader has run by now, so FirstError reports the earliest refusal in reading order.
  if (const auto& error = values.FirstError()) return std::unexpected(*error);

  // The partition's current settings are copied from the profile so the new partition starts out
  // matching its default profile.
  partition.default_profile = profile.name;
  partition.processors = profile.processors;
  partition.memory = profile.memory;
  partition.max_virtual_slots = profile.max_virtual_slots;
  partition.adapters = profile.adapters;
  partition.boot_mode = profile.boot_mode;
  partition.auto_start = profile.auto_start;
  partition.desired_lpar_proc_compat_mode = profile.lpar_proc_compat_mode;
  partition.affinity_group_id = profile.affinity_group_id;
  partition.redundant_err_path_reporting = profile.redundant_err_path_reporting;
  // The profile is moved in only after every field copied from it above has been read.
  partition.profiles.push_back(std::move(profile));
  return partition;
}

}  // namespace vantrel::hmcsim::commands

// lshwres: a managed system's hardware resources at system level (processors, memory,
// virtual I/O settings, physical I/O slots and virtual switches) and, through
// lshwres_lpar.cc, at partition level.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/listings/lshwres_lpar.h"
#include "hmcsim/console/record_format.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// Follows the reason in each usage error and is printed alone for --help.
constexpr std::string_view kLshwresUsage =
    "Usage: lshwres -r io --rsubtype {unit | bus | slot | iopool | taggedio | slotchildren}\n"
    "               -m managed-system [--level {pool | sys}] [-R]\n"
    "               [--filter \"filter-data\"] [-F [attribute-names] [--header]] [--help]\n"
    "       lshwres -r virtualio --rsubtype {eth | fc | hsl | virtualopti | scsi | serial |\n"
    "               slot | vnetwork | vnic | vnicbkdev | vswitch}\n"
    "               -m managed-system [--level {lpar | slot | sys}]\n"
    "               [--filter \"filter-data\"] [-F [attribute-names] [--header]] [--help]\n"
    "       lshwres -r {mem | proc} -m managed-system --level {lpar | sys | pool} [-R]\n"
    "               [--filter \"filter-data\"] [-F [attribute-names] [--header]] [--help]\n";

// Tells ParseHmcArguments which options take a value, that -R is a bare flag, and that -F with an
// attribute list is allowed. The values are read back later through Value and Has.
const HmcOptionSpec kLshwresSpec = {.usage = kLshwresUsage,
                                    .valued = {"-r", "-m", "--rsubtype", "--level", "--filter"},
                                    .flags = {"-R"},
                                    .field_list = true};

// Unlike a plain comma join, an empty list prints "none".
std::string JoinedOrNone(const std::vector<std::string>& items) {
  if (items.empty()) return "none";
  return fmt::format("{}", fmt::join(items, ","));
}

// System-wide processor figures. The pending availability repeats the current one, and the per-OS
// limits repeat the two general limits.
Record LshwresProcessorRecord(const SystemProcessors& p) {
  // Whole processors that fit in the configurable units. The 1e-9 keeps a value stored just below
  // an integer from losing one, e.g. 3.9999999999 gives 4, not 3.
  const std::string max_procs =
      std::to_string(static_cast<int>(std::floor(p.configurable_units + 1e-9)));
  const std::string max_virtual = std::to_string(p.max_virtual_procs_per_lpar);
  // A difference of zero or less prints a bare "0" instead of going through FormatUnits.
  const double deconfigured = p.installed_units - p.configurable_units;
  return {
      {"configurable_sys_proc_units", FormatUnits(p.configurable_units)},
      {"curr_avail_sys_proc_units", FormatUnits(p.available_units)},
      {"pend_avail_sys_proc_units", FormatUnits(p.available_units)},
      {"installed_sys_proc_units", FormatUnits(p.installed_units)},
      {"deconfig_sys_proc_units", deconfigured > 0 ? FormatUnits(deconfigured) : "0"},
      {"min_proc_units_per_virtual_proc", FormatUnits(p.min_units_per_virtual_proc)},
      {"max_virtual_procs_per_lpar", max_virtual},
      {"max_procs_per_lpar", max_procs},
      {"max_curr_virtual_procs_per_aixlinux_lpar", max_virtual},
      {"max_curr_virtual_procs_per_vios_lpar", max_virtual},
      {"max_curr_virtual_procs_per_os400_lpar", max_virtual},
      {"max_curr_procs_per_aixlinux_lpar", max_procs},
      {"max_curr_procs_per_vios_lpar", max_procs},
      {"max_curr_procs_per_os400_lpar", max_procs},
      {"max_shared_proc_pools", std::to_string(p.max_shared_proc_pools)},
  };
}

// Memory figures in MB. max_num_sys_huge_pages counts the pages that fit in configurable memory
// less firmware memory, e.g. 262144 and 8192 MB with 16 MB pages give (262144 - 8192) / 16 =
// 15872.
Record LshwresMemoryRecord(const SystemMemory& m) {
  // A page size of zero or less counts as 1 here, so the division cannot be by zero;
  // huge_page_size still prints the stored value.
  const std::int64_t huge_page_mb = std::max<std::int64_t>(1, m.huge_page_size_mb);
  return {
      {"configurable_sys_mem", std::to_string(m.configurable_mb)},
      {"curr_avail_sys_mem", std::to_string(m.available_mb)},
      {"pend_avail_sys_mem", std::to_string(m.available_mb)},
      {"installed_sys_mem", std::to_string(m.installed_mb)},
      {"deconfig_sys_mem", std::to_string(m.installed_mb - m.configurable_mb)},
      {"sys_firmware_mem", std::to_string(m.firmware_mb)},
      {"mem_region_size", std::to_string(m.region_size_mb)},
      {"configurable_num_sys_huge_pages", "0"},
      {"curr_avail_num_sys_huge_pages", "0"},
      {"pend_avail_num_sys_huge_pages", "0"},
      {"max_num_sys_huge_pages",
       std::to_string((m.configurable_mb - m.firmware_mb) / huge_page_mb)},
      {"requested_num_sys_huge_pages", "0"},
      {"huge_page_size", std::to_string(m.huge_page_size_mb)},
      {"max_mem_pools", std::to_string(m.max_mem_pools)},
      {"default_hpt_ratios", m.default_hpt_ratio},
      {"possible_hpt_ratios", JoinedOrNone(m.possible_hpt_ratios)},
  };
}

// These two settings are the whole system-level virtual I/O record.
Record VirtualIoRecord(const SystemVirtualIo& v) {
  return {{"mac_prefix", v.mac_prefix},
          {"max_vlans_per_port", std::to_string(v.max_vlans_per_port)}};
}

// A free slot prints lpar_id=none and no lpar_name at all.
Record LshwresSlotRecord(const IoSlot& slot) {
  // Attribute order is fixed, so the owner attributes are pushed between drc_index and the rest.
  Record record = {
      {"unit_phys_loc", slot.unit_phys_loc},
      {"bus_id", std::to_string(slot.bus_id)},
      {"phys_loc", slot.phys_loc},
      {"drc_index", slot.drc_index},
  };
  if (slot.assigned_to) {
    record.push_back({"lpar_name", slot.assigned_to->name});
    record.push_back({"lpar_id", std::to_string(slot.assigned_to->id)});
  } else {
    record.push_back({"lpar_id", "none"});
  }
  const Record rest = {
      {"slot_io_pool_id", "none"},
      {"description", slot.description},
      {"feature_codes", JoinedOrNone(slot.feature_codes)},
      {"pci_vendor_id", slot.pci_vendor_id},
      {"pci_device_id", slot.pci_device_id},
      {"pci_subs_vendor_id", slot.pci_subs_vendor_id},
      {"pci_subs_device_id", slot.pci_subs_device_id},
      {"pci_class", slot.pci_class},
      {"pci_revision_id", slot.pci_revision_id},
      {"bus_grouping", "0"},
      {"iop", "0"},
      {"parent_slot_drc_index", "none"},
      {"drc_name", slot.drc_name},
      {"interposer_present", "0"},
      {"interposer_pcie", "0"},
  };
  record.insert(record.end(), rest.begin(), rest.end());
  return record;
}

// The console marks the default switch in its name. The REST API's names for a switch
// (switch_id, switch_name, switch_mode) are no attributes of the command line.
Record SwitchRecord(const VirtualSwitch& virtual_switch) {
  // VLAN ids are kept in stored order; a switch with none prints "none".
  std::vector<std::string> vlans;
  for (const int vlan : virtual_switch.vlan_ids) vlans.push_back(std::to_string(vlan));
  return {
      {"vswitch", virtual_switch.name + (virtual_switch.is_default ? "(Default)" : "")},
      {"vlan_ids", JoinedOrNone(vlans)},
  };
}

// One record that lists itself: its own names are the valid ones.
Outcome PrintOne(const Record& record, const std::optional<FieldSelection>& fields) {
  return PrintListing({record}, fields, AttributeNames(record));
}

// The valid -F names come from a slot with an owner, so lpar_name is accepted even when every slot
// is free or there are no slots.
Outcome ListSlots(const ManagedSystem& system, const std::optional<FieldSelection>& fields) {
  std::vector<Record> records;
  for (const IoSlot& slot : system.io_slots) records.push_back(LshwresSlotRecord(slot));
  IoSlot assigned;
  assigned.assigned_to = PartitionRef{};
  return PrintListing(records, fields, AttributeNames(LshwresSlotRecord(assigned)));
}

Outcome ListSwitches(const ManagedSystem& system, const std::optional<FieldSelection>& fields) {
  std::vector<Record> records;
  for (const VirtualSwitch& s : system.virtual_switches) records.push_back(SwitchRecord(s));
  // A default switch gives the names, since SwitchRecord yields the same two names for any switch.
  return PrintListing(records, fields, AttributeNames(SwitchRecord({})));
}

// Processors and memory are listed per system or per partition.
Outcome ListLevel(const ManagedSystem& system, const HmcArguments& arguments,
                  const std::string& resource) {
  // --level is required here. lpar goes to the partition listing, and any level other than sys
  // gets the not-simulated reply. A filter at sys level is not simulated either.
  const auto level = arguments.Value("--level");
  if (!level) return UsageError("A required option is missing: --level", kLshwresUsage);
  if (*level == "lpar") return ListPartitionResources(system, arguments, resource, kLshwresUsage);
  if (*level != "sys") return NotSimulated(fmt::format("lshwres -r {} --level {}", resource, *level));
  if (arguments.Value("--filter")) return NotSimulated("lshwres --level sys --filter");
  // Only proc and mem reach this function, so anything other than proc is memory.
  return PrintOne(resource == "proc" ? LshwresProcessorRecord(system.processors)
                                     : LshwresMemoryRecord(system.memory),
                  arguments.fields);
}

// The order of checks decides the route. An unfiltered vswitch request lists switches at any
// level. No subtype, or eth, at sys level and unfiltered gives the system settings. Only after
// that does a subtype become required. E.g. "--rsubtype eth" alone lists partition adapters, and
// "--rsubtype eth --level sys" lists the settings.
Outcome ListVirtualIo(const ManagedSystem& system, const HmcArguments& arguments) {
  const auto subtype = arguments.Value("--rsubtype");
  const auto level = arguments.Value("--level");
  const bool filtered = arguments.Value("--filter").has_value();
  if (subtype == "vswitch" && !filtered) return ListSwitches(system, arguments.fields);
  // Our client asks for the system's virtual I/O settings without a subtype; the eth
  // subtype at system level is where the console keeps them.
  if ((!subtype || subtype == "eth") && level == "sys" && !filtered) {
    return PrintOne(VirtualIoRecord(system.virtual_io), arguments.fields);
  }
  if (!subtype) return UsageError("A required option is missing: --rsubtype", kLshwresUsage);
  // Adapters and slots are listed per partition unless another level is asked for.
  if (IsPartitionVirtualIoSubtype(*subtype) && level.value_or("lpar") == "lpar") {
    return ListPartitionVirtualIo(system, arguments, *subtype, kLshwresUsage);
  }
  // The subtypes named in the usage text. A known one that no branch above serves gets the
  // not-simulated reply, naming the subtype and any level; an unknown one is a usage error.
  const std::vector<std::string_view> known = {"eth",  "fc",   "hsl",       "virtualopti",
                                               "scsi", "serial", "slot",    "vnetwork",
                                               "vnic", "vnicbkdev", "vswitch"};
  if (std::ranges::find(known, *subtype) == known.end()) {
    return UsageError(fmt::format("An invalid resource subtype was entered: {}", *subtype),
                      kLshwresUsage);
  }
  return NotSimulated(fmt::format("lshwres -r virtualio --rsubtype {}{}", *subtype,
                                  level ? " --level " + *level : std::string()));
}

// Only an unfiltered slot listing is built; every other subtype, whatever its value, gets the
// not-simulated reply.
Outcome ListIo(const ManagedSystem& system, const HmcArguments& arguments) {
  const auto subtype = arguments.Value("--rsubtype");
  if (!subtype) return UsageError("A required option is missing: --rsubtype", kLshwresUsage);
  if (*subtype == "slot" && !arguments.Value("--filter")) {
    return ListSlots(system, arguments.fields);
  }
  return NotSimulated(fmt::format("lshwres -r io --rsubtype {}{}", *subtype,
                                  arguments.Value("--filter") ? " --filter" : ""));
}

// Checks run in a fixed order: --help, then -r present and one of io, virtualio, mem or proc, then
// -m present, then -R, and only then the system lookup. So -R is reported as not simulated even
// for a system that does not exist.
Outcome Lshwres(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kLshwresSpec);
  if (!arguments) return arguments.error();
  if (arguments->help) return {.out = std::string(kLshwresUsage), .err = "", .status = 0};
  const auto resource = arguments->Value("-r");
  if (!resource) return UsageError("A required option is missing: -r", kLshwresUsage);
  const std::vector<std::string_view> resources = {"io", "virtualio", "mem", "proc"};
  if (std::ranges::find(resources, *resource) == resources.end()) {
    return UsageError(fmt::format("An invalid resource type was entered: {}", *resource),
                      kLshwresUsage);
  }
  const auto name = arguments->Value("-m");
  if (!name) return UsageError("A required option is missing: -m", kLshwresUsage);
  if (arguments->Has("-R")) return NotSimulated("lshwres -R");
  const auto system = context.world.FindManagedSystem(*name);
  if (!system) return UnknownSystem(*name);

  // proc and mem share the level handling; io is what remains after the check of -r above.
  if (*resource == "proc" || *resource == "mem") return ListLevel(*system, *arguments, *resource);
  if (*resource == "virtualio") return ListVirtualIo(*system, *arguments);
  return ListIo(*system, *arguments);
}

}  // namespace

// Registers the handler under the command name "lshwres".
void AddLshwres(CommandRegistry& registry) { registry.Add("lshwres", Lshwres); }

}  // namespace vantrel::hmcsim::commands

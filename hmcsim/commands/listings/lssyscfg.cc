// lssyscfg: the managed systems (-r sys), their partitions (-r lpar) and the partitions'
// profiles (-r prof).

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/partition_filter.h"
#include "hmcsim/commands/partition_records.h"
#include "hmcsim/console/record_format.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// Printed alone with status 0 for --help, and attached to every usage error below.
constexpr std::string_view kLssyscfgUsage =
    "Usage: lssyscfg -r {lpar | prof | sys | sysprof | cage | frame}\n"
    "                [-m managed-system | -e managed-frame]\n"
    "                [--filter \"filter-data\"]\n"
    "                [-F [attribute-names] [--header]] [--help]\n";

// -e is accepted as a valued option, but no code in this file reads it.
const HmcOptionSpec kLssyscfgSpec = {.usage = kLssyscfgUsage,
                                     .valued = {"-r", "-m", "-e", "--filter"},
                                     .flags = {},
                                     .field_list = true};

// Capabilities a powered-off system still reports; the others read "unavailable".
constexpr std::string_view kKnownWhenDown[] = {"addr_broadcast_perf_policy_capable",
                                               "firmware_power_saver_capable",
                                               "hardware_power_saver_capable",
                                               "hca_capable",
                                               "huge_page_mem_capable",
                                               "sni_msg_passing_capable",
                                               "sp_failover_capable"};

// A linear scan over the short table, consulted only for a system that is down.
bool KnownWhenDown(std::string_view capability) {
  return std::ranges::find(kKnownWhenDown, capability) != std::end(kKnownWhenDown);
}

// The system's clock as the console shows it: MM/DD/YYYY HH:MM:SS in the console's zone.
std::string SystemTime(std::chrono::system_clock::time_point now, const ConsoleClock& clock) {
  // The offset is added before gmtime_r, so the UTC breakdown comes out as console-local time. For
  // example, utc_offset_minutes = -300 moves the seconds back by 18000.
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(now) + clock.utc_offset_minutes * 60L;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  // The format yields 19 characters, for example 01/02/2024 03:04:05, so 32 bytes leaves room for
  // the terminating NUL.
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &parts);
  return text;
}

// One system in the console's order. A system that is down reports most capabilities and
// limits as "unavailable", leaves out 5250_application_capable, and reports both service
// partition attributes as "unavailable"; a running one without a service partition prints
// service_lpar_id=none and no service_lpar_name.
Record SystemRecord(const ManagedSystem& system, const std::string& system_time) {
  // The order of push_back calls is the output order, and SystemAttributeNames derives the -F
  // names from this same record, so a row added here becomes a valid -F attribute too.
  const bool down = system.IsDown();
  const std::string unavailable = "unavailable";
  Record record = {
      {"name", system.name},
      {"type_model", system.type_model},
      {"serial_num", system.serial_num},
      {"ipaddr", system.ipaddr},
      {"ipaddr_secondary", system.ipaddr_secondary},
      {"state", system.state},
      {"detailed_state", system.detailed_state},
      {"sys_time", system_time},
      {"power_off_policy", down ? unavailable : std::to_string(system.power_off_policy)},
  };
  // Capabilities keep the system's stored order. When the system is down, 5250_application_capable
  // is dropped, the names in kKnownWhenDown keep their value, and the rest read unavailable.
  for (const auto& [capability, value] : system.capabilities) {
    if (!down) {
      record.push_back({capability, value});
    } else if (capability != "5250_application_capable") {
      record.push_back({capability, KnownWhenDown(capability) ? value : unavailable});
    }
  }
  record.push_back({"assign_5250_cpw_percent", down ? unavailable : "0"});
  record.push_back({"max_lpars", down ? unavailable : std::to_string(system.max_lpars)});
  // When down this row reads "0", not unavailable, unlike its neighbours.
  record.push_back({"max_power_ctrl_lpars", down ? "0" : "1"});
  // On a running system this row appears only when the capability is "1". A down system always
  // prints it, as unavailable. The suspend row below follows the same rule.
  if (down || system.Capability("powervm_lpar_remote_restart_capable") == "1") {
    record.push_back({"max_remote_restart_capable_lpars",
                      down ? unavailable : std::to_string(system.max_lpars)});
  }
  if (down || system.Capability("lpar_suspend_capable") == "1") {
    record.push_back(
        {"max_suspend_capable_lpars", down ? unavailable : std::to_string(system.max_lpars)});
  }
  record.push_back({"hca_bandwidth_capabilities", "null"});
  // The three cases give two, two or one service rows. A running system without a service
  // partition prints no service_lpar_name.
  if (down) {
    record.push_back({"service_lpar_id", unavailable});
    record.push_back({"service_lpar_name", unavailable});
  } else if (system.service_partition) {
    record.push_back({"service_lpar_id", std::to_string(system.service_partition->id)});
    record.push_back({"service_lpar_name", system.service_partition->name});
  } else {
    record.push_back({"service_lpar_id", "none"});
  }
  // These values are fixed for every system. Only mfg_default_config depends on whether the system
  // is down.
  const Record power_on_settings = {
      {"curr_sys_keylock", "norm"},
      {"pend_sys_keylock", "norm"},
      {"curr_power_on_side", "temp"},
      {"pend_power_on_side", "temp"},
      {"curr_power_on_speed", "fast"},
      {"pend_power_on_speed", "fast"},
      {"curr_power_on_speed_override", "none"},
      {"pend_power_on_speed_override", "none"},
      {"power_on_type", "power on"},
      {"power_on_option", "autostart"},
      {"power_on_lpar_start_policy", "userinit"},
      {"pend_power_on_option", "autostart"},
      {"pend_power_on_lpar_start_policy", "userinit"},
      {"power_on_method", "02"},
      {"power_on_attr", "0000"},
      {"sp_boot_attr", "0000"},
      {"sp_boot_major_type", "08"},
      {"sp_boot_minor_type", "01"},
      {"sp_version", "00070000"},
      {"mfg_default_config", down ? unavailable : "0"},
      {"curr_mfg_default_ipl_source", "a"},
      {"pend_mfg_default_ipl_source", "a"},
      {"curr_mfg_default_boot_mode", "norm"},
      {"pend_mfg_default_boot_mode", "norm"},
  };
  record.insert(record.end(), power_on_settings.begin(), power_on_settings.end());
  return record;
}

// Every attribute -F accepts for a system: those of a running system with a service
// partition (which prints the most).
std::vector<std::string> SystemAttributeNames() {
  // The reference system gets default capabilities and a service partition, so that
  // service_lpar_name is among the names -F accepts.
  ManagedSystem reference;
  reference.capabilities = DefaultCapabilities();
  reference.service_partition = PartitionRef{.id = 1, .name = "vios1"};
  // An empty time is enough here, because only the attribute names are read from this record.
  return AttributeNames(SystemRecord(reference, ""));
}

// With -m, only that system is listed, or the unknown-system error is returned. Without -m, every
// managed system is listed.
Outcome ListSystems(const CommandContext& context, const HmcArguments& arguments) {
  std::vector<ManagedSystem> systems;
  if (const auto name = arguments.Value("-m")) {
    auto system = context.world.FindManagedSystem(*name);
    if (!system) return UnknownSystem(*name);
    systems.push_back(std::move(*system));
  } else {
    systems = context.world.ManagedSystems();
  }
  // The time is computed once, so every record in one listing shows the same sys_time.
  const std::string system_time = SystemTime(context.world.Now(), context.world.Console().clock);
  std::vector<Record> records;
  for (const ManagedSystem& system : systems) records.push_back(SystemRecord(system, system_time));
  return PrintListing(records, arguments.fields, SystemAttributeNames());
}

// The system -m names with the partitions --filter selects, or the console's error.
struct Selection {
  // The selection keeps its own copy of the system, which the partitions vector below points into.
  ManagedSystem system;
  // These pointers aim into the system member. That is why Selection lives behind unique_ptr:
  // moving the expected value then moves only the pointer, not the ManagedSystem, so the pointers
  // stay valid.
  std::vector<const Partition*> partitions;  // point into `system`
  // Stays default-constructed when no --filter is given.
  ListFilter filter;
};

// The checks run in this order: -m is present, the filter parses against the allowed names, the
// system exists, the partitions match. So a bad filter name is reported before an unknown system.
std::expected<std::unique_ptr<Selection>, Outcome> SelectForListing(
    const CommandContext& context, const HmcArguments& arguments,
    const std::vector<std::string_view>& filters) {
  const auto name = arguments.Value("-m");
  if (!name) return std::unexpected(UsageError("A required option is missing: -m", kLssyscfgUsage));
  auto selection = std::make_unique<Selection>();
  if (const auto filter_text = arguments.Value("--filter")) {
    auto filter = ParseListFilter(*filter_text, filters, kLssyscfgUsage);
    if (!filter) return std::unexpected(filter.error());
    selection->filter = std::move(*filter);
  }
  auto system = context.world.FindManagedSystem(*name);
  if (!system) return std::unexpected(UnknownSystem(*name));
  selection->system = std::move(*system);
  // A partition selection error is returned unchanged as the command's outcome.
  auto partitions = SelectPartitions(selection->system, selection->filter);
  if (!partitions) return std::unexpected(partitions.error());
  selection->partitions = std::move(*partitions);
  return selection;
}

Outcome ListPartitions(const CommandContext& context, const HmcArguments& arguments) {
  // Only lpar_names and lpar_ids are allowed here, so a profile_names filter is rejected while
  // parsing.
  auto selection = SelectForListing(context, arguments, {"lpar_names", "lpar_ids"});
  if (!selection) return selection.error();
  std::vector<Record> records;
  for (const Partition* partition : (*selection)->partitions) {
    records.push_back(PartitionRecord(*partition, context.language));
  }
  return PrintListing(records, arguments.fields, PartitionAttributeNames());
}

// Profiles of the selected partitions, in each partition's order; profile names that match
// nothing simply list nothing.
Outcome ListProfiles(const CommandContext& context, const HmcArguments& arguments) {
  auto selection =
      SelectForListing(context, arguments, {"lpar_names", "lpar_ids", "profile_names"});
  if (!selection) return selection.error();
  // When no profile_names filter is given this is empty, and every profile is listed.
  const auto& wanted = (*selection)->filter.profile_names;
  std::vector<Record> records;
  for (const Partition* partition : (*selection)->partitions) {
    for (const PartitionProfile& profile : partition->profiles) {
      // Each profile name is matched exactly against the filter list.
      if (wanted && std::ranges::find(*wanted, profile.name) == wanted->end()) continue;
      records.push_back(ProfileRecord(*partition, profile));
    }
  }
  return PrintListing(records, arguments.fields, ProfileAttributeNames());
}

// --help is handled before -r is required, so "lssyscfg --help" alone succeeds.
Outcome Lssyscfg(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kLssyscfgSpec);
  if (!arguments) return arguments.error();
  if (arguments->help) return {.out = std::string(kLssyscfgUsage), .err = "", .status = 0};
  const auto resource = arguments->Value("-r");
  if (!resource) return UsageError("A required option is missing: -r", kLssyscfgUsage);
  if (*resource == "sys") {
    // -r sys with --filter is reported as not simulated rather than ignored.
    if (arguments->Value("--filter")) return NotSimulated("lssyscfg -r sys --filter");
    return ListSystems(context, *arguments);
  }
  if (*resource == "lpar") return ListPartitions(context, *arguments);
  if (*resource == "prof") return ListProfiles(context, *arguments);
  // The other resource types named in the usage are reported as not simulated; any other value is
  // a usage error.
  const std::vector<std::string_view> others = {"sysprof", "cage", "frame"};
  if (std::ranges::find(others, *resource) != others.end()) {
    return NotSimulated(fmt::format("lssyscfg -r {}", *resource));
  }
  return UsageError(fmt::format("An invalid resource type was entered: {}", *resource),
                    kLssyscfgUsage);
}

}  // namespace

// Registers the command under the name lssyscfg.
void AddLssyscfg(CommandRegistry& registry) { registry.Add("lssyscfg", Lssyscfg); }

}  // namespace vantrel::hmcsim::commands

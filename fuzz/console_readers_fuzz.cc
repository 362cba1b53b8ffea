// libFuzzer target for the readers of what the console prints: the attribute form and the
// field form, single values and times, virtual adapter strings, and the readers built
// on them for the console's identity, managed systems, partitions and their profiles, VIOS
// slot listings and DLPAR queries. The console is a remote machine we do not control, so
// none of these may crash, leak or misbehave on any text at all.
//
// The first byte picks a family of readers (its value modulo the number of families, so the
// seeds start with the digits '0' to '7'); the rest is the console's output. Besides what the
// sanitizers watch, each family checks what its readers promise in their headers; a broken
// promise aborts, so libFuzzer records the input.

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "consoleclient/console/hmc_identity.h"
#include "consoleclient/dlpar/dlpar_queries.h"
#include "consoleclient/lpar/lpar_profiles.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/lpar/lpar_virtual_slots.h"
#include "consoleclient/readers/adapter_list.h"
#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/text_util.h"
#include "consoleclient/system/managed_system_readers.h"
#include "consoleclient/vios/vios_adapters.h"

namespace {

namespace console = vantrel::console;
using console::AttributeMap;

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsValidUTF8(std::string_view text) {
  std::string repaired;
  return !console::replaceInvalidUTF8(text, repaired);
}

std::vector<std::string_view> Lines(std::string_view text) { return console::splitAll(text, '\n'); }

// ---------------------------------------------------------------------------------------
// Attribute maps
// ---------------------------------------------------------------------------------------

// Names unique and in byte order, and each entry found under its own name.
void CheckMap(const AttributeMap& map) {
  std::size_t count = 0;
  for (auto it = map.begin(); it != map.end(); ++it, ++count) {
    if (it != map.begin()) Require(std::prev(it)->first < it->first);
    Require(map.find(it->first) == it && map.Get(it->first) == it->second);
  }
  Require(count == map.size() && map.empty() == (count == 0));
}

// The entries as strings of their own, which no change to a map can reach.
std::vector<std::pair<std::string, std::string>> Snapshot(const AttributeMap& map) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& [name, value] : map) entries.emplace_back(name, value);
  return entries;
}

// Set on a copy, with names and values that view the copy's own text, as callers may pass:
// the copy stays a valid map holding what was set, and the map it was copied from (which
// shares its block of names) does not change.
void CheckSetOnCopy(const AttributeMap& map) {
  if (map.empty()) return;
  const auto before = Snapshot(map);
  AttributeMap copy = map;
  const std::string first_name(copy.begin()->first);
  const std::string first_value = copy.begin()->second;
  // The first value as a name (a new one unless some name equals it) and the first name as
  // its value, both viewing the copy itself.
  copy.Set(copy.begin()->second, copy.begin()->first);
  Require(copy.Get(first_value) == first_name);
  // An existing name given its own value.
  const auto last = std::prev(copy.end());
  const std::string last_name(last->first);
  const std::string last_value = last->second;
  copy.Set(last->first, last->second);
  Require(copy.Get(last_name) == last_value);
  CheckMap(copy);
  Require(Snapshot(map) == before);
  CheckMap(map);
}

// ---------------------------------------------------------------------------------------
// Families of readers
// ---------------------------------------------------------------------------------------

// The attribute form (name=value,...) and the maps it is read into.
void FuzzAttributeForm(std::string_view text) {
  const AttributeMap merged = console::parseAttributes(text);
  CheckMap(merged);
  CheckSetOnCopy(merged);

  // parseMultipleObjects reuses one builder, and the names it sorted, from line to line;
  // each object must be the map of its line read on its own.
  const std::vector<AttributeMap> objects = console::parseMultipleObjects(text);
  std::size_t next = 0;
  for (const std::string_view line : Lines(text)) {
    for (const std::string& field : console::splitAttributes(line)) {
      Require(!field.empty() && IsValidUTF8(field));
      const console::KeyValue pair = console::parseKeyValue(field);
      if (field.find('=') == std::string::npos) Require(pair.name.empty() && pair.value.empty());
    }
    const AttributeMap alone = console::parseAttributes(line);
    if (alone.empty()) continue;
    Require(next < objects.size() && objects[next] == alone);
    ++next;
  }
  Require(next == objects.size());
  for (const AttributeMap& object : objects) CheckMap(object);
}

// The field form (the output of -F), read with field lists like the readers' own.
void FuzzFieldForm(std::string_view text) {
  const std::vector<std::vector<std::string>> field_lists = {
      {"name"},
      {"name", "lpar_id", "state", "default_profile", "curr_profile", "lpar_env", "rmc_state",
       "rmc_ipaddr", "os_version"},
      {"slot_num", "name", "slot_num"},
      {},
  };
  for (const std::vector<std::string>& names : field_lists) {
    const std::vector<AttributeMap> records = console::parseCSVOutput(text, names);
    for (const AttributeMap& record : records) {
      CheckMap(record);
      for (const auto& [name, value] : record) Require(std::ranges::count(names, name) > 0);
    }
    // As in the attribute form, the names sorted for one line are reused for the next;
    // each record must be the one its line gives on its own.
    std::vector<AttributeMap> line_by_line;
    for (const std::string_view line : Lines(text)) {
      for (AttributeMap& record : console::parseCSVOutput(line, names)) {
        line_by_line.push_back(std::move(record));
      }
    }
    Require(records == line_by_line);
  }
  for (const std::string_view line : Lines(text)) {
    const std::vector<std::string> values = console::splitCSVLine(line);
    // Without quotes the field form is plain comma separation.
    if (line.find('"') == std::string_view::npos) {
      Require(std::ranges::equal(values, console::splitAll(line, ',')));
    }
    (void)console::isNoResultsLine(line);
    (void)console::isNoResultsLine(console::trimSpace(line));
  }
}

// The time as RFC 3339 in UTC, which parseHMCTime reads back; nothing for years it cannot
// print in four digits.
std::string Rfc3339(std::chrono::sys_seconds time) {
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss clock{time - day};
  const int year = static_cast<int>(date.year());
  if (year < 0 || year > 9999) return {};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", year,
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

// Single values, one per line: numbers, flags, lists and times.
void FuzzScalars(std::string_view text) {
  for (const std::string_view value : Lines(text)) {
    Require(console::parseInt(value) == console::parseInt64(value));
    Require(!std::isnan(console::parseFloat(value)));
    (void)console::parseBool(value);
    for (const std::string& item : console::parseQuotedList(value)) Require(!item.empty());
    const std::chrono::sys_seconds time = console::parseHMCTime(value);
    if (time != console::kZeroTime) {
      if (const std::string again = Rfc3339(time); !again.empty()) {
        Require(console::parseHMCTime(again) == time);
      }
    }
  }
}

void CheckAdapterSpec(std::string_view spec) {
  const console::VirtualEthAdapter eth = console::parseVirtualEthAdapterString(spec);
  Require(std::ranges::all_of(eth.AdditionalVLANs, [](std::int64_t vlan) { return vlan > 0; }));
  (void)console::parseVirtualEthAdapterTail(spec);
  (void)console::parseVirtualSCSIAdapterString(spec);
  for (const std::string& wwpn : console::parseVirtualFCAdapterString(spec).WWPNs) {
    Require(!wwpn.empty() && wwpn != "none");
  }
  (void)console::parseVirtualSerialAdapterString(spec);
  Require(console::parseProfileIOSlotString(spec).IOPoolID != "none");
}

// Lists of adapter strings split into single ones: none empty, no quote left.
void CheckSpecList(const std::vector<std::string>& specs) {
  for (const std::string& spec : specs) {
    Require(!spec.empty() && spec.find('"') == std::string::npos);
    CheckAdapterSpec(spec);
  }
}

// Virtual adapter strings: single ones, lists, and field-form listings of lists.
void FuzzAdapterSpecs(std::string_view text) {
  CheckSpecList(console::splitAdapterList(text));
  CheckSpecList(console::adapterSpecsFromFieldOutput(text));
  for (const std::string_view line : Lines(text)) CheckAdapterSpec(line);
}

// The console's own identity: lshmc -V, -v, -n and the count of its systems.
void FuzzConsoleIdentity(std::string_view text) {
  const std::int64_t systems = console::countListedSystems(text);
  Require(systems >= 0);
  if (console::isNoResultsLine(console::trimSpace(text))) Require(systems == 0);
  const console::HMCVersion version = console::parseHMCVersionFromOutput(text);
  Require(console::formatHMCVersionString(version).starts_with('V'));
  (void)console::parseHMCInfoFromOutput(text);
  const console::HMCVpd vpd = console::parseHMCVpdFromOutput(text);
  if (vpd.TypeModel.empty() || vpd.SerialNumber.empty()) {
    Require(vpd.MTMS.empty());
  } else {
    Require(vpd.MTMS == vpd.TypeModel + "*" + vpd.SerialNumber);
  }
}

// Managed systems: their listing, one system's attributes, I/O slots, switches, state.
void FuzzManagedSystems(std::string_view text) {
  for (const console::ManagedSystem& system : console::managedSystemsFromListing(text)) {
    Require(system.MTMS.find('*') != std::string::npos);
  }
  const AttributeMap attributes = console::parseAttributes(text);
  const console::ManagedSystem system = console::managedSystemFromAttributes(attributes);
  if (attributes.Get("type_model").empty()) Require(system.MTMS.empty());
  (void)console::ioSlotsFromListing(text);
  for (const console::IOAdapterInfo& adapter : console::ioAdaptersFromListing(text)) {
    Require(adapter.LPARName != "null");
  }
  for (const console::VirtualSwitch& vswitch : console::virtualSwitchesFromListing(text, "sys")) {
    Require(vswitch.SystemName == "sys");
  }
  Require(!console::connectionFromListing(text).RMCActive);
}

// Partitions and their profiles, the virtual slots they use, and what DLPAR can change.
void FuzzPartitions(std::string_view text) {
  for (const console::LPAR& lpar : console::parseLPARsFromOutput(text, "sys")) {
    Require(lpar.SystemName == "sys" && lpar.IPAddress == lpar.RMCIPAddress);
    (void)console::slotLimitProfileName(lpar);
  }
  const bool has_attributes = !console::parseAttributes(text).empty();
  Require(console::parseLPARFromOutput(text, "sys", "lpar").has_value() == has_attributes);
  (void)console::parseLPARProfileSync(text);
  (void)console::parseLPARProfilesFromOutput(text);
  const auto profile = console::parseLPARProfileFromOutput(text, "sys", "lpar", "prof");
  Require(profile.has_value() == has_attributes);

  // As the slot calculation does: the used slots, bounded by the profile's maximum.
  const std::vector<std::string> outputs = {std::string(text)};
  const std::vector<std::int64_t> used = console::collectUsedSlots(outputs);
  std::vector<std::int64_t> sorted = used;
  std::ranges::sort(sorted);
  Require(std::ranges::adjacent_find(sorted) == sorted.end());
  Require(std::ranges::all_of(used, [](std::int64_t u) { return u > 0; }));
  const std::int64_t max_slots = profile ? profile->MaxVirtualSlots : 0;
  if (const auto slot = console::nextVirtualSlotAfter(used, max_slots)) {
    const std::int64_t limit = max_slots == 0 ? console::kDefaultMaxVirtualSlots : max_slots;
    Require(*slot >= 2 && *slot < limit);
    Require(std::ranges::all_of(used, [&](std::int64_t u) { return u < *slot; }));
  }

  const console::DLPARCapability capability = console::parseDLPARCapability(text);
  Require(capability.size() == 3 && capability.contains("memory") &&
          capability.contains("processor") && capability.contains("io"));
}

// `lsdev -slots` on a VIOS, searched for the vfchost of a slot: fixed slots, the extremes,
// and each slot number the listing itself names after "-C".
void FuzzViosSlots(std::string_view text) {
  std::vector<std::int64_t> slots = {0, 3, 21, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max()};
  for (const std::string_view line : Lines(text)) {
    const std::string_view trimmed = console::trimSpace(line);
    const std::string_view location = trimmed.substr(0, trimmed.find_first_of(" \t"));
    if (const std::size_t at = location.rfind("-C"); at != std::string_view::npos) {
      slots.push_back(console::parseInt(location.substr(at + 2)));
    }
  }
  for (const std::int64_t slot : slots) {
    if (const auto device = console::findVfchostInSlotListing(text, slot)) {
      Require(device->starts_with("vfchost"));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using Family = void (*)(std::string_view);
  static constexpr Family kFamilies[] = {
      FuzzAttributeForm,   FuzzFieldForm,      FuzzScalars,    FuzzAdapterSpecs,
      FuzzConsoleIdentity, FuzzManagedSystems, FuzzPartitions, FuzzViosSlots,
  };
  const std::string_view output(reinterpret_cast<const char*>(data) + 1, size - 1);
  kFamilies[data[0] % std::size(kFamilies)](output);
  return 0;
}

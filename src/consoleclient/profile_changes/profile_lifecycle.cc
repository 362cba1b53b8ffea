/*
 * Creates, copies, saves, applies and deletes whole partition profiles as single console commands,
 * each sent through runChange with a message naming the profile. Creation builds its `-i` list
 * with ProfileLifecycleAttributeList. That list skips unset settings and keeps the first value
 * that cannot be escaped, so nothing partial is sent. A copy reads the source's attributes first.
 * It refuses sources holding lists it cannot carry, then rewrites the printed scalars and lists
 * into a new `mksyscfg -r prof` call. Validation sends nothing and always fails as not supported.
 */
#include "consoleclient/profile_changes/profile_lifecycle.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/go_format.h"
#include "consoleclient/lpar/lpar_profiles.h"
#include "consoleclient/lpar_changes/attribute_value.h"
#include "consoleclient/lpar_changes/change_command.h"
#include "consoleclient/profile_changes/profile_command.h"
#include "consoleclient/readers/adapter_list.h"
#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

// What a copy of a profile carries over: the settings `mksyscfg -r prof -i` takes, as the
// source profile prints them.
constexpr std::string_view kCopiedProfileScalars[] = {"min_mem",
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
                                                      "desired_io_entitled_mem",
                                                      "affinity_group_id",
                                                      "load_source_slot",
                                                      "alt_restart_device_slot",
                                                      "console_slot",
                                                      "alt_console_slot",
                                                      "op_console_slot"};
// Lists are copied entry by entry. Each printed list is split, its entries are escaped, and it is
// rewritten through listAttribute; scalars are copied as one escaped value.
constexpr std::string_view kCopiedProfileLists[] = {"io_slots", "virtual_eth_adapters",
                                                    "virtual_scsi_adapters", "virtual_fc_adapters",
                                                    "virtual_serial_adapters"};
// Lists a copy cannot carry yet; a profile holding any is refused rather than copied short.
constexpr std::string_view kUncopiedProfileLists[] = {"vnic_adapters", "sriov_eth_logical_ports",
                                                      "sriov_roce_logical_ports",
                                                      "lhea_logical_ports", "hca_adapters"};

// A setting counts as present only when it is found and prints something other than empty, "none"
// or "null". The copy skips absent settings, and the refusal check for uncopied lists uses the
// same test.
bool printsAValue(const AttributeMap& profile, std::string_view name) {
  const std::string* value = profile.Find(name);
  return value != nullptr && !value->empty() && *value != "none" && *value != "null";
}

// Collects attributes in order and keeps the first value that cannot stand in the list.
class ProfileLifecycleAttributeList {
 public:
  // An empty value leaves the setting to the console. Once a refusal is kept, every later text is
  // skipped, so the error reported is the first failing value in call order.
  void Text(std::string_view name, std::string_view value) {
    if (value.empty() || refusal_) return;
    const Result<std::string> escaped = attributeListValue(name, value);
    if (!escaped) {
      refusal_ = escaped.error();
      return;
    }
    attributes_.push_back(fmt::format("{}={}", name, *escaped));
  }
  // Zero or a negative number means unset, per CreateLPARProfileConfig's rule, so nothing is
  // written and the console keeps its default.
  void Number(std::string_view name, std::int64_t value) {
    if (value > 0) attributes_.push_back(fmt::format("{}={}", name, value));
  }
  // `decimals` sets how many places FormatFixed writes. The test shows 2.4 at 0 decimals written
  // as 2, and 0.125 at 2 decimals written as 0.12.
  void Fixed(std::string_view name, double value, int decimals) {
    if (value > 0) attributes_.push_back(fmt::format("{}={}", name, FormatFixed(value, decimals)));
  }
  // Only true is written, as 1. False writes nothing rather than 0, so the console's own default
  // stands.
  void Flag(std::string_view name, bool value) {
    if (value) attributes_.push_back(fmt::format("{}=1", name));
  }
  // An adapter list: every adapter string is one entry of the console's list.
  void Adapters(std::string_view name, const std::vector<std::string>& adapter_strings) {
    if (adapter_strings.empty() || refusal_) return;
    std::vector<std::string> entries;
    for (const std::string& adapter_string : adapter_strings) {
      // Commas inside an entry are the console's own (VLAN and WWPN lists); listAttribute
      // quotes such entries.
      if (Status checked = checkAttributeListValue(name, adapter_string, true); !checked) {
        refusal_ = checked.error();
        return;
      }
      entries.push_back(escapeForDoubleQuotes(adapter_string));
    }
    // All adapters become one attribute. listAttribute wraps an entry holding a comma in doubled
    // quotes, and the attribute in quotes of its own, so the console does not split it.
    attributes_.push_back(listAttribute(name, "=", entries));
  }

  // A kept refusal wins over whatever was collected, so callers never get a list with a value
  // silently dropped.
  [[nodiscard]] Result<std::string> Joined() const {
    if (refusal_) return std::unexpected(*refusal_);
    return fmt::format("{}", fmt::join(attributes_, ","));
  }

 private:
  // Each element is one finished `name=value` or quoted list attribute, in the order the calls
  // were made.
  std::vector<std::string> attributes_;
  // Empty until the first Text or Adapters value fails. Number, Fixed and Flag never set it.
  std::optional<Error> refusal_;
};

}  // namespace

// The name checks come first and in this order, so a config missing both names fails with "profile
// name is required".
Result<std::string> buildCreateLPARProfileAttributes(const CreateLPARProfileConfig& c) {
  if (c.ProfileName.empty()) return std::unexpected(Error::New("profile name is required"));
  if (c.LPARName.empty()) return std::unexpected(Error::New("LPAR name is required"));
  // The order of the calls below is the order of the attributes in the result. The test pins it,
  // for example name, lpar_name, min_mem and so on down to virtual_fc_adapters.
  ProfileLifecycleAttributeList list;
  list.Text("name", c.ProfileName);
  list.Text("lpar_name", c.LPARName);
  list.Number("min_mem", c.MinMemory);
  list.Number("desired_mem", c.DesiredMemory);
  list.Number("max_mem", c.MaxMemory);
  list.Fixed("min_procs", c.MinProcessors, 0);
  list.Fixed("desired_procs", c.DesiredProcessors, 0);
  list.Fixed("max_procs", c.MaxProcessors, 0);
  list.Fixed("min_proc_units", c.MinProcUnits, 2);
  list.Fixed("desired_proc_units", c.DesiredProcUnits, 2);
  list.Fixed("max_proc_units", c.MaxProcUnits, 2);
  list.Text("sharing_mode", c.SharingMode);
  list.Number("uncap_weight", c.UncappedWeight);
  list.Number("max_virtual_slots", c.MaxVirtualSlots);
  list.Text("boot_mode", c.BootMode);
  list.Flag("auto_start", c.AutoStart);
  list.Flag("conn_monitoring", c.ConnMonitorEnabled);
  list.Adapters("virtual_eth_adapters", c.VirtualEthAdapters);
  list.Adapters("virtual_scsi_adapters", c.VirtualSCSIAdapters);
  list.Adapters("virtual_fc_adapters", c.VirtualFCAdapters);
  return list.Joined();
}

Status CreateLPARProfile(const Client& client, std::string_view system_name,
                         const CreateLPARProfileConfig& config) {
  // Built before the name check so that a missing name can return the builder's error as is. Any
  // other failure flows into runChange, which reports it under the message below.
  Result<std::string> attributes = buildCreateLPARProfileAttributes(config);
  // The two missing-name refusals stand unwrapped: there is no profile to name yet.
  if (config.ProfileName.empty() || config.LPARName.empty()) {
    return std::unexpected(attributes.error());
  }
  // Only a built list is turned into the command line. A failed Result passes to runChange
  // unchanged, and per the header nothing is sent.
  if (attributes) {
    attributes =
        fmt::format("mksyscfg -r prof -m {} -i \"{}\"", quoteArg(system_name), *attributes);
  }
  return runChange(client, attributes,
                   fmt::format("failed to create profile {} for LPAR {} on {}", config.ProfileName,
                               config.LPARName, system_name));
}

Status DeleteLPARProfile(const Client& client, std::string_view system_name,
                         std::string_view lpar_name, std::string_view profile_name) {
  // In rmsyscfg `-n` takes the profile and `-p` the partition. This is the reverse of the
  // function's parameter order, and of ApplyLPARProfile's flags.
  return runChange(client,
                   fmt::format("rmsyscfg -r prof -m {} -n {} -p {}", quoteArg(system_name),
                               quoteArg(profile_name), quoteArg(lpar_name)),
                   fmt::format("failed to delete profile {} for LPAR {} on {}", profile_name,
                               lpar_name, system_name));
}

namespace {

Result<std::string> copiedProfileAttributes(const AttributeMap& source, std::string_view lpar_name,
                                            std::string_view new_profile) {
  // The refusal runs before any escaping or building. A source holding, say, vnic_adapters fails
  // with ErrNotSupported even if its other values would also fail.
  for (const std::string_view name : kUncopiedProfileLists) {
    if (printsAValue(source, name)) {
      return std::unexpected(
          Error::Wrap(fmt::format("copying a profile that holds {}", name), ErrNotSupported()));
    }
  }
  std::vector<std::string> attributes;
  // The new profile's name and partition come first, as in buildCreateLPARProfileAttributes.
  // Either name can still fail to escape, and that error is returned before any setting is read.
  for (const auto& [name, value] :
       std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {"name", new_profile}, {"lpar_name", lpar_name}}) {
    auto escaped = attributeListValue(name, value);
    if (!escaped) return std::unexpected(escaped.error());
    attributes.push_back(fmt::format("{}={}", name, *escaped));
  }
  for (const std::string_view name : kCopiedProfileScalars) {
    // A setting that prints nothing, "none" or "null" is left out. The console then applies its
    // default instead of receiving that text as a value.
    if (!printsAValue(source, name)) continue;
    const std::string* value = source.Find(name);
    auto escaped = attributeListValue(name, *value);
    if (!escaped) return std::unexpected(escaped.error());
    attributes.push_back(fmt::format("{}={}", name, *escaped));
  }
  for (const std::string_view name : kCopiedProfileLists) {
    if (!printsAValue(source, name)) continue;
    const std::string* value = source.Find(name);
    std::vector<std::string> entries;
    // splitAdapterList cuts the printed list into single entries. Each is escaped for the shell's
    // double quotes, and listAttribute restores the quoting of entries such as VLAN lists that
    // hold commas.
    for (const std::string& entry : splitAdapterList(*value)) {
      entries.push_back(escapeForDoubleQuotes(entry));
    }
    attributes.push_back(listAttribute(name, "=", entries));
  }
  return fmt::format("{}", fmt::join(attributes, ","));
}

}  // namespace

Status CopyLPARProfile(const Client& client, std::string_view system_name,
                       std::string_view lpar_name, std::string_view source_profile,
                       std::string_view new_profile) {
  // One message serves every failure: the read, an unsupported or unescapable source, and the
  // create command itself.
  const std::string what = fmt::format("failed to copy profile {} to {} for LPAR {} on {}",
                                       source_profile, new_profile, lpar_name, system_name);
  // The console has no copy operation: the copy is the source as read, created anew.
  const Result<AttributeMap> source =
      GetLPARProfileAttributes(client, system_name, lpar_name, source_profile);
  // Nothing is created when the source cannot be read. The read error is wrapped in `what`.
  if (!source) return std::unexpected(Error::Wrap(what, source.error()));
  // Errors here are not wrapped before runChange, which receives the failed Result and reports it
  // under `what`.
  Result<std::string> attributes = copiedProfileAttributes(*source, lpar_name, new_profile);
  if (attributes) {
    attributes =
        fmt::format("mksyscfg -r prof -m {} -i \"{}\"", quoteArg(system_name), *attributes);
  }
  return runChange(client, attributes, what);
}

Status SyncCurrentConfigToProfile(const Client& client, std::string_view system_name,
                                  std::string_view lpar_name, std::string_view profile_name) {
  // The message names only the profile, unlike the other operations here, which also name the
  // partition and system.
  return runChange(client,
                   fmt::format("mksyscfg -r prof -m {} -o save -n {} -p {} --force",
                               quoteArg(system_name), quoteArg(profile_name), quoteArg(lpar_name)),
                   fmt::format("failed to sync config to profile {}", profile_name));
}

Status ValidateProfile(const Client& /*client*/, std::string_view /*system_name*/,
                       std::string_view /*lpar_name*/, std::string_view profile_name) {
  // The console validates a profile only as part of activating with it; no command asks.
  return std::unexpected(Error::Wrap(
      fmt::format("profile validation failed for {}: validating a profile", profile_name),
      ErrNotSupported()));
}

Status ApplyLPARProfile(const Client& client, std::string_view system_name,
                        std::string_view lpar_name, std::string_view profile_name) {
  // Here `-p` names the partition and `-n` the profile, the opposite of rmsyscfg's flags in
  // DeleteLPARProfile.
  return runChange(client,
                   fmt::format("chsyscfg -r lpar -m {} -o apply -p {} -n {}", quoteArg(system_name),
                               quoteArg(lpar_name), quoteArg(profile_name)),
                   fmt::format("failed to apply profile {} to LPAR {} on {}", profile_name,
                               lpar_name, system_name));
}

}  // namespace vantrel::console

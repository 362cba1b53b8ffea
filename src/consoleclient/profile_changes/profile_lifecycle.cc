#include "consoleclient/profile_changes/profile_lifecycle.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <optional>

#include "common/go_format.h"
#include "consoleclient/lpar_changes/attribute_value.h"
#include "consoleclient/lpar_changes/change_command.h"
#include "consoleclient/profile_changes/profile_command.h"
#include "consoleclient/readers/quote.h"

namespace vantrel::console {
namespace {

// Collects attributes in order and keeps the first value that cannot stand in the list.
class ProfileLifecycleAttributeList {
 public:
  void Text(std::string_view name, std::string_view value) {
    if (value.empty() || refusal_) return;
    const Result<std::string> escaped = attributeListValue(name, value);
    if (!escaped) {
      refusal_ = escaped.error();
      return;
    }
    attributes_.push_back(fmt::format("{}={}", name, *escaped));
  }
  void Number(std::string_view name, std::int64_t value) {
    if (value > 0) attributes_.push_back(fmt::format("{}={}", name, value));
  }
  void Fixed(std::string_view name, double value, int decimals) {
    if (value > 0) attributes_.push_back(fmt::format("{}={}", name, FormatFixed(value, decimals)));
  }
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
    attributes_.push_back(listAttribute(name, "=", entries));
  }

  [[nodiscard]] Result<std::string> Joined() const {
    if (refusal_) return std::unexpected(*refusal_);
    return fmt::format("{}", fmt::join(attributes_, ","));
  }

 private:
  std::vector<std::string> attributes_;
  std::optional<Error> refusal_;
};

}  // namespace

Result<std::string> buildCreateLPARProfileAttributes(const CreateLPARProfileConfig& c) {
  if (c.ProfileName.empty()) return std::unexpected(Error::New("profile name is required"));
  if (c.LPARName.empty()) return std::unexpected(Error::New("LPAR name is required"));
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
  Result<std::string> attributes = buildCreateLPARProfileAttributes(config);
  // The two missing-name refusals stand unwrapped: there is no profile to name yet.
  if (config.ProfileName.empty() || config.LPARName.empty()) {
    return std::unexpected(attributes.error());
  }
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
  return runChange(client,
                   fmt::format("rmsyscfg -r prof -m {} -n {} -p {}", quoteArg(system_name),
                               quoteArg(profile_name), quoteArg(lpar_name)),
                   fmt::format("failed to delete profile {} for LPAR {} on {}", profile_name,
                               lpar_name, system_name));
}

Status CopyLPARProfile(const Client& client, std::string_view system_name,
                       std::string_view lpar_name, std::string_view source_profile,
                       std::string_view new_profile) {
  return runChange(
      client,
      fmt::format("mksyscfg -r prof -m {} -o copy -n {} -p {} --np {}", quoteArg(system_name),
                  quoteArg(source_profile), quoteArg(lpar_name), quoteArg(new_profile)),
      fmt::format("failed to copy profile {} to {} for LPAR {} on {}", source_profile, new_profile,
                  lpar_name, system_name));
}

Status SyncCurrentConfigToProfile(const Client& client, std::string_view system_name,
                                  std::string_view lpar_name, std::string_view profile_name) {
  return runChange(client,
                   fmt::format("mksyscfg -r prof -m {} -o save -n {} -p {} --force",
                               quoteArg(system_name), quoteArg(profile_name), quoteArg(lpar_name)),
                   fmt::format("failed to sync config to profile {}", profile_name));
}

Status ValidateProfile(const Client& client, std::string_view system_name,
                       std::string_view lpar_name, std::string_view profile_name) {
  Result<std::string> command = profileChangeCommand(system_name, profile_name, lpar_name, {});
  if (command) *command += " -o validate";
  return runChange(client, command, fmt::format("profile validation failed for {}", profile_name));
}

}  // namespace vantrel::console

/*
 * Carries out chsyscfg -r lpar -i. ChangePartitionSettings reads the attributes into a
 * SettingsChange and finds the target partition. It then checks the new name, the default profile
 * and the own settings against the system, and changes nothing until every check has passed, so
 * any refusal returns with the system as it was. ReadPartitionSettingsChange refuses unknown
 * attribute names and notes whether any name is a setting fixed at activation;
 * CheckOwnSettingsChange uses that flag to require a Not Activated partition. Rename runs last and
 * rewrites each stored copy of the partition's name.
 */
#include "hmcsim/commands/changes/partition_settings.h"

#include <algorithm>
#include <array>
#include <optional>

#include "hmcsim/commands/config_values.h"
#include "hmcsim/commands/mksyscfg/partition_config.h"
#include "hmcsim/commands/mksyscfg/partition_creation.h"
#include "hmcsim/commands/mobility/mobility_attributes.h"
#include "hmcsim/commands/partition_own_settings.h"
#include "hmcsim/commands/partition_target.h"

namespace vantrel::hmcsim::commands {
namespace {

// Names this file reads itself; every other accepted name comes from OwnSettingNames. The
// selectors name and lpar_id must be listed here, or they would fail the unknown-name check before
// they are read.
constexpr std::array<std::string_view, 6> kPartitionSettingsKnownAttributes = {
    "name", "lpar_id", "new_name", "auto_start", "keylock", "default_profile"};

// What the hypervisor fixes when the partition starts, so that only a partition that is Not
// Activated may change it. Simplified remote restart is one of them too, with a refusal of
// its own (CheckRemoteRestartChange).
constexpr std::array<std::string_view, 8> kPartitionSettingsFixedWhileActive = {
    "suspend_capable",
    "vtpm_enabled",
    "vtpm_version",
    "vtpm_encryption",
    "secure_boot",
    "kvm_capable",
    "hardware_mem_encryption",
    "os400_restricted_io_mode"};

// What the data asks to change; absent settings stay as they are.
struct SettingsChange {
  // Filled from name, lpar_id or both; FindTarget resolves it to the partition that is changed.
  PartitionTarget target;
  // Present whenever new_name is given, even when empty; the reader refuses an empty value or one
  // longer than kMaxNameLength.
  std::optional<std::string> new_name;
  std::optional<bool> auto_start;
  std::optional<std::string> keylock;
  std::optional<std::string> default_profile;
  // The settings shared with mksyscfg, read by ReadOwnSettings and written by ApplyOwnSettings.
  OwnSettings own;
  bool fixed_while_active = false;  // names a setting of kPartitionSettingsFixedWhileActive
};

// True for this file's six names or any name OwnSettingNames lists; anything else, lpar_env for
// example, is refused as an unknown attribute.
bool PartitionSettingsKnown(std::string_view name) {
  return std::ranges::find(kPartitionSettingsKnownAttributes, name) !=
             kPartitionSettingsKnownAttributes.end() ||
         std::ranges::find(OwnSettingNames(), name) != OwnSettingNames().end();
}

std::expected<SettingsChange, std::string> ReadPartitionSettingsChange(
    const std::vector<ConfigAttribute>& attributes) {
  SettingsChange change;
  // Every name is checked before any value is read, so an unknown attribute is reported ahead of a
  // bad value elsewhere in the data.
  for (const ConfigAttribute& attribute : attributes) {
    if (!PartitionSettingsKnown(attribute.name)) {
      return std::unexpected(UnknownAttributeMessage(attribute.name));
    }
    // The |= keeps the flag set once any attribute is on the fixed list; later attributes cannot
    // clear it.
    change.fixed_while_active |=
        std::ranges::find(kPartitionSettingsFixedWhileActive, attribute.name) !=
        kPartitionSettingsFixedWhileActive.end();
  }
  ConfigValues values(attributes);
  // Either selector is enough; when both are missing, the message names only name.
  if (!values.Has("name") && !values.Has("lpar_id")) {
    return std::unexpected(MissingAttributesMessage({"name"}));
  }
  change.target.name = values.Text("name");
  // lpar_id is bounded to 1..65535, and target.id is set only when Integer returns a value.
  if (const auto id = values.Integer("lpar_id", 1, 65535)) change.target.id = static_cast<int>(*id);
  change.new_name = values.Text("new_name");
  // Value problems are recorded with Refuse rather than returned, so the remaining values are
  // still read; FirstError below decides which message is reported.
  if (change.new_name && change.new_name->empty()) {
    values.Refuse(InvalidValueMessage("new_name", ""));
  } else if (change.new_name && change.new_name->size() > kMaxNameLength) {
    values.Refuse(NameTooLongMessage("partition", *change.new_name));
  }
  change.auto_start = values.Flag("auto_start");
  // keylock accepts only norm or manual; any other value, open for example, is refused.
  change.keylock = values.OneOf("keylock", {"norm", "manual"});
  change.default_profile = values.Text("default_profile");
  change.own = ReadOwnSettings(values);
  if (const auto& error = values.FirstError()) return std::unexpected(*error);
  return change;
}

// The settings the partition's kind, state and system allow; the error is the console's
// message.
std::expected<void, std::string> CheckOwnSettingsChange(const ManagedSystem& system,
                                                        const Partition& partition,
                                                        const SettingsChange& change) {
  // The order decides which refusal a mixed change gets: a setting wrong for the partition's kind,
  // such as msp on a non-VIOS partition, is reported before the Not Activated state check.
  if (auto allowed = CheckOwnSettingsFor(change.own, partition.lpar_env); !allowed) {
    return allowed;
  }
  if (change.fixed_while_active) {
    // Any fixed setting in the data is enough to refuse the whole change on a running partition,
    // even when the other settings would be allowed in that state.
    if (auto off = CheckNotActivated(partition); !off) return off;
  }
  if (change.own.simplified_remote_restart_capable) {
    if (auto allowed = CheckRemoteRestartChange(system, partition); !allowed) return allowed;
  }
  // An absent suspend_capable counts as false here, so only a request to set it to 1 is checked
  // against what the system supports.
  return CheckOwnSettingsSupported(system, change.own.suspend_capable.value_or(false), false);
}

// Everything that names the partition by name follows it: slot owners, the service
// partition, and the partners of other partitions' adapters, current and in profiles.
void Rename(ManagedSystem& system, int lpar_id, const std::string& new_name) {
  // Slots are matched by the assigned ID, which a rename keeps, and only the stored name is
  // rewritten.
  for (IoSlot& slot : system.io_slots) {
    if (slot.assigned_to && slot.assigned_to->id == lpar_id) slot.assigned_to->name = new_name;
  }
  if (system.service_partition && system.service_partition->id == lpar_id) {
    system.service_partition->name = new_name;
  }
  // Applied to the current adapters and to each profile's adapters. It matches on the remote ID,
  // so only adapters whose partner is the renamed partition change.
  const auto follow = [&](VirtualAdapters& adapters) {
    for (auto* list : {&adapters.scsi, &adapters.fc}) {
      for (VirtualStorageAdapter& adapter : *list) {
        if (adapter.remote_lpar_id == lpar_id) adapter.remote_lpar_name = new_name;
      }
    }
    for (VirtualSerial& adapter : adapters.serial) {
      if (adapter.remote_lpar_id == lpar_id) adapter.remote_lpar_name = new_name;
    }
  };
  for (Partition& partition : system.partitions) {
    // The partition's own name changes in the same pass; its adapters also go through follow,
    // which changes only those whose remote ID is its own.
    if (partition.id == lpar_id) partition.name = new_name;
    follow(partition.adapters);
    for (PartitionProfile& profile : partition.profiles) follow(profile.adapters);
  }
}

}  // namespace

std::expected<void, std::string> ChangePartitionSettings(
    ManagedSystem& system, const std::vector<ConfigAttribute>& attributes) {
  const auto change = ReadPartitionSettingsChange(attributes);
  if (!change) return std::unexpected(change.error());
  // Only the selection has been read so far; nothing has been checked against the partition yet.
  auto found = FindTarget(system, change->target);
  if (!found) return std::unexpected(found.error());
  Partition& partition = **found;
  // Renaming to the current name is allowed and simply rewritten; any other partition already
  // holding the name refuses the change.
  if (change->new_name && *change->new_name != partition.name &&
      std::ranges::find(system.partitions, *change->new_name, &Partition::name) !=
          system.partitions.end()) {
    return std::unexpected(NameInUseMessage(*change->new_name));
  }
  if (change->default_profile) {
    // The profile only has to exist here; it is stored after the remaining checks have passed.
    if (auto profile = FindTargetProfile(partition, *change->default_profile); !profile) {
      return std::unexpected(profile.error());
    }
  }
  if (auto allowed = CheckOwnSettingsChange(system, partition, *change); !allowed) {
    return allowed;
  }

  // Every check is above this point, so nothing from here on can refuse, and all of the requested
  // changes apply together.
  ApplyOwnSettings(change->own, partition);
  if (change->auto_start) partition.auto_start = *change->auto_start;
  if (change->keylock) partition.keylock = *change->keylock;
  if (change->default_profile) partition.default_profile = *change->default_profile;
  // Rename works by ID, which the rename does not change, so it runs last, after the other
  // settings.
  if (change->new_name) Rename(system, partition.id, *change->new_name);
  return {};
}

}  // namespace vantrel::hmcsim::commands

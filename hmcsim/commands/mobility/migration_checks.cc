/*
 * Validates a partition move and turns it into a plan. CheckMove first resolves the source system,
 * the target (on this console or through another console's login) and the partition, and refuses
 * at once with one message if any is unknown. It then runs every check into one Findings, so all
 * errors and warnings are reported together. Only when no error was found does it fill a Migration
 * from the request and each system's first running Virtual I/O Server. RefusalOutcome and
 * AcceptedOutcome render either result as the console's answer.
 */
#include "hmcsim/commands/mobility/migration_checks.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "hmcsim/commands/config_values.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/mksyscfg/partition_config.h"
#include "hmcsim/commands/mobility/mobility_attributes.h"
#include "hmcsim/commands/mobility/remote_keys.h"
#include "hmcsim/migrations/migrations.h"
#include "hmcsim/world/partition_states.h"

namespace vantrel::hmcsim::commands {
namespace {

// The first match in partition order serves as the move's service partition; null leaves the name
// empty and the ID 0 in the plan.
const Partition* FirstRunningVios(const ManagedSystem& system) {
  for (const Partition& partition : system.partitions) {
    if (partition.IsVirtualIoServer() && partition.state == "Running") return &partition;
  }
  return nullptr;
}

// The other console's system, once its keys let the user in; or the message that refuses it.
std::expected<ManagedSystem*, std::string> RemoteTarget(WorldData& data, const RemoteLogin& login,
                                                        const std::string& target_name) {
  // The console is looked up first, then the user's keys, then the system; each step that fails
  // returns its own message.
  const auto remote = FindRemoteConsole(data, login.ipaddr);
  if (!remote) return std::unexpected(remote.error());
  if (!RemoteKeysSetUp(**remote, login.user)) {
    return std::unexpected(RemoteKeysMissingMessage(login.user));
  }
  ManagedSystem* target = FindMoveSystem(data, login.ipaddr, target_name);
  if (target == nullptr) {
    return std::unexpected(
        fmt::format("HSCL8012 The managed system {} was not found.", target_name));
  }
  return target;
}

// The validation's own problems, found together.
class Findings {
 public:
  // Errors and warnings keep the order in which the checks add them, which is the order they are
  // printed.
  void Error(std::string message) { errors_.push_back(std::move(message)); }
  void Warning(std::string message) { warnings_.push_back(std::move(message)); }
  // Only errors make a validation fail; warnings never refuse a move.
  [[nodiscard]] bool Clean() const { return errors_.empty(); }
  // With no message set, RefusalOutcome prints the error and warning lists.
  [[nodiscard]] MoveRefusal Refusal() const {
    return {.message = std::nullopt, .errors = errors_, .warnings = warnings_};
  }
  [[nodiscard]] const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  std::vector<std::string> errors_;
  std::vector<std::string> warnings_;
};

void CheckSystems(const ManagedSystem& source, const ManagedSystem& target, bool same_console,
                  bool inactive, Findings& findings) {
  // The same-system check compares pointers and runs only when both systems belong to this
  // console.
  if (same_console && &source == &target) {
    findings.Error("HSCLA2C2 The source and destination managed systems must be different.");
  }
  // Both systems are checked, so one problem shared by source and target gives two errors.
  for (const ManagedSystem* system : {&source, &target}) {
    if (system->state != "Operating") {
      findings.Error(fmt::format("HSCLA2C3 The managed system {} is not in the Operating state.",
                                 system->name));
    }
    const std::string capability =
        inactive ? "inactive_lpar_mobility_capable" : "active_lpar_mobility_capable";
    // The capability must read exactly "1"; any other value refuses the move.
    if (system->Capability(capability) != "1") {
      findings.Error(
          fmt::format("HSCLA2C6 The managed system {} does not support {} partition "
                      "mobility.",
                      system->name, inactive ? "inactive" : "active"));
    }
  }
}

void CheckPartition(const Partition& partition, bool inactive, Findings& findings) {
  // A Virtual I/O Server gets only HSCLA2C4, not the mobility-disabled error as well.
  if (partition.IsVirtualIoServer()) {
    findings.Error(fmt::format(
        "HSCLA2C4 The partition {} is a Virtual I/O Server partition, which cannot be migrated.",
        partition.name));
  } else if (!MigrationAllowed(partition)) {
    findings.Error(fmt::format("HSCLA2C5 Migration is disabled for partition {}.", partition.name));
  }
  // At most one state error: an existing migration wins. Since CheckMove treats "Not Activated" as
  // inactive, only live moves reach the Running and RMC checks, and RMC is checked only for a
  // Running partition.
  if (partition.state.starts_with("Migrating")) {
    findings.Error(fmt::format("HSCLA2CA A migration is already in progress for partition {}.",
                               partition.name));
  } else if (!inactive && partition.state != "Running") {
    findings.Error(
        fmt::format("HSCLA2C7 The partition {} must be in the Running state for an "
                    "active migration or in the Not Activated state for an inactive one; it "
                    "is in the {} state.",
                    partition.name, partition.state));
  } else if (!inactive && partition.rmc_state != "active") {
    findings.Error(
        fmt::format("HSCLA2C8 The partition {} has no active RMC connection, which an "
                    "active migration needs.",
                    partition.name));
  }
}

// Physical slots cannot move with a running partition; an inactive move leaves them behind.
void CheckPhysicalSlots(const ManagedSystem& source, const Partition& partition, bool inactive,
                        Findings& findings) {
  std::vector<std::string> owned;
  for (const IoSlot& slot : source.io_slots) {
    if (slot.assigned_to && slot.assigned_to->id == partition.id) owned.push_back(slot.drc_index);
  }
  // A partition without physical slots adds nothing, for either kind of move.
  if (owned.empty()) return;
  if (inactive) {
    findings.Warning(
        fmt::format("HSCLA2D1 The physical I/O slots of partition {} ({}) stay on the "
                    "source managed system.",
                    partition.name, fmt::join(owned, ",")));
  } else {
    findings.Error(
        fmt::format("HSCLA2CC The partition {} owns physical I/O slots ({}), which must "
                    "be removed before an active migration.",
                    partition.name, fmt::join(owned, ",")));
  }
}

void CheckResources(const ManagedSystem& target, const Partition& partition, Findings& findings) {
  // The target must hold the partition's desired memory, not its minimum; CheckMove calls this
  // only for live moves.
  const std::int64_t needed_mb = partition.memory.desired_mb;
  if (target.memory.available_mb < needed_mb) {
    findings.Error(
        fmt::format("HSCLA2CD The destination managed system {} does not have enough "
                    "available memory for partition {}: {} MB are needed and {} MB "
                    "are available.",
                    target.name, partition.name, needed_mb, target.memory.available_mb));
  }
  const double needed_units = PoolUnits(partition.processors);
  // The 1e-9 margin keeps a target whose free units equal the need, up to floating-point rounding,
  // from being refused.
  if (target.processors.available_units + 1e-9 < needed_units) {
    findings.Error(
        fmt::format("HSCLA2CE The destination managed system {} does not have enough "
                    "available processors for partition {}: {} processing units are "
                    "needed and {} are available.",
                    target.name, partition.name, FormatUnits(needed_units),
                    FormatUnits(target.processors.available_units)));
  }
}

// The destination Virtual I/O Server a mapping names must exist and, for a live move, run.
void CheckMappedVios(const ManagedSystem& target, const MigrationMapping& mapping, bool must_run,
                     Findings& findings) {
  const Partition* vios = MappedVios(target, mapping);
  // The message names the server by "with ID n" when the mapping gives an ID, else by the name in
  // the mapping.
  const std::string named = mapping.target_vios_id
                                ? fmt::format("with ID {}", *mapping.target_vios_id)
                                : mapping.target_vios;
  if (vios == nullptr) {
    findings.Error(
        fmt::format("HSCLA2CF The Virtual I/O Server {} was not found on the managed system {}.",
                    named, target.name));
  } else if (must_run && vios->state != "Running") {
    findings.Error(
        fmt::format("HSCLA2D7 The Virtual I/O Server {} on the managed system {} is not running.",
                    named, target.name));
  }
}

void CheckMappings(const ManagedSystem& target, const Partition& partition,
                   const std::vector<MigrationMapping>& mappings, bool fibre_channel, bool live,
                   Findings& findings) {
  // Fibre Channel mappings are matched against the fc adapters, SCSI ones against the scsi
  // adapters.
  const auto& clients = fibre_channel ? partition.adapters.fc : partition.adapters.scsi;
  for (const MigrationMapping& mapping : mappings) {
    // Only a client adapter in the mapped slot counts; a server adapter in that slot does not.
    const bool has_client = std::ranges::any_of(clients, [&](const VirtualStorageAdapter& a) {
      return a.slot == mapping.client_slot && a.adapter_type == "client";
    });
    if (!has_client) {
      findings.Error(fmt::format(
          "HSCLA2D8 The partition {} has no virtual {} client adapter in "
          "slot {}.",
          partition.name, fibre_channel ? "Fibre Channel" : "SCSI", mapping.client_slot));
    }
    // The target server is checked even when the client adapter is missing, so one mapping can
    // give two errors.
    CheckMappedVios(target, mapping, live, findings);
  }
}

// Keeps the partition's own ID when it is free on the target, else takes the lowest free ID from 1
// to max_lpars, else 0. For example, ID 3 on a target holding 1, 2 and 3 with room for more gives
// 4.
int FreeTargetId(const ManagedSystem& target, int wanted) {
  const auto taken = [&](int id) {
    return std::ranges::find(target.partitions, id, &Partition::id) != target.partitions.end();
  };
  if (!taken(wanted)) return wanted;
  for (int id = 1; id <= target.max_lpars; ++id) {
    if (!taken(id)) return id;
  }
  return 0;
}

}  // namespace

// Names are tried across all systems before MTMS forms, so a system's name wins over another
// system's MTMS.
ManagedSystem* FindLocalSystem(WorldData& data, std::string_view name) {
  for (ManagedSystem& system : data.managed_systems) {
    if (system.name == name) return &system;
  }
  for (ManagedSystem& system : data.managed_systems) {
    if (system.Mtms() == name) return &system;
  }
  return nullptr;
}

std::expected<MovePlan, MoveRefusal> CheckMove(WorldData& data, const MoveRequest& request) {
  // A lookup failure is refused alone, with empty lists, before any check runs.
  const auto alone = [](std::string message) {
    return std::unexpected(
        MoveRefusal{.message = std::move(message), .errors = {}, .warnings = {}});
  };
  ManagedSystem* source = FindLocalSystem(data, request.source_system);
  if (source == nullptr) {
    return alone(
        fmt::format("HSCL8012 The managed system {} was not found.", request.source_system));
  }
  ManagedSystem* target = nullptr;
  if (request.remote) {
    auto remote = RemoteTarget(data, *request.remote, request.target_system);
    if (!remote) return alone(remote.error());
    target = *remote;
  } else {
    target = FindLocalSystem(data, request.target_system);
    if (target == nullptr) {
      return alone(
          fmt::format("HSCL8012 The managed system {} was not found.", request.target_system));
    }
  }
  auto found = FindTarget(*source, request.partition);
  if (!found) return alone(found.error());
  const Partition& partition = **found;
  // The console moves a partition that is not activated inactive, any other one live.
  const bool inactive = partition.state == "Not Activated";
  const bool live = !inactive;

  Findings findings;
  // A request without a remote login has both systems on this console.
  CheckSystems(*source, *target, !request.remote, inactive, findings);
  CheckPartition(partition, inactive, findings);
  // A move keeps the partition's name.
  if (std::ranges::find(target->partitions, partition.name, &Partition::name) !=
      target->partitions.end()) {
    findings.Error(
        fmt::format("HSCLA2CB The partition name {} is already used on the destination "
                    "managed system {}.",
                    partition.name, target->name));
  }
  // An absent -n passes; an empty one is an invalid value; an over-long one gets the name-too-long
  // message.
  if (request.profile && request.profile->empty()) {
    findings.Error(InvalidValueMessage("-n", ""));
  } else if (request.profile && request.profile->size() > kMaxNameLength) {
    findings.Error(NameTooLongMessage("profile", *request.profile));
  }
  // An explicit ID is used as given and checked for range and use below; a chosen ID is 0 only
  // when the target has no free ID.
  const int target_id = request.target_lpar_id.value_or(FreeTargetId(*target, partition.id));
  if (target_id == 0) {
    findings.Error(fmt::format(
        "HSCLA2F5 The destination managed system {} has no partition ID left.", target->name));
  } else if (request.target_lpar_id &&
             (target_id > target->max_lpars ||
              std::ranges::find(target->partitions, target_id, &Partition::id) !=
                  target->partitions.end())) {
    findings.Error(
        fmt::format("HSCLA2F6 The partition ID {} is not available on the destination managed "
                    "system {}.",
                    target_id, target->name));
  }
  CheckPhysicalSlots(*source, partition, inactive, findings);
  // An inactive move needs no free memory or processors on the target, matching the zero
  // reservation below.
  if (live) CheckResources(*target, partition, findings);
  CheckMappings(*target, partition, request.scsi_mappings, false, live, findings);
  CheckMappings(*target, partition, request.fc_mappings, true, live, findings);
  // Only a live move without -n gets this warning.
  if (live && !request.profile) {
    findings.Warning(fmt::format(
        "HSCLA2D0 Without a profile name (-n) the migration replaces the profile that "
        "partition {} runs with by its current configuration on the destination managed "
        "system.",
        partition.name));
  }
  if (!findings.Clean()) return std::unexpected(findings.Refusal());

  // The service partitions are chosen only once the checks have passed, and may be null on either
  // side.
  const Partition* source_msp = FirstRunningVios(*source);
  const Partition* target_msp = FirstRunningVios(*target);
  Migration move;
  move.source_system = source->name;
  move.lpar_name = partition.name;
  move.lpar_id = partition.id;
  move.target_system = target->name;
  // An empty target_console marks a move within this console; IsMoveOf relies on that to find a
  // move by its target side.
  move.target_console = request.remote ? request.remote->ipaddr : "";
  move.remote_user = request.remote ? request.remote->user : "";
  move.target_lpar_name = partition.name;
  move.target_lpar_id = target_id;
  move.target_profile = request.profile.value_or("");
  move.inactive = inactive;
  move.scsi_mappings = request.scsi_mappings;
  move.fc_mappings = request.fc_mappings;
  move.prior_state = partition.state;
  // Only a live move reserves memory and processors; StartMigration subtracts these amounts from
  // the target.
  move.reserved_mb = live ? partition.memory.desired_mb : 0;
  move.reserved_units = live ? PoolUnits(partition.processors) : 0;
  move.memory_mb = partition.memory.desired_mb;
  move.source_msp = source_msp != nullptr ? source_msp->name : "";
  move.source_msp_id = source_msp != nullptr ? source_msp->id : 0;
  move.target_msp = target_msp != nullptr ? target_msp->name : "";
  move.target_msp_id = target_msp != nullptr ? target_msp->id : 0;
  std::optional<std::chrono::minutes> timeout;
  // -w minutes become the plan's timeout; without -w the move has none.
  if (request.wait_minutes) timeout = std::chrono::minutes(*request.wait_minutes);
  return MovePlan{.move = std::move(move), .timeout = timeout, .warnings = findings.Warnings()};
}

shell::Outcome RefusalOutcome(const MoveRefusal& refusal) {
  if (refusal.message) return ConsoleError(*refusal.message);
  std::string out = "Errors:\n";
  for (const std::string& error : refusal.errors) out += error + "\n";
  // The warnings block, after a blank line, appears only when there are warnings.
  if (!refusal.warnings.empty()) {
    out += "\nWarnings:\n";
    for (const std::string& warning : refusal.warnings) out += warning + "\n";
  }
  return {.out = std::move(out), .err = "", .status = 1};
}

shell::Outcome AcceptedOutcome(const std::vector<std::string>& warnings) {
  // With no warnings the answer is Done().
  if (warnings.empty()) return Done();
  std::string out = "Warnings:\n";
  for (const std::string& warning : warnings) out += warning + "\n";
  return {.out = std::move(out), .err = "", .status = 0};
}

}  // namespace vantrel::hmcsim::commands

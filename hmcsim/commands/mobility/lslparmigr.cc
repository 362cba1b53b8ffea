// lslparmigr -r lpar: the migration state of a system's partitions, and for a partition that
// is moving, where to and how far. The other resource types of the real command are not
// simulated.

#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/hmc_command.h"
#include "hmcsim/commands/mobility/migration_checks.h"
#include "hmcsim/commands/mobility/mobility_commands.h"
#include "hmcsim/commands/partition_filter.h"
#include "hmcsim/migrations/migrations.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// The usage names every resource type, though only lpar is listed and the rest are answered as not
// simulated.
constexpr std::string_view kLslparmigrUsage =
    "Usage: lslparmigr -r {lpar | msp | procpool | sys | virtualio | mempool}\n"
    "                  -m managed-system [-t target-managed-system]\n"
    "                  [--ip IP-address [-u user-ID]]\n"
    "                  [--filter \"filter-data\"]\n"
    "                  [-F [attribute-names] [--header]] [--help]\n";

// The six options take values; field_list lets -F choose attributes, which PrintListing checks
// against MigrationAttributeNames.
const HmcOptionSpec kLslparmigrSpec = {.usage = kLslparmigrUsage,
                                       .valued = {"-r", "-m", "-t", "--ip", "-u", "--filter"},
                                       .flags = {},
                                       .field_list = true};

// A record holds either the first three of these names or all fourteen, in this order, so the -F
// names and the record keys agree.
const std::vector<std::string>& MigrationAttributeNames() {
  static const std::vector<std::string> kNames = {
      "name",           "lpar_id",      "migration_state",   "migration_type",
      "dest_sys_name",  "dest_lpar_id", "source_msp_name",   "source_msp_id",
      "dest_msp_name",  "dest_msp_id",  "bytes_transmitted", "bytes_remaining",
      "remote_manager", "remote_user"};
  return kNames;
}

// The latest move of the partition off `system`, or null.
const Migration* LatestMove(const WorldData& data, const std::string& system, int lpar_id) {
  const auto& moves = data.migrations.moves;
  // StartMigration appends moves, so scanning from the back finds the most recent one.
  for (auto move = moves.rbegin(); move != moves.rend(); ++move) {
    if (move->source_system == system && move->lpar_id == lpar_id) {
      return &*move;
    }
  }
  return nullptr;
}

Record MigrationRecord(const WorldData& data, const std::string& system, const Partition& partition,
                       std::chrono::steady_clock::time_point now) {
  Record record = {{"name", partition.name}, {"lpar_id", std::to_string(partition.id)}};
  const Migration* move = LatestMove(data, system, partition.id);
  // A move on record is ignored once the partition's state no longer starts with "Migrating", for
  // instance after StopMove or RecoverMove returned it to its prior state.
  if (move == nullptr || !partition.state.starts_with("Migrating")) {
    record.push_back({"migration_state", "Not Migrating"});
    return record;
  }
  if (move->outcome != MigrationOutcome::kRunning) {
    // Failed and waiting to be recovered.
    record.push_back({"migration_state", "Migration Failed"});
    return record;
  }
  const int progress = MigrationProgress(*move, now);
  // Multiplying before dividing keeps the byte counts exact. For example, 1024 MB gives a total of
  // 1073741824; at progress 25, sent is 268435456 and remaining is 805306368. An inactive move
  // reports 0 and 0.
  const std::int64_t total = move->inactive ? 0 : move->memory_mb * 1024 * 1024;
  const std::int64_t sent = total * progress / 100;
  const Record moving = {
      {"migration_state", progress < 5 ? "Migration Starting" : "Migration In Progress"},
      {"migration_type", move->inactive ? "inactive" : "active"},
      {"dest_sys_name", move->target_system},
      {"dest_lpar_id", std::to_string(move->target_lpar_id)},
      {"source_msp_name", move->source_msp},
      {"source_msp_id", move->source_msp.empty() ? "" : std::to_string(move->source_msp_id)},
      {"dest_msp_name", move->target_msp},
      {"dest_msp_id", move->target_msp.empty() ? "" : std::to_string(move->target_msp_id)},
      {"bytes_transmitted", std::to_string(sent)},
      {"bytes_remaining", std::to_string(total - sent)},
      {"remote_manager", move->target_console},
      {"remote_user", move->remote_user},
  };
  record.insert(record.end(), moving.begin(), moving.end());
  return record;
}

Outcome ListPartitionMigrations(const CommandContext& context, const HmcArguments& arguments) {
  const auto system_name = arguments.Value("-m");
  if (!system_name) return UsageError("A required option is missing: -m", kLslparmigrUsage);
  ListFilter filter;
  if (const auto text = arguments.Value("--filter")) {
    auto parsed = ParseListFilter(*text, {"lpar_names", "lpar_ids"}, kLslparmigrUsage);
    if (!parsed) return parsed.error();
    filter = std::move(*parsed);
  }
  // The listing reads a local WorldData value, so it never writes to the world.
  WorldData data = context.world.Snapshot();
  const ManagedSystem* system = FindLocalSystem(data, *system_name);
  if (system == nullptr) return UnknownSystem(*system_name);
  const auto partitions = SelectPartitions(*system, filter);
  if (!partitions) return partitions.error();
  // One time point serves every record, so all progress figures in a listing are taken at the same
  // instant.
  const auto now = std::chrono::steady_clock::now();
  std::vector<Record> records;
  for (const Partition* partition : *partitions) {
    records.push_back(MigrationRecord(data, system->name, *partition, now));
  }
  return PrintListing(records, arguments.fields, MigrationAttributeNames());
}

Outcome Lslparmigr(const CommandContext& context) {
  auto arguments = ParseHmcArguments(context.invocation.argv, kLslparmigrSpec);
  if (!arguments) return arguments.error();
  // --help prints the usage on stdout with status 0, before -r is required.
  if (arguments->help) return {.out = std::string(kLslparmigrUsage), .err = "", .status = 0};
  const auto resource = arguments->Value("-r");
  if (!resource) return UsageError("A required option is missing: -r", kLslparmigrUsage);
  if (*resource == "lpar") return ListPartitionMigrations(context, *arguments);
  // Known but unsimulated types get the not-simulated answer; any other value is a usage error.
  for (const std::string_view other : {"msp", "procpool", "sys", "virtualio", "mempool"}) {
    if (*resource == other) return NotSimulated(fmt::format("lslparmigr -r {}", *resource));
  }
  return UsageError(fmt::format("An invalid resource type was entered: {}", *resource),
                    kLslparmigrUsage);
}

}  // namespace

void AddLslparmigr(CommandRegistry& registry) { registry.Add("lslparmigr", Lslparmigr); }

}  // namespace vantrel::hmcsim::commands

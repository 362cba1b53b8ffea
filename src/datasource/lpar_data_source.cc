/*
 * Implements `vantrel_lpar`. Read decodes the configuration, finds one partition by name or by ID,
 * asks for its next free virtual slot, and encodes a model built from the partition into state.
 * LookUpPartition owns the choice between the two lookups and every not-found error;
 * LparDataSourceModelOf only copies fields. A lookup failure stops the read, while a failed slot
 * query only yields 0.
 */
#include "datasource/lpar_data_source.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "common/go_format.h"
#include "consoleclient/lpar/lpar_queries.h"

namespace vantrel::datasource {
namespace {

// The partition the configuration names, or nullopt after adding the error diagnostic.
// The summaries say "not found" whatever failed; the detail carries the real cause.
std::optional<console::LPAR> LookUpPartition(const console::Client& client,
                                             const lparDataSourceModel& config,
                                             tf::Diagnostics& diagnostics) {
  const std::string& system = config.SystemName.ValueString();
  const std::string& name = config.Name.ValueString();
  // An empty name counts as not given, and the lookup falls through to the ID.
  if (!name.empty()) {
    // With a name set, lpar_id is never consulted, even when it names a different partition.
    auto partition = console::GetLPAR(client, system, name);
    // Moved out of the query result, which is discarded on return.
    if (partition) return std::move(*partition);
    // If name and lpar_id are both set and the name is wrong, this name error is reported and the
    // ID is not tried.
    diagnostics.AddError(
        fmt::format("LPAR {} not found on system {}", GoQuote(name), GoQuote(system)),
        fmt::format("Could not read LPAR with name {} on managed system {}: {}", GoQuote(name),
                    GoQuote(system), partition.error().message()));
    return std::nullopt;
  }
  // A null or unknown ID, together with an empty name, leaves nothing to search by.
  if (!config.LparID.IsKnown()) {
    diagnostics.AddError("Missing required argument",
                         "At least one of 'name' or 'lpar_id' must be specified.");
    return std::nullopt;
  }
  // ID 0 is a value like any other: the console decides whether such a partition exists.
  const std::int64_t id = config.LparID.ValueInt64();
  auto partition = console::GetLPARByID(client, system, id);
  if (partition) return std::move(*partition);
  diagnostics.AddError(
      fmt::format("LPAR with ID {} not found on system {}", id, GoQuote(system)),
      fmt::format("Could not read LPAR with ID {} on managed system {}: {}", id, GoQuote(system),
                  partition.error().message()));
  return std::nullopt;
}

// Every field is known. Name and ID come from the console, so a partition found by name reports
// its real ID and one found by ID reports its name. For example, config name "web01" with lpar_id
// 7 on a partition whose ID is 3 gives lpar_id 3 in state. With system "s1" and partition "web01",
// the id is "s1/web01".
lparDataSourceModel LparDataSourceModelOf(const console::LPAR& partition, const std::string& system,
                                          std::int64_t next_virtual_slot) {
  return lparDataSourceModel{
      .ID = tf::String::Known(fmt::format("{}/{}", system, partition.Name)),
      .Name = tf::String::Known(partition.Name),
      .LparID = tf::Int64::Known(partition.ID),
      .SystemName = tf::String::Known(system),
      .State = tf::String::Known(partition.State),
      .OSVersion = tf::String::Known(partition.OSVersion),
      .RMCState = tf::String::Known(partition.RMCState),
      .RMCIPAddress = tf::String::Known(partition.RMCIPAddress),
      .LogicalSerialNumber = tf::String::Known(partition.LogicalSerialNumber),
      .DefaultProfile = tf::String::Known(partition.DefaultProfile),
      .CurrentProfile = tf::String::Known(partition.CurrentProfile),
      .PartitionType = tf::String::Known(partition.PartitionType),
      .BootMode = tf::String::Known(partition.BootMode),
      .KeylockPosition = tf::String::Known(partition.KeylockPosition),
      .MemoryMode = tf::String::Known(partition.MemoryMode),
      .WorkloadGroup = tf::String::Known(partition.WorkloadGroup),
      .Environment = tf::String::Known(partition.Environment),
      .IPAddress = tf::String::Known(partition.IPAddress),
      .NextVirtualSlot = tf::Int64::Known(next_virtual_slot),
  };
}

}  // namespace

const tf::ModelSchema<lparDataSourceModel>& LPARDataSourceSchema() {
  using M = lparDataSourceModel;
  // system_name must be set; name and lpar_id are optional inputs that the read fills in, and the
  // rest are outputs only. Requiring one of name or lpar_id is left to LookUpPartition, not the
  // schema.
  static const tf::ModelSchema<M> schema =
      tf::ModelSchema<M>()
          .Description(
              "Retrieves information about a single LPAR (Logical Partition) on a managed "
              "system.")
          .Add("system_name", &M::SystemName,
               tf::Required().Description("Name of the managed system the LPAR belongs to."))
          .Add("name", &M::Name,
               tf::OptionalComputed().Description(
                   "Name of the LPAR. At least one of name or lpar_id must be specified."))
          .Add("lpar_id", &M::LparID,
               tf::OptionalComputed().Description(
                   "ID of the LPAR. At least one of name or lpar_id must be specified."))
          .Add("id", &M::ID, tf::Computed().Description("LPAR identifier."))
          .Add("state", &M::State, tf::Computed().Description("Current state of the LPAR."))
          .Add("os_version", &M::OSVersion,
               tf::Computed().Description("Operating system version."))
          .Add("rmc_state", &M::RMCState,
               tf::Computed().Description("RMC (Resource Monitoring and Control) state."))
          .Add("rmc_ip_address", &M::RMCIPAddress, tf::Computed().Description("RMC IP address."))
          .Add("logical_serial_number", &M::LogicalSerialNumber,
               tf::Computed().Description("Logical serial number."))
          .Add("default_profile", &M::DefaultProfile,
               tf::Computed().Description("Default activation profile."))
          .Add("current_profile", &M::CurrentProfile,
               tf::Computed().Description("Currently active profile."))
          .Add("partition_type", &M::PartitionType,
               tf::Computed().Description("Partition type (dedicated or shared)."))
          .Add("boot_mode", &M::BootMode, tf::Computed().Description("Boot mode."))
          .Add("keylock_position", &M::KeylockPosition,
               tf::Computed().Description("Keylock position."))
          .Add("memory_mode", &M::MemoryMode, tf::Computed().Description("Memory mode."))
          .Add("workload_group", &M::WorkloadGroup,
               tf::Computed().Description("Workload group."))
          .Add("environment", &M::Environment,
               tf::Computed().Description("LPAR environment (aixlinux or vioserver)."))
          .Add("ip_address", &M::IPAddress,
               tf::Computed().Description("IP address of the LPAR."))
          .Add("next_virtual_slot", &M::NextVirtualSlot,
               tf::Computed().Description("Next available virtual slot number for this LPAR."));
  return schema;
}

std::string lparDataSource::TypeName(std::string_view provider_type_name) const {
  // With provider type name "vantrel", this gives "vantrel_lpar".
  return std::string(provider_type_name) + "_lpar";
}

void lparDataSource::Read(const tf::DataSourceReadRequest& request,
                          tf::DataSourceReadResponse& response) {
  tf::Diagnostics& diagnostics = response.diagnostics;
  const provider::Data* data = ConfiguredData(diagnostics);
  // Without configured provider data there is no client, so the read ends with no state.
  if (data == nullptr) return;
  const auto config = LPARDataSourceSchema().Decode(request.config, diagnostics);
  // Decode is handed the diagnostics; on failure the read just ends.
  if (!config) return;

  const console::Client& client = *data->Client;
  const auto partition = LookUpPartition(client, *config, diagnostics);
  // Lookup failures were already reported inside LookUpPartition, and the state stays unset.
  if (!partition) return;

  // The slot is extra information: when the console cannot name one, 0 says so and the
  // partition is still reported. Asked under the name the console reported.
  const std::string& system = config->SystemName.ValueString();
  // value_or turns any failure of the slot query into 0 without adding a diagnostic.
  const std::int64_t next_slot =
      console::GetLPARNextVirtualSlot(client, system, partition->Name).value_or(0);
  // system comes from the configuration, not the partition, so id and system_name keep the user's
  // spelling of the system.
  response.state =
      LPARDataSourceSchema().Encode(LparDataSourceModelOf(*partition, system, next_slot));
}

// The caller owns the result through unique_ptr; each call builds a separate instance.
std::unique_ptr<tf::DataSource> NewLPARDataSource() { return std::make_unique<lparDataSource>(); }

}  // namespace vantrel::datasource

/*
 * Implements `vantrel_lpars`. Read decodes the system name, lists that system's partitions with
 * one console query, converts each partition to an entry and encodes the list into state. The
 * entry schema is nested under "lpars", so each entry field maps to one of its attributes. A
 * failed listing adds an error and leaves the state unset.
 */
#include "datasource/lpars_data_source.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "common/go_format.h"
#include "consoleclient/lpar/lpar_queries.h"

namespace vantrel::datasource {
namespace {

const tf::ModelSchema<lparEntry>& LPAREntrySchema() {
  using M = lparEntry;
  // Built once and shared by every call. It has no description of its own, since the enclosing
  // lpars attribute carries one.
  static const tf::ModelSchema<M> schema =
      tf::ModelSchema<M>()
          .Add("name", &M::Name, tf::Computed().Description("LPAR name."))
          .Add("lpar_id", &M::LparID, tf::Computed().Description("LPAR ID."))
          .Add("state", &M::State, tf::Computed().Description("Current state."))
          .Add("environment", &M::Environment,
               tf::Computed().Description("LPAR environment (aixlinux or vioserver)."))
          .Add("os_version", &M::OSVersion,
               tf::Computed().Description("Operating system version."))
          .Add("rmc_state", &M::RMCState, tf::Computed().Description("RMC state."))
          .Add("default_profile", &M::DefaultProfile,
               tf::Computed().Description("Default activation profile."))
          .Add("current_profile", &M::CurrentProfile,
               tf::Computed().Description("Currently active profile."))
          .Add("ip_address", &M::IPAddress, tf::Computed().Description("IP address."));
  return schema;
}

lparEntry LparsDataSourceEntryOf(const console::LPAR& partition) {
  // Keeps only the listing's subset of partition fields, each marked known, empty strings
  // included.
  return lparEntry{
      .Name = tf::String::Known(partition.Name),
      .LparID = tf::Int64::Known(partition.ID),
      .State = tf::String::Known(partition.State),
      .Environment = tf::String::Known(partition.Environment),
      .OSVersion = tf::String::Known(partition.OSVersion),
      .RMCState = tf::String::Known(partition.RMCState),
      .DefaultProfile = tf::String::Known(partition.DefaultProfile),
      .CurrentProfile = tf::String::Known(partition.CurrentProfile),
      .IPAddress = tf::String::Known(partition.IPAddress),
  };
}

}  // namespace

const tf::ModelSchema<lparsDataSourceModel>& LPARsDataSourceSchema() {
  using M = lparsDataSourceModel;
  // Only system_name is an input; id and the list are computed.
  static const tf::ModelSchema<M> schema =
      tf::ModelSchema<M>()
          .Description("Retrieves information about all LPARs on a managed system.")
          .Add("id", &M::ID, tf::Computed().Description("Identifier for this data source."))
          .Add("system_name", &M::SystemName,
               tf::Required().Description("Name of the managed system."))
          .AddNestedList("lpars", &M::LPARs, LPAREntrySchema(),
                         tf::Computed().Description("List of LPARs."));
  return schema;
}

std::string lparsDataSource::TypeName(std::string_view provider_type_name) const {
  // With provider type name "vantrel", this gives "vantrel_lpars".
  return std::string(provider_type_name) + "_lpars";
}

void lparsDataSource::Read(const tf::DataSourceReadRequest& request,
                           tf::DataSourceReadResponse& response) {
  tf::Diagnostics& diagnostics = response.diagnostics;
  const provider::Data* data = ConfiguredData(diagnostics);
  // Without configured provider data there is no client to list with, so no state is set.
  if (data == nullptr) return;
  const auto config = LPARsDataSourceSchema().Decode(request.config, diagnostics);
  // A configuration that fails to decode ends the read; Decode was handed the diagnostics.
  if (!config) return;

  const std::string& system = config->SystemName.ValueString();
  // A single query for the whole system, whatever the number of partitions.
  const auto partitions = console::ListLPARs(*data->Client, system);
  // The detail joins a hint about the system name with the console's own message.
  if (!partitions) {
    diagnostics.AddError(
        fmt::format("Failed to list LPARs on system {}", GoQuote(system)),
        fmt::format("Could not list LPARs on managed system {}. Verify the system name is "
                    "correct and the system is accessible: {}",
                    GoQuote(system), partitions.error().message()));
    return;
  }
  // A system without partitions gives a null list, not an empty one.
  lparsDataSourceModel model{
      .ID = tf::String::Known(fmt::format("{}/lpars", system)),
      .SystemName = tf::String::Known(system),
      .LPARs = NestedListOrNull<lparEntry>(*partitions, LparsDataSourceEntryOf)};
  // With system "s1" the id is "s1/lpars", so it is fixed per system rather than per listing.
  response.state = LPARsDataSourceSchema().Encode(model);
}

std::unique_ptr<tf::DataSource> NewLPARsDataSource() {
  return std::make_unique<lparsDataSource>();
}

}  // namespace vantrel::datasource

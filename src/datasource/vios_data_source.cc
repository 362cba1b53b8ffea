/*
 * Backs the `vantrel_vios` data source: Read decodes the system and VIOS names, fetches that one
 * partition from the console, checks that it is a Virtual I/O Server, then asks separately for its
 * next free virtual slot and builds the state from both answers. Missing provider data, a failed
 * decode, a failed lookup or a refused partition each end the read before any state is written;
 * only the slot query may fail without ending it. ViosDataSourceModelOf is where console fields
 * are mapped onto the model.
 */
#include "datasource/vios_data_source.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>

#include "common/go_format.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "datasource/vios_partitions.h"

namespace vantrel::datasource {
namespace {

// The system name comes from the configuration, not from the partition. For system "sys1" and VIOS
// "vios1" the ID is "sys1/vios1", so the same VIOS name on two systems gives two IDs.
viosDataSourceModel ViosDataSourceModelOf(const console::LPAR& vios, const std::string& system,
                                          std::int64_t next_virtual_slot) {
  return viosDataSourceModel{
      .ID = tf::String::Known(fmt::format("{}/{}", system, vios.Name)),
      .Name = tf::String::Known(vios.Name),
      .LparID = tf::Int64::Known(vios.ID),
      .SystemName = tf::String::Known(system),
      .State = tf::String::Known(vios.State),
      .OSVersion = tf::String::Known(vios.OSVersion),
      .RMCState = tf::String::Known(vios.RMCState),
      .RMCIPAddress = tf::String::Known(vios.RMCIPAddress),
      .DefaultProfile = tf::String::Known(vios.DefaultProfile),
      .CurrentProfile = tf::String::Known(vios.CurrentProfile),
      .IPAddress = tf::String::Known(vios.IPAddress),
      .Environment = tf::String::Known(vios.Environment),
      .NextVirtualSlot = tf::Int64::Known(next_virtual_slot),
  };
}

}  // namespace

// The two required names form the lookup key; everything else is computed from the console's
// answer.
const tf::ModelSchema<viosDataSourceModel>& VIOSDataSourceSchema() {
  using M = viosDataSourceModel;
  static const tf::ModelSchema<M> schema =
      tf::ModelSchema<M>()
          .Description(
              "Retrieves information about a single VIOS (Virtual I/O Server) on a managed "
              "system.")
          .Add("system_name", &M::SystemName,
               tf::Required().Description("Name of the managed system the VIOS belongs to."))
          .Add("name", &M::Name, tf::Required().Description("Name of the VIOS."))
          .Add("id", &M::ID, tf::Computed().Description("VIOS identifier."))
          .Add("lpar_id", &M::LparID, tf::Computed().Description("LPAR ID of the VIOS."))
          .Add("state", &M::State, tf::Computed().Description("Current state of the VIOS."))
          .Add("os_version", &M::OSVersion,
               tf::Computed().Description("Operating system version."))
          .Add("rmc_state", &M::RMCState, tf::Computed().Description("RMC state."))
          .Add("rmc_ip_address", &M::RMCIPAddress, tf::Computed().Description("RMC IP address."))
          .Add("default_profile", &M::DefaultProfile,
               tf::Computed().Description("Default activation profile."))
          .Add("current_profile", &M::CurrentProfile,
               tf::Computed().Description("Currently active profile."))
          .Add("ip_address", &M::IPAddress,
               tf::Computed().Description("IP address of the VIOS."))
          .Add("environment", &M::Environment,
               tf::Computed().Description("LPAR environment (should be vioserver)."))
          .Add("next_virtual_slot", &M::NextVirtualSlot,
               tf::Computed().Description("Next available virtual slot number for this VIOS."));
  return schema;
}

// With provider type name "vantrel", this yields "vantrel_vios".
std::string viosDataSource::TypeName(std::string_view provider_type_name) const {
  return std::string(provider_type_name) + "_vios";
}

void viosDataSource::Read(const tf::DataSourceReadRequest& request,
                          tf::DataSourceReadResponse& response) {
  tf::Diagnostics& diagnostics = response.diagnostics;
  const provider::Data* data = ConfiguredData(diagnostics);
  if (data == nullptr) return;
  // Without a decoded configuration there are no names to look up, so the read stops.
  const auto config = VIOSDataSourceSchema().Decode(request.config, diagnostics);
  if (!config) return;

  const console::Client& client = *data->Client;
  const std::string& system = config->SystemName.ValueString();
  const std::string& name = config->Name.ValueString();
  // The summary says "not found" whatever failed; the detail carries the real cause.
  const auto partition = console::GetLPAR(client, system, name);
  if (!partition) {
    diagnostics.AddError(
        fmt::format("VIOS {} not found on system {}", GoQuote(name), GoQuote(system)),
        fmt::format("Could not read VIOS with name {} on managed system {}: {}", GoQuote(name),
                    GoQuote(system), partition.error().message()));
    return;
  }
  // The lookup is by name alone, so a partition of any environment can come back; only the exact
  // environment "vioserver" passes, and any other is reported with the environment the console
  // gave. This check runs before the slot query, so a refused partition costs no second console
  // call.
  if (!IsVIOS(*partition)) {
    diagnostics.AddError(
        "Not a VIOS", fmt::format("LPAR {} on system {} has environment {}, expected {}.",
                                  GoQuote(name), GoQuote(system),
                                  GoQuote(partition->Environment), kVIOSEnvironment));
    return;
  }

  // The slot is extra information: when the console cannot name one, 0 says so.
  const std::int64_t next_slot =
      console::GetLPARNextVirtualSlot(client, system, partition->Name).value_or(0);
  // Name in the state is the partition's name as the console returned it, while SystemName is the
  // configured text; the slot query above also uses the console's name.
  response.state =
      VIOSDataSourceSchema().Encode(ViosDataSourceModelOf(*partition, system, next_slot));
}

// The caller owns the returned instance.
std::unique_ptr<tf::DataSource> NewVIOSDataSource() { return std::make_unique<viosDataSource>(); }

}  // namespace vantrel::datasource

/*
 * Backs the `vantrel_vios_list` data source: Read lists every partition of the configured system,
 * keeps the Virtual I/O Servers through SelectVIOS (sorted by name when asked), then asks the
 * console once per kept VIOS for its next free virtual slot while building each entry. The entry
 * schema is nested under the top-level schema as "vios". A failed listing ends the read without
 * state; failed slot queries do not.
 */
#include "datasource/vios_list_data_source.h"

#include <fmt/format.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "common/go_format.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "datasource/vios_partitions.h"

namespace vantrel::datasource {
namespace {

// Built once as a function-local static and nested in the top-level schema; it must stay in step
// with viosEntry and ViosListDataSourceEntryOf.
const tf::ModelSchema<viosEntry>& VIOSEntrySchema() {
  using M = viosEntry;
  static const tf::ModelSchema<M> schema =
      tf::ModelSchema<M>()
          .Add("name", &M::Name, tf::Computed().Description("VIOS name."))
          .Add("lpar_id", &M::LparID, tf::Computed().Description("LPAR ID."))
          .Add("state", &M::State, tf::Computed().Description("Current state."))
          .Add("os_version", &M::OSVersion,
               tf::Computed().Description("Operating system version."))
          .Add("rmc_state", &M::RMCState, tf::Computed().Description("RMC state."))
          .Add("default_profile", &M::DefaultProfile,
               tf::Computed().Description("Default activation profile."))
          .Add("current_profile", &M::CurrentProfile,
               tf::Computed().Description("Currently active profile."))
          .Add("ip_address", &M::IPAddress, tf::Computed().Description("IP address."))
          .Add("next_virtual_slot", &M::NextVirtualSlot,
               tf::Computed().Description("Next available virtual slot number."));
  return schema;
}

// Environment is not copied: every entry has already passed IsVIOS, so it would always read
// "vioserver".
viosEntry ViosListDataSourceEntryOf(const console::LPAR& vios, std::int64_t next_virtual_slot) {
  return viosEntry{
      .Name = tf::String::Known(vios.Name),
      .LparID = tf::Int64::Known(vios.ID),
      .State = tf::String::Known(vios.State),
      .OSVersion = tf::String::Known(vios.OSVersion),
      .RMCState = tf::String::Known(vios.RMCState),
      .DefaultProfile = tf::String::Known(vios.DefaultProfile),
      .CurrentProfile = tf::String::Known(vios.CurrentProfile),
      .IPAddress = tf::String::Known(vios.IPAddress),
      .NextVirtualSlot = tf::Int64::Known(next_virtual_slot),
  };
}

}  // namespace

// The id joins system_name with the fixed suffix "/vios", e.g. "sys1/vios", so it does not change
// with "sort".
const tf::ModelSchema<viosListDataSourceModel>& VIOSListDataSourceSchema() {
  using M = viosListDataSourceModel;
  static const tf::ModelSchema<M> schema =
      tf::ModelSchema<M>()
          .Description(
              "Retrieves information about all VIOS (Virtual I/O Servers) on a managed system.")
          .Add("id", &M::ID, tf::Computed().Description("Identifier for this data source."))
          .Add("system_name", &M::SystemName,
               tf::Required().Description("Name of the managed system."))
          .Add("sort", &M::Sort,
               tf::Optional().Description(
                   "Sort the VIOS list alphabetically by name. Default: false."))
          .AddNestedList("vios", &M::VIOS, VIOSEntrySchema(),
                         tf::Computed().Description("List of VIOS partitions."));
  return schema;
}

// With provider type name "vantrel", this yields "vantrel_vios_list".
std::string viosListDataSource::TypeName(std::string_view provider_type_name) const {
  return std::string(provider_type_name) + "_vios_list";
}

void viosListDataSource::Read(const tf::DataSourceReadRequest& request,
                              tf::DataSourceReadResponse& response) {
  tf::Diagnostics& diagnostics = response.diagnostics;
  const provider::Data* data = ConfiguredData(diagnostics);
  if (data == nullptr) return;
  // Decoding must succeed before system_name and sort can be read.
  const auto config = VIOSListDataSourceSchema().Decode(request.config, diagnostics);
  if (!config) return;

  const console::Client& client = *data->Client;
  const std::string& system = config->SystemName.ValueString();
  // The listing holds partitions of every kind and is filtered afterwards, so a system with
  // partitions but no VIOS succeeds here and is not an error.
  auto partitions = console::ListLPARs(client, system);
  if (!partitions) {
    diagnostics.AddError(
        fmt::format("Failed to list VIOS on system {}", GoQuote(system)),
        fmt::format("Could not list VIOS on managed system {}. Verify the system name is "
                    "correct and the system is accessible: {}",
                    GoQuote(system), partitions.error().message()));
    return;
  }
  // Unknown or null "sort" keeps the console's order, as false does.
  const auto vios = SelectVIOS(std::move(*partitions), config->Sort.ValueBool());
  // "sort" goes back into the state as configured, null included.
  const viosListDataSourceModel model{
      .ID = tf::String::Known(fmt::format("{}/vios", system)),
      .SystemName = tf::String::Known(system),
      .Sort = config->Sort,
      // One query at a time: a system has few VIOS, and the connection is shared.
      .VIOS = NestedListOrNull<viosEntry>(vios, [&](const console::LPAR& server) {
        // Called once per selected VIOS, in list order, so 3 VIOS make 4 console calls including
        // the listing; a failed query gives only that entry slot 0.
        return ViosListDataSourceEntryOf(
            server, console::GetLPARNextVirtualSlot(client, system, server.Name).value_or(0));
      })};
  // The state is written only after every slot query has returned.
  response.state = VIOSListDataSourceSchema().Encode(model);
}

std::unique_ptr<tf::DataSource> NewVIOSListDataSource() {
  return std::make_unique<viosListDataSource>();
}

}  // namespace vantrel::datasource

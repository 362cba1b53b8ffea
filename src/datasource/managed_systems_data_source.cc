/*
 * Backs the `vantrel_managed_systems` data source: a schema of computed attributes only, and a
 * Read that asks the console client for its list of managed systems and copies each one into an
 * entry of the nested "systems" list. Read takes nothing from the request and needs only the
 * configured client. A field added to managedSystemEntry reaches the state only once this file
 * also adds it to the entry schema and fills it in Read.
 */
#include "datasource/managed_systems_data_source.h"

#include <vector>

#include "consoleclient/system/managed_systems.h"

namespace vantrel::datasource {
namespace {

// Built once, on the first call, as a function-local static; the top-level schema nests this same
// object, so its attributes must stay in step with managedSystemEntry and with the lambda in Read
// that fills it.
const tf::ModelSchema<managedSystemEntry>& ManagedSystemEntrySchema() {
  using M = managedSystemEntry;
  static const tf::ModelSchema<M> schema =
      tf::ModelSchema<M>()
          .Add("name", &M::Name, tf::Computed().Description("Name of the managed system."))
          .Add("mtms", &M::MTMS, tf::Computed().Description("Machine Type-Model-Serial."))
          .Add("machine_type", &M::MachineType, tf::Computed().Description("Machine type."))
          .Add("model", &M::Model, tf::Computed().Description("Machine model."))
          .Add("serial_number", &M::SerialNumber, tf::Computed().Description("Serial number."))
          .Add("state", &M::State, tf::Computed().Description("Current state."))
          .Add("ip_address", &M::IPAddress, tf::Computed().Description("IP address."));
  return schema;
}

}  // namespace

const tf::ModelSchema<managedSystemsDataSourceModel>& ManagedSystemsDataSourceSchema() {
  using M = managedSystemsDataSourceModel;
  // Every attribute is computed, so a configuration can set none of them.
  static const tf::ModelSchema<M> schema =
      tf::ModelSchema<M>()
          .Description("Retrieves information about all managed systems on the HMC.")
          .Add("id", &M::ID, tf::Computed().Description("Identifier for this data source."))
          .AddNestedList("systems", &M::Systems, ManagedSystemEntrySchema(),
                         tf::Computed().Description("List of managed systems."));
  return schema;
}

// With provider type name "vantrel", this yields "vantrel_managed_systems".
std::string managedSystemsDataSource::TypeName(std::string_view provider_type_name) const {
  return std::string(provider_type_name) + "_managed_systems";
}

// The request is ignored because the schema has no arguments to decode. Each failure path returns
// before response.state is assigned, so only a successful listing produces state.
void managedSystemsDataSource::Read(const tf::DataSourceReadRequest& /*request*/,
                                    tf::DataSourceReadResponse& response) {
  tf::Diagnostics& diagnostics = response.diagnostics;
  const provider::Data* data = ConfiguredData(diagnostics);
  if (data == nullptr) return;

  // One console query gives every system; no follow-up call is made per system.
  const auto systems = console::ListManagedSystems(*data->Client);
  if (!systems) {
    diagnostics.AddError("Failed to list managed systems", systems.error().message());
    return;
  }
  // A console without systems gives a null list, not an empty one.
  managedSystemsDataSourceModel model{
      .ID = tf::String::Known("managed_systems"),
      .Systems = NestedListOrNull<managedSystemEntry>(
          *systems, [](const console::ManagedSystem& system) {
            // Each field is wrapped as known, even when the console's text for it is empty.
            return managedSystemEntry{
                .Name = tf::String::Known(system.Name),
                .MTMS = tf::String::Known(system.MTMS),
                .MachineType = tf::String::Known(system.MachineType),
                .Model = tf::String::Known(system.Model),
                .SerialNumber = tf::String::Known(system.SerialNumber),
                .State = tf::String::Known(system.State),
                .IPAddress = tf::String::Known(system.IPAddress),
            };
          })};
  // The ID is the constant "managed_systems" on every read, whatever the console returned.
  response.state = ManagedSystemsDataSourceSchema().Encode(model);
}

std::unique_ptr<tf::DataSource> NewManagedSystemsDataSource() {
  return std::make_unique<managedSystemsDataSource>();
}

}  // namespace vantrel::datasource

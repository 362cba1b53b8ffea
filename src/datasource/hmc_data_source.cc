/*
 * Implements the provider-named data source. Read takes the provider data, asks the console handle
 * for identity and version, and counts the managed systems through the client. It then encodes all
 * of this into state through a schema built once. If any of the three queries fails, an error is
 * added and the state is left unset; there are no arguments, so the request is ignored.
 */
#include "datasource/hmc_data_source.h"

#include "consoleclient/console/hmc_identity.h"

namespace vantrel::datasource {

const tf::ModelSchema<hmcDataSourceModel>& HMCDataSourceSchema() {
  using M = hmcDataSourceModel;
  // Function-local static: built on the first call and shared afterwards, and C++ runs that
  // initialization once even across threads.
  static const tf::ModelSchema<M> schema =
      tf::ModelSchema<M>()
          .Description("Retrieves information about the HMC (Hardware Management Console).")
          .Add("id", &M::ID, tf::Computed().Description("HMC identifier."))
          .Add("name", &M::Name, tf::Computed().Description("HMC name."))
          .Add("version", &M::Version, tf::Computed().Description("HMC version number."))
          .Add("release", &M::Release, tf::Computed().Description("HMC release number."))
          .Add("service_pack", &M::ServicePack,
               tf::Computed().Description("HMC service pack level."))
          .Add("build_level", &M::BuildLevel, tf::Computed().Description("HMC build level."))
          .Add("base_version", &M::BaseVersion, tf::Computed().Description("HMC base version."))
          .Add("version_string", &M::VersionString,
               tf::Computed().Description("HMC version as a formatted string."))
          .Add("ip_address", &M::IPAddress, tf::Computed().Description("HMC IP address."))
          .Add("mtms", &M::MTMS,
               tf::Computed().Description("HMC machine type, model, and serial number."))
          .Add("managed_system_count", &M::ManagedSystemCount,
               tf::Computed().Description("Number of managed systems on this HMC."));
  return schema;
}

std::string hmcDataSource::TypeName(std::string_view provider_type_name) const {
  // No suffix is added here, unlike the other data sources, so the type name equals the
  // provider's.
  return std::string(provider_type_name);
}

void hmcDataSource::Read(const tf::DataSourceReadRequest& /*request*/,
                         tf::DataSourceReadResponse& response) {
  tf::Diagnostics& diagnostics = response.diagnostics;
  const provider::Data* data = ConfiguredData(diagnostics);
  // Without configured provider data there is no client to ask, so Read stops with no state.
  if (data == nullptr) return;

  // The queries run in this order and the first failure returns, so a failed identity query means
  // the version and count are never asked.
  const auto info = data->HMC->Info();
  if (!info) {
    diagnostics.AddError("Failed to get HMC info", info.error().message());
    return;
  }
  const auto version = data->HMC->Version();
  if (!version) {
    diagnostics.AddError("Failed to get HMC version", version.error().message());
    return;
  }
  const auto system_count = console::GetHMCSystemsCount(*data->Client);
  if (!system_count) {
    diagnostics.AddError("Failed to get managed system count", system_count.error().message());
    return;
  }

  // Each result is dereferenced twice: once for the success value and once for what that value
  // holds.
  const console::HMCInfo& identity = **info;
  const console::HMCVersion& level = **version;
  const hmcDataSourceModel model{
      .ID = tf::String::Known(identity.MTMS),
      .Name = tf::String::Known(identity.Name),
      .Version = tf::String::Known(level.Version),
      .Release = tf::String::Known(level.Release),
      .ServicePack = tf::String::Known(level.ServicePack),
      .BuildLevel = tf::String::Known(level.BuildLevel),
      .BaseVersion = tf::String::Known(level.BaseVersion),
      // Formatted from the version just read rather than by asking the console a third time
      // (its identity query already read the version once).
      .VersionString = tf::String::Known(console::formatHMCVersionString(level)),
      .IPAddress = tf::String::Known(identity.IPAddress),
      .MTMS = tf::String::Known(identity.MTMS),
      .ManagedSystemCount = tf::Int64::Known(*system_count),
  };
  // The state's id and mtms attributes both hold the console's MTMS.
  response.state = HMCDataSourceSchema().Encode(model);
}

std::unique_ptr<tf::DataSource> NewHMCDataSource() { return std::make_unique<hmcDataSource>(); }

}  // namespace vantrel::datasource

#ifndef VANTREL_DATASOURCE_HMC_DATA_SOURCE_H_
#define VANTREL_DATASOURCE_HMC_DATA_SOURCE_H_

// The data source named like the provider itself (`vantrel`): the console's identity, its
// software level and how many managed systems it manages.

#include <memory>
#include <string>
#include <string_view>

#include "datasource/console_data_source.h"
#include "tfplugin/framework/model_schema.h"
#include "tfplugin/values/typed.h"

namespace vantrel::datasource {

// The state of `vantrel`; every attribute is computed.
struct hmcDataSourceModel {
  tf::String ID;
  tf::String Name;
  tf::String Version;
  tf::String Release;
  tf::String ServicePack;
  tf::String BuildLevel;
  tf::String BaseVersion;
  tf::String VersionString;
  tf::String IPAddress;
  tf::String MTMS;
  tf::Int64 ManagedSystemCount;
};

// The schema of `vantrel` bound to hmcDataSourceModel.
[[nodiscard]] const tf::ModelSchema<hmcDataSourceModel>& HMCDataSourceSchema();

// Reads the console: identity and version from the handle's cache (the version string is
// formatted from that version), the system count from the console each time. Takes no
// arguments.
class hmcDataSource final : public ConsoleDataSource {
 public:
  [[nodiscard]] std::string TypeName(std::string_view provider_type_name) const override;
  [[nodiscard]] tf::Schema GetSchema() const override { return HMCDataSourceSchema().schema(); }
  void Read(const tf::DataSourceReadRequest& request,
            tf::DataSourceReadResponse& response) override;
};

// A new, unconfigured `vantrel` data source.
[[nodiscard]] std::unique_ptr<tf::DataSource> NewHMCDataSource();

}  // namespace vantrel::datasource

#endif  // VANTREL_DATASOURCE_HMC_DATA_SOURCE_H_

#ifndef VANTREL_DATASOURCE_VIOS_DATA_SOURCE_H_
#define VANTREL_DATASOURCE_VIOS_DATA_SOURCE_H_

// The data source `vantrel_vios`: one Virtual I/O Server of a managed system, found by
// name, with the next virtual slot number free on it.

#include <memory>
#include <string>
#include <string_view>

#include "datasource/console_data_source.h"
#include "tfplugin/framework/model_schema.h"
#include "tfplugin/values/typed.h"

namespace vantrel::datasource {

// The state of `vantrel_vios`; "system_name" and "name" are the arguments.
struct viosDataSourceModel {
  tf::String ID;
  tf::String Name;
  tf::Int64 LparID;
  tf::String SystemName;
  tf::String State;
  tf::String OSVersion;
  tf::String RMCState;
  tf::String RMCIPAddress;
  tf::String DefaultProfile;
  tf::String CurrentProfile;
  tf::String IPAddress;
  tf::String Environment;
  tf::Int64 NextVirtualSlot;
};

// The schema of `vantrel_vios` bound to viosDataSourceModel.
[[nodiscard]] const tf::ModelSchema<viosDataSourceModel>& VIOSDataSourceSchema();

// Reads the named partition and refuses it ("Not a VIOS") unless it is a Virtual I/O
// Server. A next-slot query that fails reports slot 0 rather than failing the read.
class viosDataSource final : public ConsoleDataSource {
 public:
  [[nodiscard]] std::string TypeName(std::string_view provider_type_name) const override;
  [[nodiscard]] tf::Schema GetSchema() const override { return VIOSDataSourceSchema().schema(); }
  void Read(const tf::DataSourceReadRequest& request,
            tf::DataSourceReadResponse& response) override;
};

// A new, unconfigured `vantrel_vios` data source.
[[nodiscard]] std::unique_ptr<tf::DataSource> NewVIOSDataSource();

}  // namespace vantrel::datasource

#endif  // VANTREL_DATASOURCE_VIOS_DATA_SOURCE_H_

#ifndef VANTREL_DATASOURCE_LPARS_DATA_SOURCE_H_
#define VANTREL_DATASOURCE_LPARS_DATA_SOURCE_H_

// The data source `vantrel_lpars`: every partition of one managed system, as the console's
// partition listing shows it.

#include <memory>
#include <string>
#include <string_view>

#include "datasource/console_data_source.h"
#include "tfplugin/framework/model_schema.h"
#include "tfplugin/values/typed.h"
#include "tfplugin/values/typed_nested.h"

namespace vantrel::datasource {

// One partition in the listing.
struct lparEntry {
  tf::String Name;
  tf::Int64 LparID;
  tf::String State;
  tf::String Environment;
  tf::String OSVersion;
  tf::String RMCState;
  tf::String DefaultProfile;
  tf::String CurrentProfile;
  tf::String IPAddress;
};

// The state of `vantrel_lpars`; "system_name" is the argument.
struct lparsDataSourceModel {
  tf::String ID;
  tf::String SystemName;
  tf::NestedList<lparEntry> LPARs;
};

// The schema of `vantrel_lpars` bound to lparsDataSourceModel.
[[nodiscard]] const tf::ModelSchema<lparsDataSourceModel>& LPARsDataSourceSchema();

// Lists the partitions in the console's order; a system without partitions gives a null
// list. One console command, whatever the number of partitions.
class lparsDataSource final : public ConsoleDataSource {
 public:
  [[nodiscard]] std::string TypeName(std::string_view provider_type_name) const override;
  [[nodiscard]] tf::Schema GetSchema() const override { return LPARsDataSourceSchema().schema(); }
  void Read(const tf::DataSourceReadRequest& request,
            tf::DataSourceReadResponse& response) override;
};

// A new, unconfigured `vantrel_lpars` data source.
[[nodiscard]] std::unique_ptr<tf::DataSource> NewLPARsDataSource();

}  // namespace vantrel::datasource

#endif  // VANTREL_DATASOURCE_LPARS_DATA_SOURCE_H_

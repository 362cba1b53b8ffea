#ifndef VANTREL_DATASOURCE_MANAGED_SYSTEMS_DATA_SOURCE_H_
#define VANTREL_DATASOURCE_MANAGED_SYSTEMS_DATA_SOURCE_H_

// The data source `vantrel_managed_systems`: every managed system of the console, as the
// console's system listing shows it.

#include <memory>
#include <string>
#include <string_view>

#include "datasource/console_data_source.h"
#include "tfplugin/framework/model_schema.h"
#include "tfplugin/values/typed.h"
#include "tfplugin/values/typed_nested.h"

namespace vantrel::datasource {

// One managed system in the listing.
struct managedSystemEntry {
  tf::String Name;
  tf::String MTMS;
  tf::String MachineType;
  tf::String Model;
  tf::String SerialNumber;
  tf::String State;
  tf::String IPAddress;
};

// The state of `vantrel_managed_systems`; every attribute is computed.
struct managedSystemsDataSourceModel {
  tf::String ID;
  tf::NestedList<managedSystemEntry> Systems;
};

// The schema of `vantrel_managed_systems` bound to managedSystemsDataSourceModel.
[[nodiscard]] const tf::ModelSchema<managedSystemsDataSourceModel>&
ManagedSystemsDataSourceSchema();

// Lists the systems in the console's order; a console without systems gives a null list.
class managedSystemsDataSource final : public ConsoleDataSource {
 public:
  [[nodiscard]] std::string TypeName(std::string_view provider_type_name) const override;
  [[nodiscard]] tf::Schema GetSchema() const override {
    return ManagedSystemsDataSourceSchema().schema();
  }
  void Read(const tf::DataSourceReadRequest& request,
            tf::DataSourceReadResponse& response) override;
};

// A new, unconfigured `vantrel_managed_systems` data source.
[[nodiscard]] std::unique_ptr<tf::DataSource> NewManagedSystemsDataSource();

}  // namespace vantrel::datasource

#endif  // VANTREL_DATASOURCE_MANAGED_SYSTEMS_DATA_SOURCE_H_

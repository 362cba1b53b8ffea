#ifndef VANTREL_DATASOURCE_VIOS_LIST_DATA_SOURCE_H_
#define VANTREL_DATASOURCE_VIOS_LIST_DATA_SOURCE_H_

// The data source `vantrel_vios_list`: every Virtual I/O Server of one managed system, each
// with the next virtual slot number free on it.

#include <memory>
#include <string>
#include <string_view>

#include "datasource/console_data_source.h"
#include "tfplugin/framework/model_schema.h"
#include "tfplugin/values/typed.h"
#include "tfplugin/values/typed_nested.h"

namespace vantrel::datasource {

// One Virtual I/O Server in the listing.
struct viosEntry {
  tf::String Name;
  tf::Int64 LparID;
  tf::String State;
  tf::String OSVersion;
  tf::String RMCState;
  tf::String DefaultProfile;
  tf::String CurrentProfile;
  tf::String IPAddress;
  tf::Int64 NextVirtualSlot;
};

// The state of `vantrel_vios_list`; "system_name" and "sort" are the arguments.
struct viosListDataSourceModel {
  tf::String ID;
  tf::String SystemName;
  tf::Bool Sort;
  tf::NestedList<viosEntry> VIOS;
};

// The schema of `vantrel_vios_list` bound to viosListDataSourceModel.
[[nodiscard]] const tf::ModelSchema<viosListDataSourceModel>& VIOSListDataSourceSchema();

// Lists the Virtual I/O Servers in the console's order, or by name when "sort" is true; a
// system without any gives a null list. Besides the listing, one next-slot query per VIOS;
// one that fails reports slot 0 rather than failing the read.
class viosListDataSource final : public ConsoleDataSource {
 public:
  [[nodiscard]] std::string TypeName(std::string_view provider_type_name) const override;
  [[nodiscard]] tf::Schema GetSchema() const override {
    return VIOSListDataSourceSchema().schema();
  }
  void Read(const tf::DataSourceReadRequest& request,
            tf::DataSourceReadResponse& response) override;
};

// A new, unconfigured `vantrel_vios_list` data source.
[[nodiscard]] std::unique_ptr<tf::DataSource> NewVIOSListDataSource();

}  // namespace vantrel::datasource

#endif  // VANTREL_DATASOURCE_VIOS_LIST_DATA_SOURCE_H_

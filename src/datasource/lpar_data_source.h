#ifndef VANTREL_DATASOURCE_LPAR_DATA_SOURCE_H_
#define VANTREL_DATASOURCE_LPAR_DATA_SOURCE_H_

// The data source `vantrel_lpar`: one partition of a managed system, found by name or by
// partition ID, with the next virtual slot number free on it.

#include <memory>
#include <string>
#include <string_view>

#include "datasource/console_data_source.h"
#include "tfplugin/framework/model_schema.h"
#include "tfplugin/values/typed.h"

namespace vantrel::datasource {

// The state of `vantrel_lpar`; "system_name", "name" and "lpar_id" are the arguments.
struct lparDataSourceModel {
  tf::String ID;
  tf::String Name;
  tf::Int64 LparID;
  tf::String SystemName;
  tf::String State;
  tf::String OSVersion;
  tf::String RMCState;
  tf::String RMCIPAddress;
  tf::String LogicalSerialNumber;
  tf::String DefaultProfile;
  tf::String CurrentProfile;
  tf::String PartitionType;
  tf::String BootMode;
  tf::String KeylockPosition;
  tf::String MemoryMode;
  tf::String WorkloadGroup;
  tf::String Environment;
  tf::String IPAddress;
  tf::Int64 NextVirtualSlot;
};

// The schema of `vantrel_lpar` bound to lparDataSourceModel.
[[nodiscard]] const tf::ModelSchema<lparDataSourceModel>& LPARDataSourceSchema();

// Looks the partition up by name when one is given (a wrong "lpar_id" beside it is
// ignored), otherwise by ID. A next-slot query that fails reports slot 0 rather than
// failing the read: the partition itself was found.
class lparDataSource final : public ConsoleDataSource {
 public:
  [[nodiscard]] std::string TypeName(std::string_view provider_type_name) const override;
  [[nodiscard]] tf::Schema GetSchema() const override { return LPARDataSourceSchema().schema(); }
  void Read(const tf::DataSourceReadRequest& request,
            tf::DataSourceReadResponse& response) override;
};

// A new, unconfigured `vantrel_lpar` data source.
[[nodiscard]] std::unique_ptr<tf::DataSource> NewLPARDataSource();

}  // namespace vantrel::datasource

#endif  // VANTREL_DATASOURCE_LPAR_DATA_SOURCE_H_

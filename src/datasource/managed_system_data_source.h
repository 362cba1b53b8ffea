#ifndef VANTREL_DATASOURCE_MANAGED_SYSTEM_DATA_SOURCE_H_
#define VANTREL_DATASOURCE_MANAGED_SYSTEM_DATA_SOURCE_H_

// The data source `vantrel_managed_system`: one managed system, found by name or by MTMS,
// with its processor and memory figures and its physical I/O adapters.

#include <memory>
#include <string>
#include <string_view>

#include "datasource/console_data_source.h"
#include "tfplugin/framework/model_schema.h"
#include "tfplugin/values/typed.h"
#include "tfplugin/values/typed_nested.h"

namespace vantrel::datasource {

// One physical I/O slot with its adapter.
struct ioAdapterModel {
  tf::String DRCIndex;
  tf::String DRCName;
  tf::String Description;
  tf::String PhysicalLocation;
  tf::String FeatureCode;
  tf::String LPARName;
  tf::Int64 LPARId;
};

// The state of `vantrel_managed_system`; "name" and "mtms" are the arguments.
struct managedSystemDataSourceModel {
  tf::String ID;
  tf::String Name;
  tf::String MTMS;
  tf::String MachineType;
  tf::String Model;
  tf::String SerialNumber;
  tf::String State;
  tf::String IPAddress;
  tf::String PrimaryIPAddress;
  tf::String SecondaryIPAddress;
  tf::String SystemType;
  tf::String ServicePartition;
  tf::String RMCState;
  tf::String RMCIPAddress;
  tf::Float64 InstalledSysProcUnits;
  tf::Float64 ConfigurableSysProcUnits;
  tf::Float64 AvailableSysProcUnits;
  tf::Int64 InstalledSysMem;
  tf::Int64 ConfigurableSysMem;
  tf::Int64 AvailableSysMem;
  tf::Int64 MemRegionSize;
  tf::NestedList<ioAdapterModel> IOAdapters;
};

// The schema of `vantrel_managed_system` bound to managedSystemDataSourceModel.
[[nodiscard]] const tf::ModelSchema<managedSystemDataSourceModel>& ManagedSystemDataSourceSchema();

// Looks the system up by name (preferred when both are given) or by MTMS. Processor and
// memory figures the console cannot give stay null; a failed adapter listing is a warning
// with an empty adapter list, since the rest of the system is still worth having.
class managedSystemDataSource final : public ConsoleDataSource {
 public:
  [[nodiscard]] std::string TypeName(std::string_view provider_type_name) const override;
  [[nodiscard]] tf::Schema GetSchema() const override {
    return ManagedSystemDataSourceSchema().schema();
  }
  void Read(const tf::DataSourceReadRequest& request,
            tf::DataSourceReadResponse& response) override;
};

// A new, unconfigured `vantrel_managed_system` data source.
[[nodiscard]] std::unique_ptr<tf::DataSource> NewManagedSystemDataSource();

}  // namespace vantrel::datasource

#endif  // VANTREL_DATASOURCE_MANAGED_SYSTEM_DATA_SOURCE_H_

#ifndef VANTREL_TFPLUGIN_FRAMEWORK_PROVIDER_CORE_H_
#define VANTREL_TFPLUGIN_FRAMEWORK_PROVIDER_CORE_H_

// The protocol-agnostic provider server: one handler per tfplugin6 RPC, taking and
// returning plain structs whose values are DynamicValue bytes as they travel in the
// protocol messages. The gRPC adapter only copies fields between these structs and the
// generated messages.
//
// Thread safety: every handler may be called from any thread, concurrently with any other
// (Terraform sends resource RPCs in parallel after ConfigureProvider, and StopProvider at any
// time). Each request gets its own resource or data source instance.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "tfplugin/values/attribute_path.h"
#include "tfplugin/framework/diagnostics.h"
#include "tfplugin/framework/dynamic_value.h"
#include "tfplugin/framework/provider.h"
#include "tfplugin/framework/provider_data.h"
#include "tfplugin/framework/schema.h"
#include "tfplugin/values/type.h"

namespace vantrel::tf {

// What the server tells Terraform it supports; the two safe ones are on.
struct ServerCapabilities {
  bool plan_destroy = true;
  bool get_provider_schema_optional = true;
  bool move_resource_state = false;
  bool generate_resource_config = false;
};

// GetProviderSchema: every schema, for Terraform to decode and check values with.
struct GetProviderSchemaResponse {
  Schema provider;
  // Keyed by full type name ("vantrel_lpar").
  std::map<std::string, Schema, std::less<>> resource_schemas;
  std::map<std::string, Schema, std::less<>> data_source_schemas;
  ServerCapabilities server_capabilities;
  Diagnostics diagnostics;
};

// ValidateProviderConfig: checks of the provider block before it is used.
struct ValidateProviderConfigRequest {
  DynamicValue config;
};
struct ValidateProviderConfigResponse {
  Diagnostics diagnostics;
};

// ValidateResourceConfig: checks of one resource block, before each plan.
struct ValidateResourceConfigRequest {
  std::string type_name;
  DynamicValue config;
};
struct ValidateResourceConfigResponse {
  Diagnostics diagnostics;
};

// ValidateDataResourceConfig: checks of one data block, before each read.
struct ValidateDataResourceConfigRequest {
  std::string type_name;
  DynamicValue config;
};
struct ValidateDataResourceConfigResponse {
  Diagnostics diagnostics;
};

// ConfigureProvider: once per process, before any resource or data source operation.
struct ConfigureProviderRequest {
  std::string terraform_version;
  DynamicValue config;
};
struct ConfigureProviderResponse {
  Diagnostics diagnostics;
};

// ReadDataSource: the data source's state for a wholly known configuration.
struct ReadDataSourceRequest {
  std::string type_name;
  DynamicValue config;
};
struct ReadDataSourceResponse {
  // Left empty (null to Terraform) when the read failed before producing a state.
  DynamicValue state;
  Diagnostics diagnostics;
};

// PlanResourceChange: prior null on create, proposed and config null on destroy.
struct PlanResourceChangeRequest {
  std::string type_name;
  DynamicValue prior_state;
  DynamicValue proposed_new_state;
  DynamicValue config;
  std::string prior_private;
};
struct PlanResourceChangeResponse {
  DynamicValue planned_state;
  // Sorted by text form, without duplicates.
  std::vector<AttributePath> requires_replace;
  std::string planned_private;
  Diagnostics diagnostics;
};

// ApplyResourceChange: carries out a plan Terraform accepted.
struct ApplyResourceChangeRequest {
  std::string type_name;
  DynamicValue prior_state;
  DynamicValue planned_state;
  DynamicValue config;
  std::string planned_private;
};
struct ApplyResourceChangeResponse {
  DynamicValue new_state;
  std::string private_state;
  Diagnostics diagnostics;
};

// ReadResource: refreshes a stored object; private bytes are echoed unless Read changes them.
struct ReadResourceRequest {
  std::string type_name;
  DynamicValue current_state;
  std::string private_state;
};
struct ReadResourceResponse {
  // A null value (msgpack nil) tells Terraform the object is gone.
  DynamicValue new_state;
  std::string private_state;
  Diagnostics diagnostics;
};

// ImportResourceState: a stub state from the user's identifier; Terraform then reads it.
struct ImportResourceStateRequest {
  std::string type_name;
  std::string id;
};
// One object an import produced.
struct ImportedResource {
  std::string type_name;
  DynamicValue state;
  std::string private_state;
};
struct ImportResourceStateResponse {
  // Exactly one entry on success, none on failure.
  std::vector<ImportedResource> imported_resources;
  Diagnostics diagnostics;
};

// The stored state: JSON since Terraform 0.12; flatmap only from older states.
struct RawState {
  std::string json;
  std::map<std::string, std::string> flatmap;
};
// UpgradeResourceState: every stored object, every run, even at the current version.
struct UpgradeResourceStateRequest {
  std::string type_name;
  // The schema version the state was stored with.
  std::int64_t version = 0;
  RawState raw_state;
};
struct UpgradeResourceStateResponse {
  DynamicValue upgraded_state;
  Diagnostics diagnostics;
};

// StopProvider: Terraform was interrupted.
struct StopProviderResponse {
  // Empty: stopping cannot fail.
  std::string error;
};

// Serves one provider; see the file comment.
class ProviderCore {
 public:
  // Collects the provider's (non-null) schema and the type names and schemas of its
  // resources and data sources once; problems with them (invalid schemas, duplicate or missing type
  // names) are reported by GetProviderSchema.
  explicit ProviderCore(std::unique_ptr<Provider> provider);
  ProviderCore(const ProviderCore&) = delete;
  ProviderCore& operator=(const ProviderCore&) = delete;

  [[nodiscard]] GetProviderSchemaResponse GetProviderSchema() const;
  [[nodiscard]] ValidateProviderConfigResponse ValidateProviderConfig(
      const ValidateProviderConfigRequest& request) const;
  [[nodiscard]] ValidateResourceConfigResponse ValidateResourceConfig(
      const ValidateResourceConfigRequest& request) const;
  [[nodiscard]] ValidateDataResourceConfigResponse ValidateDataResourceConfig(
      const ValidateDataResourceConfigRequest& request) const;
  // Configures the provider and keeps its data for every later resource and data source.
  [[nodiscard]] ConfigureProviderResponse ConfigureProvider(
      const ConfigureProviderRequest& request);
  [[nodiscard]] ReadDataSourceResponse ReadDataSource(const ReadDataSourceRequest& request) const;
  [[nodiscard]] PlanResourceChangeResponse PlanResourceChange(
      const PlanResourceChangeRequest& request) const;
  // Prior null: Create; planned null: Delete; otherwise Update.
  [[nodiscard]] ApplyResourceChangeResponse ApplyResourceChange(
      const ApplyResourceChangeRequest& request) const;
  [[nodiscard]] ReadResourceResponse ReadResource(const ReadResourceRequest& request) const;
  [[nodiscard]] ImportResourceStateResponse ImportResourceState(
      const ImportResourceStateRequest& request) const;
  [[nodiscard]] UpgradeResourceStateResponse UpgradeResourceState(
      const UpgradeResourceStateRequest& request) const;
  // Asks running operations to give up (their requests carry a stop token).
  StopProviderResponse StopProvider();

 private:
  struct ResourceType {
    Schema schema;
    Type type;
    ResourceFactory factory;
  };
  struct DataSourceType {
    Schema schema;
    Type type;
    DataSourceFactory factory;
  };

  void RegisterResources();
  void RegisterDataSources();
  [[nodiscard]] const ResourceType* FindResource(std::string_view type_name,
                                                 Diagnostics& diagnostics) const;
  [[nodiscard]] const DataSourceType* FindDataSource(std::string_view type_name,
                                                     Diagnostics& diagnostics) const;
  // A new instance handed the current provider data; nullptr after an error diagnostic.
  [[nodiscard]] std::unique_ptr<Resource> NewResource(const ResourceType& type,
                                                      Diagnostics& diagnostics) const;
  [[nodiscard]] std::unique_ptr<DataSource> NewDataSource(const DataSourceType& type,
                                                          Diagnostics& diagnostics) const;
  [[nodiscard]] ProviderData CurrentData() const;

  // Immutable after construction.
  std::unique_ptr<Provider> provider_;
  std::string provider_type_name_;
  Schema provider_schema_;
  Type provider_type_;
  std::map<std::string, ResourceType, std::less<>> resources_;
  std::map<std::string, DataSourceType, std::less<>> data_sources_;
  Diagnostics schema_diagnostics_;

  std::mutex configure_mutex_;  // serialises Provider::Configure
  mutable std::mutex data_mutex_;
  ProviderData data_;  // guarded by data_mutex_
  std::stop_source stop_;
};

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_FRAMEWORK_PROVIDER_CORE_H_

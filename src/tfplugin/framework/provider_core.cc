// The provider core's set-up, schema and configuration handlers, and data source reads.
// Resource handlers live in provider_core_resources.cc and provider_core_upgrade.cc.

#include "tfplugin/framework/provider_core.h"

#include <utility>

#include "common/go_format.h"
#include "tfplugin/framework/config_validation.h"
#include "tfplugin/framework/request_values.h"

namespace vantrel::tf {
namespace {

// Every schema problem found while the core is built goes through here into schema_diagnostics_.
// GetProviderSchema then reports it, so the constructor never fails.
void AddInvalidSchema(Diagnostics& diagnostics, const std::string& what, const Error& error) {
  diagnostics.AddError("Invalid Provider Schema",
                       what + ": " + error.message() +
                           ". This is always an issue in the provider and should be reported to "
                           "the provider developers.");
}

// A new instance from `factory`, handed the provider data; nullptr after an error
// diagnostic (a factory that made nothing, or a configure step that failed).
template <typename Factory>
auto MakeConfigured(const Factory& factory, const ProviderData& data,
                    std::string failed_summary, std::string failed_detail,
                    Diagnostics& diagnostics) -> decltype(factory()) {
  // The return type follows factory(), so one template serves both resource and data source
  // factories.
  auto instance = factory();
  if (instance == nullptr) {
    diagnostics.AddError(std::move(failed_summary), std::move(failed_detail));
    return nullptr;
  }
  // Configure writes into its own list. That way HasError below sees only this instance's errors
  // and not any already in diagnostics, while warnings are still passed on.
  Diagnostics configuring;
  instance->Configure(data, configuring);
  diagnostics.Append(configuring);
  // nullptr tells the caller to stop the request; the diagnostics explaining why are already in
  // place.
  if (configuring.HasError()) return nullptr;
  return instance;
}

}  // namespace

// provider_ is declared first in the class, so it is initialised before the members whose
// initialisers call it.
ProviderCore::ProviderCore(std::unique_ptr<Provider> provider)
    : provider_(std::move(provider)),
      provider_type_name_(provider_->TypeName()),
      provider_schema_(provider_->GetSchema()),
      provider_type_(provider_schema_.ImpliedType()) {
  // An invalid provider schema is still kept and used; the error only surfaces through
  // GetProviderSchema.
  if (auto status = provider_schema_.Validate(SchemaKind::kProvider); !status) {
    AddInvalidSchema(schema_diagnostics_, "provider schema", status.error());
  }
  // Registration comes after provider_type_name_ is set, because resource and data source type
  // names are built from it.
  RegisterResources();
  RegisterDataSources();
}

void ProviderCore::RegisterResources() {
  for (const ResourceFactory& factory : provider_->Resources()) {
    // A factory that tests false counts the same as one that returns nothing. The entry is
    // skipped, so later requests for it get "not found".
    std::unique_ptr<Resource> resource = factory ? factory() : nullptr;
    if (resource == nullptr) {
      AddInvalidSchema(schema_diagnostics_, "resource factory", Error::New("made no resource"));
      continue;
    }
    // This instance is only used to read the name and schema and is dropped at the end of the
    // iteration; every request builds its own instance from the factory.
    std::string name = resource->TypeName(provider_type_name_);
    Schema schema = resource->GetSchema();
    if (auto status = schema.Validate(SchemaKind::kResource); !status) {
      AddInvalidSchema(schema_diagnostics_, "resource " + name, status.error());
    }
    Type type = schema.ImpliedType();
    // When a name is registered twice, emplace keeps the first entry, and the second is reported
    // as an error.
    if (!resources_.emplace(name, ResourceType{std::move(schema), std::move(type), factory})
             .second) {
      AddInvalidSchema(schema_diagnostics_, "resource " + name,
                       Error::New("type name defined twice"));
    }
  }
}

// Same steps as RegisterResources, applied to data sources.
void ProviderCore::RegisterDataSources() {
  for (const DataSourceFactory& factory : provider_->DataSources()) {
    std::unique_ptr<DataSource> data_source = factory ? factory() : nullptr;
    if (data_source == nullptr) {
      AddInvalidSchema(schema_diagnostics_, "data source factory",
                       Error::New("made no data source"));
      continue;
    }
    std::string name = data_source->TypeName(provider_type_name_);
    Schema schema = data_source->GetSchema();
    if (auto status = schema.Validate(SchemaKind::kDataSource); !status) {
      AddInvalidSchema(schema_diagnostics_, "data source " + name, status.error());
    }
    Type type = schema.ImpliedType();
    if (!data_sources_.emplace(name, DataSourceType{std::move(schema), std::move(type), factory})
             .second) {
      AddInvalidSchema(schema_diagnostics_, "data source " + name,
                       Error::New("type name defined twice"));
    }
  }
}

const ProviderCore::ResourceType* ProviderCore::FindResource(std::string_view type_name,
                                                             Diagnostics& diagnostics) const {
  // The maps use std::less<>, so a string_view can be looked up without building a string.
  const auto it = resources_.find(type_name);
  if (it != resources_.end()) return &it->second;
  diagnostics.AddError("Resource Type Not Found", "No resource type named " + GoQuote(type_name) +
                                                      " was found in the provider.");
  return nullptr;
}

const ProviderCore::DataSourceType* ProviderCore::FindDataSource(std::string_view type_name,
                                                                 Diagnostics& diagnostics) const {
  const auto it = data_sources_.find(type_name);
  if (it != data_sources_.end()) return &it->second;
  diagnostics.AddError(
      "Data Source Type Not Found",
      "No data source type named " + GoQuote(type_name) + " was found in the provider.");
  return nullptr;
}

ProviderData ProviderCore::CurrentData() const {
  // The copy is made under the lock, so a request works with one consistent snapshot even while
  // ConfigureProvider replaces data_.
  const std::lock_guard lock(data_mutex_);
  return data_;
}

std::unique_ptr<Resource> ProviderCore::NewResource(const ResourceType& type,
                                                    Diagnostics& diagnostics) const {
  // The data is read again each time an instance is made. An instance made before
  // ConfigureProvider gets the default-constructed data.
  return MakeConfigured(type.factory, CurrentData(), "Resource Factory Failed",
                        "The resource factory returned no resource. This is always an issue in "
                        "the provider and should be reported to the provider developers.",
                        diagnostics);
}

std::unique_ptr<DataSource> ProviderCore::NewDataSource(const DataSourceType& type,
                                                        Diagnostics& diagnostics) const {
  return MakeConfigured(type.factory, CurrentData(), "Data Source Factory Failed",
                        "The data source factory returned no data source. This is always an "
                        "issue in the provider and should be reported to the provider "
                        "developers.",
                        diagnostics);
}

GetProviderSchemaResponse ProviderCore::GetProviderSchema() const {
  GetProviderSchemaResponse response;
  response.provider = provider_schema_;
  // The schemas are copied into the response, and schema_diagnostics_ is attached on every call,
  // not just the first.
  for (const auto& [name, type] : resources_) response.resource_schemas.emplace(name, type.schema);
  for (const auto& [name, type] : data_sources_) {
    response.data_source_schemas.emplace(name, type.schema);
  }
  response.diagnostics = schema_diagnostics_;
  return response;
}

ValidateProviderConfigResponse ProviderCore::ValidateProviderConfig(
    const ValidateProviderConfigRequest& request) const {
  ValidateProviderConfigResponse response;
  const auto config = DecodeRequestValue(request.config, provider_type_, ValueRole::kConfiguration,
                                         response.diagnostics);
  // A failed decode has already added its own diagnostics, so returning the empty response is
  // enough.
  if (!config) return response;
  // The provider's own checks run first, then the schema's, and both add to the same list.
  provider_->ValidateConfig(*config, response.diagnostics);
  ValidateConfigAgainstSchema(provider_schema_, *config, response.diagnostics);
  return response;
}

ValidateResourceConfigResponse ProviderCore::ValidateResourceConfig(
    const ValidateResourceConfigRequest& request) const {
  ValidateResourceConfigResponse response;
  const ResourceType* type = FindResource(request.type_name, response.diagnostics);
  if (type == nullptr) return response;
  const auto config = DecodeRequestValue(request.config, type->type, ValueRole::kConfiguration,
                                         response.diagnostics);
  if (!config) return response;
  // A fresh, configured instance is made just to run this request's ValidateConfig.
  const auto resource = NewResource(*type, response.diagnostics);
  if (resource == nullptr) return response;
  resource->ValidateConfig(*config, response.diagnostics);
  ValidateConfigAgainstSchema(type->schema, *config, response.diagnostics);
  return response;
}

ValidateDataResourceConfigResponse ProviderCore::ValidateDataResourceConfig(
    const ValidateDataResourceConfigRequest& request) const {
  ValidateDataResourceConfigResponse response;
  const DataSourceType* type = FindDataSource(request.type_name, response.diagnostics);
  if (type == nullptr) return response;
  const auto config = DecodeRequestValue(request.config, type->type, ValueRole::kConfiguration,
                                         response.diagnostics);
  if (!config) return response;
  const auto data_source = NewDataSource(*type, response.diagnostics);
  if (data_source == nullptr) return response;
  data_source->ValidateConfig(*config, response.diagnostics);
  ValidateConfigAgainstSchema(type->schema, *config, response.diagnostics);
  return response;
}

ConfigureProviderResponse ProviderCore::ConfigureProvider(const ConfigureProviderRequest& request) {
  ConfigureProviderResponse response;
  const auto config = DecodeRequestValue(request.config, provider_type_, ValueRole::kConfiguration,
                                         response.diagnostics);
  if (!config) return response;
  // configure_mutex_ lets concurrent ConfigureProvider calls run one after another. data_mutex_ is
  // taken only to swap in the result, so CurrentData never waits for Configure. data_ is replaced
  // even when Configure reported errors.
  const std::lock_guard configuring(configure_mutex_);
  ProviderData data = provider_->Configure(ConfigureRequest{*config, request.terraform_version},
                                           response.diagnostics);
  const std::lock_guard lock(data_mutex_);
  data_ = std::move(data);
  return response;
}

ReadDataSourceResponse ProviderCore::ReadDataSource(const ReadDataSourceRequest& request) const {
  ReadDataSourceResponse response;
  const DataSourceType* type = FindDataSource(request.type_name, response.diagnostics);
  if (type == nullptr) return response;
  const auto config = DecodeRequestValue(request.config, type->type, ValueRole::kConfiguration,
                                         response.diagnostics);
  if (!config) return response;
  const auto data_source = NewDataSource(*type, response.diagnostics);
  if (data_source == nullptr) return response;
  // The read starts with the config as its state, so a Read that sets no state returns the config
  // unchanged.
  DataSourceReadResponse read{*config, {}};
  // The token comes from stop_, so a later StopProvider call becomes visible to this running Read.
  data_source->Read(DataSourceReadRequest{*config, stop_.get_token()}, read);
  response.diagnostics.Append(read.diagnostics);
  // A state of the wrong type is not encoded, which leaves response.state empty; Terraform
  // receives that as null.
  if (CheckReturnedType(read.state, type->type, "data source state", response.diagnostics)) {
    response.state = EncodeDynamicValue(read.state);
  }
  return response;
}

StopProviderResponse ProviderCore::StopProvider() {
  // A stop request on a std::stop_source cannot be undone. Every token from stop_, including those
  // handed to later requests, reports stop_requested from now on.
  stop_.request_stop();
  return {};
}

}  // namespace vantrel::tf

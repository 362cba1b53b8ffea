/*
 * Starts a provider plugin and drives it over gRPC as Terraform core would, keeping the provider,
 * data source and resource schemas it announced. Start must succeed before anything else: it
 * launches the process, fetches the schemas once and stores them in the driver. Configure and
 * ReadDataSource each run a validate call and then the real call, sharing one msgpack encoding.
 * The provider's diagnostics and Terraform's own refusals collect in one StepResult, which Ok and
 * Describe summarise.
 */
#include "tfclient/terraform_driver.h"

#include <grpcpp/grpcpp.h>

#include <sstream>

#include "tfclient/client_schema_proto.h"
#include "tfclient/driver_internal.h"
#include "tfplugin/values/msgpack_codec.h"

namespace vantrel::tfclient {
using detail::HasError;
using detail::Received;
using detail::RpcFailed;
using detail::TakeDiagnostics;

// Warnings alone still count as Ok; a single refusal or error diagnostic does not.
bool StepResult::Ok() const { return refused.empty() && !HasError(diagnostics); }

// Diagnostics come first, each as a summary line and then a detail line, followed by one line per
// refusal.
std::string StepResult::Describe() const {
  std::ostringstream out;
  for (const auto& diagnostic : diagnostics) {
    out << (diagnostic.error ? "Error: " : "Warning: ") << diagnostic.summary << "\n"
        << diagnostic.detail << "\n";
  }
  for (const auto& error : refused) out << error << "\n";
  return out.str();
}

Result<std::unique_ptr<TerraformDriver>> TerraformDriver::Start(const std::string& binary_path,
                                                                const EnvOverrides& env,
                                                                std::string provider_source) {
  // A failure at any later step returns an error, and the partly built driver is destroyed with
  // it.
  auto plugin = PluginProcess::Start(binary_path, env);
  if (!plugin) return std::unexpected(plugin.error());
  std::unique_ptr<TerraformDriver> driver(new TerraformDriver(std::move(*plugin)));
  driver->provider_source_ = std::move(provider_source);

  grpc::ClientContext context;
  tfplugin6::GetProviderSchema::Response response;
  const grpc::Status status =
      driver->plugin_->provider().GetProviderSchema(&context, {}, &response);
  // Checks run in order: transport status, then error diagnostics, then presence of the provider
  // schema.
  if (!status.ok()) {
    return std::unexpected(Error::New("GetProviderSchema failed: " + status.error_message()));
  }
  if (HasError(Received(response.diagnostics()))) {
    return std::unexpected(Error::New("GetProviderSchema reported an error"));
  }
  if (!response.has_provider()) return std::unexpected(Error::New("missing provider schema"));
  auto provider = FromProto(response.provider());
  if (!provider) return std::unexpected(Error::Wrap("provider schema", provider.error()));
  driver->provider_schema_ = std::move(*provider);
  // If the response carries no server_capabilities, protobuf's default message makes this false.
  driver->plan_destroy_ = response.server_capabilities().plan_destroy();
  // One unconvertible schema fails the whole start, and the error names that type.
  for (const auto& [name, schema] : response.data_source_schemas()) {
    auto converted = FromProto(schema);
    if (!converted) return std::unexpected(Error::Wrap("data source " + name, converted.error()));
    driver->data_source_schemas_.emplace(name, std::move(*converted));
  }
  for (const auto& [name, schema] : response.resource_schemas()) {
    auto converted = FromProto(schema);
    if (!converted) return std::unexpected(Error::Wrap("resource " + name, converted.error()));
    driver->resource_schemas_.emplace(name, std::move(*converted));
  }
  return driver;
}

// Each attribute of the implied object type becomes a null of its own type; for example, a:string
// and b:number give {a = null string, b = null number}.
tf::Value TerraformDriver::NullConfig(const ClientSchema& schema) {
  tf::Value::NamedValues attributes;
  const tf::Type object_type = schema.ImpliedType();  // outlives the loop over its attributes
  for (const auto& [name, type] : object_type.Attributes()) {
    attributes.emplace(name, tf::Value::Null(type));
  }
  return tf::Value::Object(std::move(attributes));
}

StepResult TerraformDriver::Configure(const tf::Value& config) {
  StepResult result;
  // Both calls send these same bytes, so validation checks exactly what is configured.
  const std::string encoded = tf::EncodeMsgpack(config);
  {
    grpc::ClientContext context;
    tfplugin6::ValidateProviderConfig::Request request;
    request.mutable_config()->set_msgpack(encoded);
    tfplugin6::ValidateProviderConfig::Response response;
    const grpc::Status status = Stub().ValidateProviderConfig(&context, request, &response);
    if (!status.ok()) {
      result.refused = RpcFailed("ValidateProviderConfig", status);
      return result;
    }
    // Diagnostics are appended to result, and a true return ends the step before ConfigureProvider
    // is ever called.
    if (TakeDiagnostics(result, response.diagnostics())) return result;
  }
  grpc::ClientContext context;
  tfplugin6::ConfigureProvider::Request request;
  request.set_terraform_version("1.11.4");
  request.mutable_config()->set_msgpack(encoded);
  tfplugin6::ConfigureProvider::Response response;
  const grpc::Status status = Stub().ConfigureProvider(&context, request, &response);
  if (!status.ok()) {
    result.refused = RpcFailed("ConfigureProvider", status);
    return result;
  }
  (void)TakeDiagnostics(result, response.diagnostics());
  return result;
}

StepResult TerraformDriver::ReadDataSource(const std::string& type_name, const tf::Value& config) {
  StepResult result;
  const auto schema = data_source_schemas_.find(type_name);
  // An unknown type is refused before any RPC is made, worded the way Terraform would word it.
  if (schema == data_source_schemas_.end()) {
    result.refused = {{"Invalid data source", "The provider " + provider_source_ +
                                                  " does not support data source \"" + type_name +
                                                  "\"."}};
    return result;
  }
  const std::string encoded = tf::EncodeMsgpack(config);
  {
    grpc::ClientContext context;
    tfplugin6::ValidateDataResourceConfig::Request request;
    request.set_type_name(type_name);
    request.mutable_config()->set_msgpack(encoded);
    tfplugin6::ValidateDataResourceConfig::Response response;
    const grpc::Status status = Stub().ValidateDataResourceConfig(&context, request, &response);
    if (!status.ok()) {
      result.refused = RpcFailed("ValidateDataResourceConfig", status);
      return result;
    }
    if (TakeDiagnostics(result, response.diagnostics())) return result;
  }
  grpc::ClientContext context;
  tfplugin6::ReadDataSource::Request request;
  request.set_type_name(type_name);
  request.mutable_config()->set_msgpack(encoded);
  tfplugin6::ReadDataSource::Response response;
  const grpc::Status status = Stub().ReadDataSource(&context, request, &response);
  if (!status.ok()) {
    result.refused = RpcFailed("ReadDataSource", status);
    return result;
  }
  // When the read's diagnostics end the step, no state is decoded and value stays the dynamic
  // null.
  if (TakeDiagnostics(result, response.diagnostics())) return result;
  // Terraform decodes an unset value as null.
  const auto type = schema->second.ImpliedType();
  // An empty msgpack payload is not decoded; it becomes a null of the schema's implied type.
  auto state = response.state().msgpack().empty()
                   ? Result<tf::Value>(tf::Value::Null(type))
                   : tf::DecodeMsgpack(response.state().msgpack(), type);
  // A payload that does not decode against the schema type becomes a refusal instead of a value.
  if (!state) {
    result.refused = {{"Provider produced invalid object",
                       "Provider \"" + provider_source_ +
                           "\" produced an invalid value: " + state.error().message()}};
    return result;
  }
  // The checks name the instance data.<type>.test. The decoded value is stored even when these
  // checks refuse it, so callers still see what the provider returned.
  result.refused = CheckDataSourceResult(Subject{"data." + type_name + ".test", provider_source_},
                                         schema->second, *state);
  result.value = std::move(*state);
  return result;
}

}  // namespace vantrel::tfclient

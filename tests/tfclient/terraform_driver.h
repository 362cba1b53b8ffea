#ifndef VANTREL_TESTS_TFCLIENT_TERRAFORM_DRIVER_H_
#define VANTREL_TESTS_TFCLIENT_TERRAFORM_DRIVER_H_

// Drives a provider plugin the way Terraform sequences its calls, decoding and encoding
// values with the schemas the provider announced and applying Terraform core's checks to
// every answer. A refused answer is returned as Terraform's error, so a test fails with the
// wording a user would see.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/error.h"
#include "tfclient/client_schema.h"
#include "tfclient/plugin_process.h"
#include "tfclient/terraform_checks.h"
#include "tfplugin/value.h"

namespace vantrel::tfclient {

// A diagnostic as Terraform received it.
struct ReceivedDiagnostic {
  bool error = true;  // false: a warning
  std::string summary;
  std::string detail;
  std::vector<std::string> path;  // attribute names and indexes as text, outermost first
};

// What one step produced: the provider's diagnostics, Terraform's own refusals, and a value.
struct StepResult {
  std::vector<ReceivedDiagnostic> diagnostics;
  TerraformErrors refused;  // Terraform core's checks that failed
  tf::Value value = tf::Value::Null(tf::Type::Dynamic());  // the step's result, when it has one

  // No error diagnostic and nothing refused.
  [[nodiscard]] bool Ok() const;
  // Every error, for assertion messages.
  [[nodiscard]] std::string Describe() const;
};


class TerraformDriver {
 public:
  // Starts the plugin binary with Terraform's environment (plus `env`) and loads its schemas
  // (GetProviderSchema), refusing schemas Terraform would refuse.
  [[nodiscard]] static Result<std::unique_ptr<TerraformDriver>> Start(
      const std::string& binary_path, const EnvOverrides& env = {});

  // The provider block's schema and the schemas of the resource and data source types.
  [[nodiscard]] const ClientSchema& ProviderSchema() const { return provider_schema_; }
  [[nodiscard]] const std::map<std::string, ClientSchema>& DataSourceSchemas() const {
    return data_source_schemas_;
  }
  [[nodiscard]] const std::map<std::string, ClientSchema>& ResourceSchemas() const {
    return resource_schemas_;
  }

  // ValidateProviderConfig then ConfigureProvider, as the plan walk does. `config` is an
  // object of the provider schema's type (see NullConfig).
  [[nodiscard]] StepResult Configure(const tf::Value& config);

  // ValidateDataResourceConfig then ReadDataSource, with Terraform's checks of the result.
  [[nodiscard]] StepResult ReadDataSource(const std::string& type_name, const tf::Value& config);

  // An object of `schema`'s type with every attribute null, to fill in.
  [[nodiscard]] static tf::Value NullConfig(const ClientSchema& schema);

  // The raw stub, for tests that send what Terraform never would.
  [[nodiscard]] tfplugin6::Provider::Stub& Stub() { return plugin_->provider(); }
  [[nodiscard]] PluginProcess& Plugin() { return *plugin_; }

 private:
  explicit TerraformDriver(std::unique_ptr<PluginProcess> plugin) : plugin_(std::move(plugin)) {}

  std::unique_ptr<PluginProcess> plugin_;
  ClientSchema provider_schema_;
  std::map<std::string, ClientSchema> data_source_schemas_;
  std::map<std::string, ClientSchema> resource_schemas_;
};

}  // namespace vantrel::tfclient

#endif  // VANTREL_TESTS_TFCLIENT_TERRAFORM_DRIVER_H_

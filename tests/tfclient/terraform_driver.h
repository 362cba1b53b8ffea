#ifndef VANTREL_TESTS_TFCLIENT_TERRAFORM_DRIVER_H_
#define VANTREL_TESTS_TFCLIENT_TERRAFORM_DRIVER_H_

// Drives a provider plugin the way Terraform sequences its calls, decoding and encoding
// values with the schemas the provider announced and applying Terraform core's checks to
// every answer. A refused answer is returned as Terraform's error, so a test fails with the
// wording a user would see.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "tfclient/client_schema.h"
#include "tfclient/plugin_process.h"
#include "tfclient/terraform_checks.h"
#include "tfplugin/values/attribute_path.h"
#include "tfplugin/values/value.h"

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

// Terraform's record of one resource instance, as its state file keeps it between steps.
struct InstanceState {
  // The resource type and the instance's name in the configuration.
  std::string type_name;
  std::string name = "test";
  // The object, of the current schema's type; null when there is none (yet, or any more).
  tf::Value value = tf::Value::Null(tf::Type::Dynamic());
  // The provider's opaque private data, kept by Terraform from answer to request.
  std::string private_data;
  // The schema version the object was written with.
  std::int64_t schema_version = 0;
  // The stored attributes as JSON when an older provider wrote them; the next Refresh
  // upgrades them into `value`.
  std::optional<std::string> raw_json;

  // "<type>.<name>", as Terraform's messages name the instance.
  [[nodiscard]] std::string Address() const { return type_name + "." + name; }
  // True when the state holds an object, upgraded or not.
  [[nodiscard]] bool Exists() const { return raw_json.has_value() || !value.IsNull(); }
};

// A planned change: StepResult's value is the planned object (for a replacement, the plan
// of the new object, as Terraform saves it).
struct PlanResult : StepResult {
  Action action = Action::kNoOp;
  // What the plan was made from, which Apply sends again.
  tf::Value prior = tf::Value::Null(tf::Type::Dynamic());
  tf::Value config = tf::Value::Null(tf::Type::Dynamic());
  std::string planned_private;
  // The provider's requires_replace paths, and those of them that force the replacement.
  std::vector<tf::AttributePath> requires_replace;
  std::vector<tf::AttributePath> replace_paths;
};

// An import: StepResult's value is the object read after the import, also in `state`.
struct ImportResult : StepResult {
  InstanceState state;
};

// Terraform core talking to one started plugin: schemas, provider configuration, data
// sources and the life of managed resource instances.
class TerraformDriver {
 public:
  // Starts the plugin binary with Terraform's environment (plus `env`) and loads its schemas
  // (GetProviderSchema), refusing schemas Terraform would refuse. Messages name the provider
  // by `provider_source`.
  [[nodiscard]] static Result<std::unique_ptr<TerraformDriver>> Start(
      const std::string& binary_path, const EnvOverrides& env = {},
      std::string provider_source = std::string(kProviderSource));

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

  // --- Managed resources, in the order Terraform calls them --------------------------------

  // A plan towards `config` (null: the instance is removed from the configuration) from the
  // state as the last Refresh left it: ValidateResourceConfig, the proposed new state,
  // PlanResourceChange with Terraform's checks of the plan and its requires_replace paths,
  // and for a replacement the second PlanResourceChange without prior state. A destroy plan
  // calls the provider only when it announced plan_destroy.
  [[nodiscard]] PlanResult Plan(const InstanceState& state, const tf::Value& config);

  // Applies `plan` to `state` as `terraform apply` does: plans again (for a replacement after
  // the delete) and checks that final plan against `plan`, then ApplyResourceChange with its
  // checks. `state` takes what Terraform would store, also after an error.
  [[nodiscard]] StepResult Apply(InstanceState& state, const PlanResult& plan);

  // A destroy plan and its apply.
  [[nodiscard]] StepResult Destroy(InstanceState& state);

  // UpgradeResourceState of the stored object (JSON, at its stored version) with its checks;
  // the value is the upgraded object. Refused without a call when a newer provider wrote it.
  [[nodiscard]] StepResult Upgrade(const InstanceState& state);

  // Upgrade then ReadResource with its checks, as every plan starts. A null read removes the
  // object from `state`.
  [[nodiscard]] StepResult Refresh(InstanceState& state);

  // ImportResourceState for `id` and the ReadResource of the imported stub, with the checks
  // of both.
  [[nodiscard]] ImportResult Import(const std::string& type_name, const std::string& id);

  // An object of `schema`'s type with every attribute null, to fill in.
  [[nodiscard]] static tf::Value NullConfig(const ClientSchema& schema);

  // The raw stub, for tests that send what Terraform never would.
  [[nodiscard]] tfplugin6::Provider::Stub& Stub() { return plugin_->provider(); }
  [[nodiscard]] PluginProcess& Plugin() { return *plugin_; }

 private:
  explicit TerraformDriver(std::unique_ptr<PluginProcess> plugin) : plugin_(std::move(plugin)) {}

  // The schema of a resource type; nullptr with Terraform's refusal in `result`.
  const ClientSchema* ResourceSchema(const std::string& type_name, StepResult& result) const;
  [[nodiscard]] Subject SubjectFor(const InstanceState& state) const;
  // One PlanResourceChange of `prior` towards `config` with the checks of its answer.
  [[nodiscard]] PlanResult PlanOnce(const ClientSchema& schema, const InstanceState& state,
                                    const tf::Value& prior, const tf::Value& config,
                                    const std::string& prior_private);
  // The plan without ValidateResourceConfig, as apply makes it again.
  [[nodiscard]] PlanResult PlanChange(const ClientSchema& schema, const InstanceState& state,
                                      const tf::Value& config);
  // One ApplyResourceChange (Create, Update or Delete) with its checks, storing the outcome.
  [[nodiscard]] StepResult ApplyChange(const ClientSchema& schema, InstanceState& state,
                                       Action action, const tf::Value& planned,
                                       const tf::Value& config, const std::string& planned_private);
  // ReadResource of `current` with the checks of a refresh, or of the read after an import;
  // an accepted answer (null included) becomes `state`'s object and private data.
  [[nodiscard]] StepResult Read(const ClientSchema& schema, InstanceState& state,
                                const tf::Value& current, bool after_import);

  std::unique_ptr<PluginProcess> plugin_;
  std::string provider_source_;
  bool plan_destroy_ = false;
  ClientSchema provider_schema_;
  std::map<std::string, ClientSchema> data_source_schemas_;
  std::map<std::string, ClientSchema> resource_schemas_;
};

}  // namespace vantrel::tfclient

#endif  // VANTREL_TESTS_TFCLIENT_TERRAFORM_DRIVER_H_

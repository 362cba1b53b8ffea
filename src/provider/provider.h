#ifndef VANTREL_PROVIDER_PROVIDER_H_
#define VANTREL_PROVIDER_PROVIDER_H_

#include <memory>
#include <string>
#include <vector>

#include "common/env.h"
#include "common/log.h"
#include "provider/provider_model.h"
#include "tfplugin/framework/model_schema.h"
#include "tfplugin/framework/provider.h"

namespace vantrel::provider {

// The provider's type name; every resource and data source type name starts with it.
inline constexpr const char* kTypeName = "vantrel";

// The provider block's schema bound to consoleProviderModel.
[[nodiscard]] const tf::ModelSchema<consoleProviderModel>& ProviderSchema();

// The provider Terraform talks to: its schema, its configuration (which connects to the
// console) and the lists of its data sources and resources. It keeps no state of its own;
// each Configure builds a new console handle and connection.
class consoleProvider final : public tf::Provider {
 public:
  consoleProvider(const Env& env, Logger log) : env_(env), log_(std::move(log)) {}

  [[nodiscard]] std::string TypeName() const override { return kTypeName; }
  [[nodiscard]] tf::Schema GetSchema() const override { return ProviderSchema().schema(); }
  [[nodiscard]] tf::ProviderData Configure(const tf::ConfigureRequest& request,
                                           tf::Diagnostics& diagnostics) override;
  [[nodiscard]] std::vector<tf::DataSourceFactory> DataSources() const override;
  [[nodiscard]] std::vector<tf::ResourceFactory> Resources() const override;

 private:
  const Env& env_;
  const Logger log_;
};

// A new provider reading its HMC_ fallbacks from `env` and logging to `log` (its console
// client, its resources' waits and locks).
[[nodiscard]] std::unique_ptr<tf::Provider> New(const Env& env = Env::Default(), Logger log = {});

}  // namespace vantrel::provider

#endif  // VANTREL_PROVIDER_PROVIDER_H_

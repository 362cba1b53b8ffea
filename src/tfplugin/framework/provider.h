#ifndef VANTREL_TFPLUGIN_FRAMEWORK_PROVIDER_H_
#define VANTREL_TFPLUGIN_FRAMEWORK_PROVIDER_H_

// The interface a provider implements, modelled on terraform-plugin-framework's
// provider.Provider.

#include <string>
#include <vector>

#include "tfplugin/framework/data_source.h"
#include "tfplugin/framework/diagnostics.h"
#include "tfplugin/framework/provider_data.h"
#include "tfplugin/framework/resource.h"
#include "tfplugin/framework/schema.h"
#include "tfplugin/values/value.h"

namespace vantrel::tf {

// Configure: the provider block, and the version of the Terraform that sent it.
struct ConfigureRequest {
  // The provider block; may hold unknown values during plan.
  Value config;
  // E.g. "1.15.9"; OpenTofu sends its own version.
  std::string terraform_version;
};

// A provider: its own configuration, and the resource and data source types it offers.
//
// The framework calls the const methods from any thread; Configure is called once per
// process, before any resource or data source operation, and never concurrently with
// itself.
class Provider {
 public:
  virtual ~Provider() = default;

  // The provider's type name, e.g. "vantrel"; resource and data source names build on it.
  [[nodiscard]] virtual std::string TypeName() const = 0;
  [[nodiscard]] virtual Schema GetSchema() const = 0;

  // Extra configuration checks beyond the schema's, run by ValidateProviderConfig.
  virtual void ValidateConfig(const Value& config, Diagnostics& diagnostics) const;

  // Connects whatever the resources need; the returned data is handed to every resource and
  // data source instance before use. Report failures as error diagnostics.
  [[nodiscard]] virtual ProviderData Configure(const ConfigureRequest& request,
                                               Diagnostics& diagnostics) = 0;

  // Factories of the data source and resource types, in the order the provider lists them.
  [[nodiscard]] virtual std::vector<DataSourceFactory> DataSources() const = 0;
  [[nodiscard]] virtual std::vector<ResourceFactory> Resources() const = 0;
};

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_FRAMEWORK_PROVIDER_H_

#ifndef VANTREL_TFPLUGIN_FRAMEWORK_DATA_SOURCE_H_
#define VANTREL_TFPLUGIN_FRAMEWORK_DATA_SOURCE_H_

// The interface a data source implements, modelled on terraform-plugin-framework's
// datasource.DataSource. As with resources, a fresh instance serves each request.

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

#include "tfplugin/framework/diagnostics.h"
#include "tfplugin/framework/provider_data.h"
#include "tfplugin/framework/schema.h"
#include "tfplugin/values/value.h"

namespace vantrel::tf {

// Read: look up what the configuration asks for.
struct DataSourceReadRequest {
  Value config;
  std::stop_token stop;
};
struct DataSourceReadResponse {
  // Starts as the configuration; must end wholly known.
  Value state;
  Diagnostics diagnostics;
};

// A data source type.
class DataSource {
 public:
  virtual ~DataSource() = default;

  // The full type name, e.g. `provider_type_name` itself or `provider_type_name` + "_lpar".
  [[nodiscard]] virtual std::string TypeName(std::string_view provider_type_name) const = 0;
  [[nodiscard]] virtual Schema GetSchema() const = 0;

  // Receives what the provider's Configure produced; empty before the provider is
  // configured, which is not an error.
  virtual void Configure(const ProviderData& data, Diagnostics& diagnostics);

  // Extra configuration checks beyond the schema's, run by ValidateDataResourceConfig.
  virtual void ValidateConfig(const Value& config, Diagnostics& diagnostics) const;

  virtual void Read(const DataSourceReadRequest& request, DataSourceReadResponse& response) = 0;
};

// Makes a new, unconfigured instance of one data source type.
using DataSourceFactory = std::function<std::unique_ptr<DataSource>()>;

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_FRAMEWORK_DATA_SOURCE_H_

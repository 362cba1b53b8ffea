/*
 * Checks the provider data that a resource or data source receives in its configure step, and
 * extracts the shared Data from it.
 */
#include "provider_data/data.h"

namespace vantrel::provider {

std::shared_ptr<const Data> DataFromProvider(const tf::ProviderData& provider_data,
                                             Consumer consumer, tf::Diagnostics& diagnostics) {
  if (provider_data.IsEmpty()) return nullptr;
  // Get<Data> yields a pointer only when the stored type is Data. Any other type falls through to
  // the error, which names the stored type.
  if (auto data = provider_data.Get<Data>()) return data;
  diagnostics.AddError(
      consumer == Consumer::kDataSource ? "Unexpected Data Source Configure Type"
                                        : "Unexpected Resource Configure Type",
      std::string("Expected ") + kDataTypeName + ", got: " + provider_data.TypeName());
  return nullptr;
}

}  // namespace vantrel::provider

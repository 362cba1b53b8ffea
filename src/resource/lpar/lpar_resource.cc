/*
 * Gives the resource its type name and schema, and keeps the provider's Data. Configure replaces
 * data_ only when DataFromProvider returns data, so a failed call keeps the earlier value.
 * ConfiguredData hands data_ (nullptr before configuration) to configuredData, which reports the
 * error.
 */
#include "resource/lpar/lpar_resource.h"

#include "resource/common/configured_data.h"
#include "resource/lpar/lpar_schema.h"

namespace vantrel::resource {

std::string lparResource::TypeName(std::string_view provider_type_name) const {
  return std::string(provider_type_name) + "_lpar";
}

tf::Schema lparResource::GetSchema() const { return LPARResourceSchema().schema(); }

void lparResource::Configure(const tf::ProviderData& data, tf::Diagnostics& diagnostics) {
  if (auto received = provider::DataFromProvider(data, provider::Consumer::kResource, diagnostics))
    data_ = std::move(received);
}

const provider::Data* lparResource::ConfiguredData(tf::Diagnostics& diagnostics) const {
  return configuredData(data_.get(), diagnostics);
}

std::unique_ptr<tf::Resource> NewLPARResource() { return std::make_unique<lparResource>(); }

}  // namespace vantrel::resource

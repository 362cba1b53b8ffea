#ifndef VANTREL_RESOURCE_COMMON_CONFIGURED_DATA_H_
#define VANTREL_RESOURCE_COMMON_CONFIGURED_DATA_H_

#include "provider_data/data.h"
#include "tfplugin/framework/diagnostics.h"

namespace vantrel::resource {

// The provider's Data a resource received in its configure step, or nullptr with an error
// diagnostic when the provider was not configured (there is no console connection).
[[nodiscard]] const provider::Data* configuredData(const provider::Data* data,
                                                   tf::Diagnostics& diagnostics);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_COMMON_CONFIGURED_DATA_H_

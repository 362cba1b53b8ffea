/*
 * Turns a missing provider Data into a user-facing error for a resource used before the provider
 * was configured.
 */
#include "resource/common/configured_data.h"

namespace vantrel::resource {

const provider::Data* configuredData(const provider::Data* data, tf::Diagnostics& diagnostics) {
  // The pointer is returned unchanged, so a caller can assign the result and test it in one step.
  if (data != nullptr) return data;
  diagnostics.AddError(
      "Provider Not Configured",
      "The resource was used before the vantrel provider was configured, so there is no "
      "connection to the HMC. Configure the provider (host, username, and password or "
      "private_key) first.");
  return nullptr;
}

}  // namespace vantrel::resource

// Default behaviour of the optional methods of Provider, Resource and DataSource, and the
// framework's import helper.

#include "tfplugin/framework/data_source.h"
#include "tfplugin/framework/provider.h"
#include "tfplugin/framework/resource.h"
#include "tfplugin/values/value_walk.h"

namespace vantrel::tf {

// Empty bodies let a type that needs no provider data or extra checks skip overriding these; the
// validation defaults add no diagnostics.
void Resource::Configure(const ProviderData&, Diagnostics&) {}

void Resource::ValidateConfig(const Value&, Diagnostics&) const {}

void DataSource::Configure(const ProviderData&, Diagnostics&) {}

void DataSource::ValidateConfig(const Value&, Diagnostics&) const {}

void Provider::ValidateConfig(const Value&, Diagnostics&) const {}

// Stores the import request's ID as a string in response.state at `path`. The root path is
// refused, since the whole state object cannot take a string.
void ImportStatePassthroughId(const AttributePath& path, const ImportStateRequest& request,
                              ImportStateResponse& response) {
  if (path.IsRoot()) {
    response.diagnostics.AddError(
        "Resource Import Passthrough Missing Attribute Path",
        "This is always an error in the provider. Please report the following to the provider "
        "developer:\n\nResource ImportState path must be set to a valid attribute path that "
        "can accept a string value.");
    return;
  }
  // WithValueAt fails when `path` does not reach an attribute that can hold this string, and its
  // error message is appended to the detail.
  auto state = WithValueAt(response.state, path, Value::String(request.id));
  if (!state) {
    response.diagnostics.AddAttributeError(
        path, "Resource Import Passthrough Error",
        "The imported identifier could not be stored at this attribute. This is always an "
        "error in the provider. Please report the following to the provider developer:\n\n" +
            state.error().message());
    return;
  }
  // The state is replaced only on success, so a failure leaves the previous response state
  // untouched.
  response.state = std::move(*state);
}

}  // namespace vantrel::tf

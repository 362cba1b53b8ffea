// The provider core's UpgradeResourceState handler, which Terraform calls for every stored
// object on every run, also when the schema version did not change.

#include <algorithm>
#include <string>
#include <utility>

#include "tfplugin/values/json_codec.h"
#include "tfplugin/framework/provider_core.h"
#include "tfplugin/framework/request_values.h"

namespace vantrel::tf {
namespace {

// The raw state as JSON text, or an error worded as terraform-plugin-go's RawState decoding.
Result<std::string> RawJson(const RawState& raw) {
  // JSON wins when both forms are present. Flatmap alone is refused because only JSON can be
  // decoded. A state with neither form gets its own error.
  if (!raw.json.empty()) return raw.json;
  if (!raw.flatmap.empty()) {
    return std::unexpected(Error::New(
        "flatmap states cannot be unmarshaled, only states written by Terraform 0.12 and higher "
        "can be unmarshaled"));
  }
  return std::unexpected(Error::New("RawState had no JSON or flatmap data set"));
}

// Every read failure shares one summary. `reason` is the lead-in and ends with the blank line that
// comes before the underlying error's message.
void AddUnreadable(Diagnostics& diagnostics, const std::string& reason, const Error& error) {
  diagnostics.AddError("Unable to Read Previously Saved State for UpgradeResourceState",
                       reason + error.message());
}

}  // namespace

UpgradeResourceStateResponse ProviderCore::UpgradeResourceState(
    const UpgradeResourceStateRequest& request) const {
  UpgradeResourceStateResponse response;
  Diagnostics& diagnostics = response.diagnostics;
  const ResourceType* type = FindResource(request.type_name, diagnostics);
  // An unknown type name ends the call with whatever diagnostics FindResource added and no
  // upgraded state.
  if (type == nullptr) return response;
  // Both decoding paths use this, so stored attributes that the target schema lacks do not fail
  // the decode.
  const JsonDecodeOptions ignore_removed{.ignore_undefined_attributes = true};

  if (request.version == type->schema.version) {
    // Same version: decode with the current schema; attributes no longer in it are skipped
    // and attributes added since become null.
    const auto json = RawJson(request.raw_state);
    auto state = json ? DecodeJson(*json, type->type, ignore_removed)
                      : Result<Value>(std::unexpected(json.error()));
    if (!state) {
      AddUnreadable(diagnostics,
                    "There was an error reading the saved resource state using the current "
                    "resource schema.\n\nIf this resource state was last refreshed with Terraform "
                    "CLI 0.11 and earlier, it must be refreshed or applied with an older provider "
                    "version first. If you manually modified the resource state, you will need to "
                    "manually modify it to match the current resource schema. Otherwise, please "
                    "report this to the provider developer:\n\n",
                    state.error());
      return response;
    }
    response.upgraded_state = EncodeDynamicValue(*state);
    return response;
  }

  // Any version other than the schema's goes through the resource's upgraders, a higher one
  // included.
  const auto resource = NewResource(*type, diagnostics);
  if (resource == nullptr) return response;
  // The upgrade ability is an optional interface, found by casting the fresh instance.
  const auto* upgrading = dynamic_cast<const ResourceWithUpgradeState*>(resource.get());
  const std::string version = std::to_string(request.version);
  if (upgrading == nullptr) {
    diagnostics.AddError("Unable to Upgrade Resource State",
                         "This resource was implemented without an UpgradeState() method, however "
                         "Terraform was expecting an implementation for version " +
                             version +
                             " upgrade.\n\nThis is always an issue with the Terraform Provider and "
                             "should be reported to the provider developer.");
    return response;
  }
  const auto upgraders = upgrading->StateUpgraders();
  // The map is keyed by the stored version. Each upgrader goes straight to the current schema, so
  // versions are never chained. An entry whose upgrade function is empty counts as missing.
  const auto found = upgraders.find(request.version);
  if (found == upgraders.end() || !found->second.upgrade) {
    diagnostics.AddError("Unable to Upgrade Resource State",
                         "This resource was implemented with an UpgradeState() method, however "
                         "Terraform was expecting an implementation for version " +
                             version +
                             " upgrade.\n\nThis is always an issue with the Terraform Provider and "
                             "should be reported to the provider developer.");
    return response;
  }
  const StateUpgrader& upgrader = found->second;

  const auto json = RawJson(request.raw_state);
  // raw_json is empty when the raw state could not be read. With a prior schema that failure
  // surfaces in the decode below; without one it is reported at once.
  UpgradeStateRequest upgrade_request{request.version, json.value_or(""), std::nullopt};
  if (upgrader.prior_schema) {
    auto prior = json ? DecodeJson(*json, upgrader.prior_schema->ImpliedType(), ignore_removed)
                      : Result<Value>(std::unexpected(json.error()));
    if (!prior) {
      AddUnreadable(diagnostics,
                    "There was an error reading the saved resource state using the prior resource "
                    "schema defined for version " +
                        version + " upgrade.\n\nPlease report this to the provider developer:\n\n",
                    prior.error());
      return response;
    }
    upgrade_request.prior_state = std::move(*prior);
  } else if (!json) {
    AddUnreadable(diagnostics, "Please report this to the provider developer:\n\n", json.error());
    return response;
  }

  // The response starts as a null of the current object type. An upgrader that sets nothing passes
  // the type check and then fails the null check.
  UpgradeStateResponse upgraded{Value::Null(type->type), {}};
  upgrader.upgrade(upgrade_request, upgraded);
  // The upgrader's diagnostics are kept on success too, warnings included. Any error ends the call
  // with no upgraded state.
  diagnostics.Append(upgraded.diagnostics);
  if (upgraded.diagnostics.HasError()) return response;
  // Type is checked before nullness, so a null of the wrong type is reported as a type mismatch.
  if (!(upgraded.state.type() == type->type)) {
    diagnostics.AddError("Unable to Upgrade Resource State",
                         "After attempting a resource state upgrade to version " + version +
                             ", the provider returned state data that was not compatible with the "
                             "current schema.\n\nThis is always an issue with the Terraform "
                             "Provider and should be reported to the provider developer:\n\n"
                             "the state has type " +
                             upgraded.state.type().ToJson() + ", not " + type->type.ToJson());
    return response;
  }
  // A null result is refused so that the stored object is not lost.
  if (upgraded.state.IsNull()) {
    diagnostics.AddError("Missing Upgraded Resource State",
                         "After attempting a resource state upgrade to version " + version +
                             ", the provider did not return any state data. Preventing the "
                             "unexpected loss of resource state data. This is always an issue with "
                             "the Terraform Provider and should be reported to the provider "
                             "developer.");
    return response;
  }
  response.upgraded_state = EncodeDynamicValue(upgraded.state);
  return response;
}

}  // namespace vantrel::tf

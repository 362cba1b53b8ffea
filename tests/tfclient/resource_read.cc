// Terraform's reads of managed resource instances: the upgrade of stored state, the refresh
// that starts every plan, and import with the read that follows it.

#include "tfclient/driver_internal.h"
#include "tfclient/terraform_driver.h"
#include "tfplugin/values/json_codec.h"
#include "tfplugin/values/msgpack_codec.h"

namespace vantrel::tfclient {

using detail::DecodeAnswer;
using detail::Merge;
using detail::RpcFailed;
using detail::TakeDiagnostics;
using detail::UndecodableAnswer;

namespace {

// The attributes JSON Terraform sends: as stored, except that at the current version it
// first drops attributes the schema no longer has.
Result<std::string> StoredJson(const InstanceState& state, const ClientSchema& schema) {
  // Decoded state is simply re-encoded as JSON. Raw JSON stored at another schema version goes out
  // untouched, because only the provider's upgrader handles that shape. At the current version it
  // is decoded with undefined attributes ignored and then re-encoded, which is what drops them. A
  // decode failure becomes Upgrade's "Invalid resource state" refusal.
  if (!state.raw_json) return tf::EncodeJson(state.value);
  if (state.schema_version != schema.version) return *state.raw_json;
  auto known = tf::DecodeJson(*state.raw_json, schema.ImpliedType(),
                              {.ignore_undefined_attributes = true});
  if (!known) return std::unexpected(known.error());
  return tf::EncodeJson(*known);
}

}  // namespace

// Puts the upgraded value in result.value and leaves state untouched; Refresh hands that value to
// Read, which stores it. An unknown type leaves its refusal in result, and an absent object
// returns with nothing to upgrade. The stored schema version is sent so the provider knows which
// shape the raw state has.
StepResult TerraformDriver::Upgrade(const InstanceState& state) {
  StepResult result;
  const ClientSchema* schema = ResourceSchema(state.type_name, result);
  if (schema == nullptr || !state.Exists()) return result;
  // Example: state written at schema version 3, while the provider's schema is version 2, is
  // refused here before any RPC.
  if (state.schema_version > schema->version) {
    result.refused.push_back(
        {"Resource instance managed by newer provider version",
         "The current state of " + state.Address() +
             " was created by a newer provider version than is currently selected. Upgrade the " +
             provider_source_ + " provider to work with this state."});
    return result;
  }
  const auto json = StoredJson(state, *schema);
  if (!json) {
    result.refused.push_back({"Invalid resource state", json.error().message()});
    return result;
  }
  grpc::ClientContext context;
  tfplugin6::UpgradeResourceState::Request request;
  request.set_type_name(state.type_name);
  request.set_version(state.schema_version);
  request.mutable_raw_state()->set_json(*json);
  tfplugin6::UpgradeResourceState::Response response;
  const grpc::Status status = Stub().UpgradeResourceState(&context, request, &response);
  if (!status.ok()) {
    result.refused = RpcFailed("UpgradeResourceState", status);
    return result;
  }
  if (TakeDiagnostics(result, response.diagnostics())) return result;
  auto upgraded = DecodeAnswer(response.upgraded_state(), schema->ImpliedType());
  if (!upgraded) {
    result.refused = UndecodableAnswer("UpgradeResourceState", upgraded.error());
    return result;
  }
  result.refused = CheckUpgradeResult(SubjectFor(state), *schema, *upgraded);
  result.value = std::move(*upgraded);
  return result;
}

StepResult TerraformDriver::Refresh(InstanceState& state) {
  // Upgrade comes before the read because ReadResource is sent a value decoded against the current
  // schema's type. The schema is looked up again and dereferenced. For an unknown type, Upgrade
  // has already put its refusal in result.
  StepResult result = Upgrade(state);
  if (!result.Ok() || !state.Exists()) return result;
  const StepResult read = Read(*ResourceSchema(state.type_name, result), state, result.value,
                               /*after_import=*/false);
  Merge(result, read);
  // Everything but the value stays as Upgrade and Merge left it. The value becomes the read's,
  // which Read also stored into state on success.
  result.value = read.value;
  return result;
}

// ImportResourceState returns stubs. CheckImportResult demands exactly one, with a type name and a
// non-null state. Read, with after_import set, then checks the stub and fills result.state. Since
// an empty list is refused, the first stub exists once that check passes.
ImportResult TerraformDriver::Import(const std::string& type_name, const std::string& id) {
  ImportResult result;
  result.state.type_name = type_name;
  const ClientSchema* schema = ResourceSchema(type_name, result);
  if (schema == nullptr) return result;
  grpc::ClientContext context;
  tfplugin6::ImportResourceState::Request request;
  request.set_type_name(type_name);
  request.set_id(id);
  detail::SetClientCapabilities(*request.mutable_client_capabilities());
  tfplugin6::ImportResourceState::Response response;
  const grpc::Status status = Stub().ImportResourceState(&context, request, &response);
  if (!status.ok()) {
    result.refused = RpcFailed("ImportResourceState", status);
    return result;
  }
  if (TakeDiagnostics(result, response.diagnostics())) return result;
  std::vector<ImportedResource> imported;
  for (const auto& resource : response.imported_resources()) {
    const auto own = resource_schemas_.find(resource.type_name());
    // A stub of a type this provider's schemas do not list is decoded with the requested type's
    // schema instead.
    const ClientSchema& decode_with = own == resource_schemas_.end() ? *schema : own->second;
    auto state = DecodeAnswer(resource.state(), decode_with.ImpliedType());
    if (!state) {
      result.refused = UndecodableAnswer("ImportResourceState", state.error());
      return result;
    }
    imported.push_back({resource.type_name(), std::move(*state)});
  }
  result.refused = CheckImportResult(SubjectFor(result.state), id, imported);
  if (!result.refused.empty()) return result;
  // The stub is read as it is: Terraform does not upgrade imported state.
  result.state.private_data = response.imported_resources(0).private_();
  const StepResult read = Read(*schema, result.state, imported.front().state,
                               /*after_import=*/true);
  Merge(result, read);
  // Read writes result.state only when its checks pass, so a refused read leaves this value as the
  // fresh state had it.
  result.value = result.state.value;
  return result;
}

// Sends current and the stored private data to ReadResource. Only when the answer passes the
// checks does it write back the new value, the private data, the current schema version and no raw
// JSON, so a later Plan no longer refuses the instance as not upgraded. after_import selects the
// import check, which also refuses a null object.
StepResult TerraformDriver::Read(const ClientSchema& schema, InstanceState& state,
                                 const tf::Value& current, bool after_import) {
  StepResult result;
  grpc::ClientContext context;
  tfplugin6::ReadResource::Request request;
  request.set_type_name(state.type_name);
  request.mutable_current_state()->set_msgpack(tf::EncodeMsgpack(current));
  request.set_private_(state.private_data);
  detail::SetClientCapabilities(*request.mutable_client_capabilities());
  tfplugin6::ReadResource::Response response;
  const grpc::Status status = Stub().ReadResource(&context, request, &response);
  if (!status.ok()) {
    result.refused = RpcFailed("ReadResource", status);
    return result;
  }
  // Terraform keeps the stored object when the read fails.
  if (TakeDiagnostics(result, response.diagnostics())) return result;
  auto new_state = DecodeAnswer(response.new_state(), schema.ImpliedType());
  if (!new_state) {
    result.refused = UndecodableAnswer("ReadResource", new_state.error());
    return result;
  }
  const Subject subject = SubjectFor(state);
  result.refused = after_import ? CheckImportedRead(subject, schema, *new_state)
                                : CheckReadResult(subject, schema, *new_state);
  if (!result.refused.empty()) return result;
  state.value = *new_state;
  // A null read means the object is gone, so no private data is kept for it.
  state.private_data = new_state->IsNull() ? std::string() : response.private_();
  state.schema_version = schema.version;
  state.raw_json.reset();
  result.value = std::move(*new_state);
  return result;
}

}  // namespace vantrel::tfclient

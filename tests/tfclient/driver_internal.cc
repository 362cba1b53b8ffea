/*
 * Helpers the driver's steps apply to each provider reply. They convert protocol paths, merge and
 * scan diagnostics, and decode DynamicValue answers. They also phrase gRPC failures and decode
 * failures as Terraform's "Plugin error" diagnostics, and fill in the client capabilities sent
 * with requests.
 */
#include "tfclient/driver_internal.h"

#include "tfplugin/values/msgpack_codec.h"

namespace vantrel::tfclient::detail {

tf::AttributePath PathFromProto(const tfplugin6::AttributePath& path) {
  tf::AttributePath converted;
  for (const auto& step : path.steps()) {
    // Each step's oneof selector is tested case by case, so a step with no selector set adds
    // nothing.
    if (step.has_attribute_name()) converted = converted.Attribute(step.attribute_name());
    if (step.has_element_key_string()) converted = converted.Key(step.element_key_string());
    if (step.has_element_key_int()) converted = converted.Index(step.element_key_int());
  }
  return converted;
}

void Merge(StepResult& into, const StepResult& from) {
  // The new items are appended after the existing ones, keeping the order in which the steps ran.
  into.diagnostics.insert(into.diagnostics.end(), from.diagnostics.begin(), from.diagnostics.end());
  into.refused.insert(into.refused.end(), from.refused.begin(), from.refused.end());
}

bool HasError(const std::vector<ReceivedDiagnostic>& diagnostics) {
  for (const auto& diagnostic : diagnostics) {
    // Warnings are received with `error` false, so only diagnostics of any other severity count
    // here.
    if (diagnostic.error) return true;
  }
  return false;
}

TerraformErrors RpcFailed(const char* rpc, const grpc::Status& status) {
  return {{"Plugin error",
           std::string("The plugin returned an unexpected error from plugin6.(*GRPCProvider).") +
               rpc + ": rpc error: code = " + std::to_string(status.error_code()) +
               " desc = " + status.error_message()}};
}

Result<tf::Value> DecodeAnswer(const tfplugin6::DynamicValue& value, const tf::Type& type) {
  // Terraform decodes msgpack when present and falls back to JSON; we only speak msgpack, so
  // a JSON-only answer is refused rather than silently read as null.
  if (!value.json().empty() && value.msgpack().empty()) {
    return std::unexpected(Error::New("the provider answered in JSON, which this client refuses"));
  }
  // With neither msgpack nor JSON present, the answer is the null value of `type`.
  if (value.msgpack().empty()) return tf::Value::Null(type);
  return tf::DecodeMsgpack(value.msgpack(), type);
}

TerraformErrors UndecodableAnswer(const char* rpc, const Error& error) {
  return {{"Plugin error", std::string("plugin6.(*GRPCProvider).") + rpc +
                               " answered with a value Terraform cannot decode: " +
                               error.message()}};
}

void SetClientCapabilities(tfplugin6::ClientCapabilities& capabilities) {
  // Deferral is switched off explicitly rather than left at the message default.
  capabilities.set_deferral_allowed(false);
  capabilities.set_write_only_attributes_allowed(true);
}

}  // namespace vantrel::tfclient::detail

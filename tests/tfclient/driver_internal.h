#ifndef VANTREL_TESTS_TFCLIENT_DRIVER_INTERNAL_H_
#define VANTREL_TESTS_TFCLIENT_DRIVER_INTERNAL_H_

// Pieces shared by the driver's step files: turning protocol messages into what Terraform
// holds (diagnostics, values, paths) and gRPC failures into Terraform's error.

#include <grpcpp/grpcpp.h>

#include <string>
#include <vector>

#include "proto/tfplugin6.pb.h"
#include "tfclient/terraform_checks.h"
#include "tfclient/terraform_driver.h"
#include "tfplugin/values/attribute_path.h"
#include "tfplugin/values/value.h"

namespace vantrel::tfclient::detail {

// A protocol path as Terraform's AttributePathToPath reads it.
[[nodiscard]] tf::AttributePath PathFromProto(const tfplugin6::AttributePath& path);

// Diagnostics as Terraform received them.
template <typename RepeatedDiagnostics>
[[nodiscard]] std::vector<ReceivedDiagnostic> Received(const RepeatedDiagnostics& diagnostics) {
  std::vector<ReceivedDiagnostic> received;
  for (const auto& diagnostic : diagnostics) {
    ReceivedDiagnostic copy;
    copy.error = diagnostic.severity() != tfplugin6::Diagnostic::WARNING;
    copy.summary = diagnostic.summary();
    copy.detail = diagnostic.detail();
    for (const auto& step : diagnostic.attribute().steps()) {
      if (step.has_attribute_name()) copy.path.push_back(step.attribute_name());
      if (step.has_element_key_string()) copy.path.push_back(step.element_key_string());
      if (step.has_element_key_int()) copy.path.push_back(std::to_string(step.element_key_int()));
    }
    received.push_back(std::move(copy));
  }
  return received;
}

// Appends `more` to the step's diagnostics; true when any of them is an error, which is
// where Terraform stops the step.
template <typename RepeatedDiagnostics>
bool TakeDiagnostics(StepResult& result, const RepeatedDiagnostics& more) {
  auto received = Received(more);
  bool error = false;
  for (auto& diagnostic : received) {
    error = error || diagnostic.error;
    result.diagnostics.push_back(std::move(diagnostic));
  }
  return error;
}

// Adds `from`'s diagnostics and refusals to `into`, as one Terraform run collects them.
void Merge(StepResult& into, const StepResult& from);

// True when any diagnostic is an error.
[[nodiscard]] bool HasError(const std::vector<ReceivedDiagnostic>& diagnostics);

// A gRPC failure as Terraform shows it.
[[nodiscard]] TerraformErrors RpcFailed(const char* rpc, const grpc::Status& status);

// A DynamicValue decoded against `type` as Terraform's plugin client does: an empty field is
// null. A value Terraform cannot decode is its error, naming the call.
[[nodiscard]] Result<tf::Value> DecodeAnswer(const tfplugin6::DynamicValue& value,
                                             const tf::Type& type);
// The refusal for a value DecodeAnswer could not decode.
[[nodiscard]] TerraformErrors UndecodableAnswer(const char* rpc, const Error& error);

// The client capabilities Terraform 1.11 sends: no deferrals, write-only attributes allowed.
void SetClientCapabilities(tfplugin6::ClientCapabilities& capabilities);

}  // namespace vantrel::tfclient::detail

#endif  // VANTREL_TESTS_TFCLIENT_DRIVER_INTERNAL_H_

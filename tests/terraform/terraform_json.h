#ifndef VANTREL_TESTS_TERRAFORM_TERRAFORM_JSON_H_
#define VANTREL_TESTS_TERRAFORM_TERRAFORM_JSON_H_

// Readers of Terraform's machine-readable output: the state and plan representations of
// `terraform show -json`, and the diagnostics in the streamed UI of `-json` commands.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vantrel::tftest {

// One diagnostic as `-json` streams it.
struct Diagnostic {
  std::string severity;  // "error" or "warning"
  std::string summary;
  std::string detail;
};

// The diagnostics among the lines of a `-json` command's output; lines that are not JSON
// objects are passed over.
[[nodiscard]] std::vector<Diagnostic> StreamedDiagnostics(const std::string& output);

// Whether any error diagnostic has `summary` and a detail containing every one of `parts`.
[[nodiscard]] bool HasError(const std::vector<Diagnostic>& diagnostics,
                            const std::string& summary,
                            const std::vector<std::string>& parts = {});

// The resources of the root module in `terraform show -json` of a state (empty when the
// state has none), keyed by nothing: in Terraform's order.
[[nodiscard]] std::vector<nlohmann::json> StateResources(const nlohmann::json& state);

// The resource at `address` ("vantrel_lpar.web", "vantrel_lpar.many[3]") among `resources`
// of a state, or a null JSON value.
[[nodiscard]] nlohmann::json StateResource(const std::vector<nlohmann::json>& resources,
                                           const std::string& address);

// The `resource_changes` entry of a plan representation for `address`, or a null value.
[[nodiscard]] nlohmann::json PlannedChange(const nlohmann::json& plan, const std::string& address);

// The `resource_drift` entry of a plan representation for `address`, or a null value.
[[nodiscard]] nlohmann::json PlannedDrift(const nlohmann::json& plan, const std::string& address);

// The attributes whose planned value differs from the prior one in a `resource_changes`
// entry ("mem: null -> 4096", "lpar_id: 7 -> (known after apply)"), one a line, so that a
// plan that should change nothing says what it would change.
[[nodiscard]] std::string DescribeChange(const nlohmann::json& resource_change);

}  // namespace vantrel::tftest

#endif  // VANTREL_TESTS_TERRAFORM_TERRAFORM_JSON_H_

// Terraform's plan of a managed resource instance: validation, the proposed new state, the
// provider's plan and Terraform's checks of it, the second plan of a replacement.

#include "tfclient/driver_internal.h"
#include "tfclient/terraform_driver.h"
#include "tfplugin/values/msgpack_codec.h"

namespace vantrel::tfclient {

using detail::DecodeAnswer;
using detail::Merge;
using detail::RpcFailed;
using detail::TakeDiagnostics;
using detail::UndecodableAnswer;

// Returns the schema registered for type_name. On a miss it appends Terraform's "Invalid resource
// type" refusal to result and returns null, so a caller only checks for null and then returns
// result as it is.
const ClientSchema* TerraformDriver::ResourceSchema(const std::string& type_name,
                                                    StepResult& result) const {
  const auto found = resource_schemas_.find(type_name);
  if (found != resource_schemas_.end()) return &found->second;
  result.refused.push_back({"Invalid resource type", "The provider " + provider_source_ +
                                                         " does not support resource type \"" +
                                                         type_name + "\"."});
  return nullptr;
}

Subject TerraformDriver::SubjectFor(const InstanceState& state) const {
  return Subject{state.Address(), provider_source_};
}

// Validates a non-null configuration with the provider before any plan, then plans through
// PlanChange. A null configuration means destroy and skips ValidateResourceConfig. Validation
// stops the plan on a transport failure, or when TakeDiagnostics returns true for its diagnostics.
PlanResult TerraformDriver::Plan(const InstanceState& state, const tf::Value& config) {
  PlanResult result;
  const ClientSchema* schema = ResourceSchema(state.type_name, result);
  if (schema == nullptr) return result;
  if (state.raw_json) {
    // Terraform upgrades every stored object before planning; a test must refresh first.
    result.refused.push_back({"Resource instance not upgraded",
                              state.Address() + " still holds raw state; Refresh it first."});
    return result;
  }
  if (!config.IsNull()) {
    grpc::ClientContext context;
    tfplugin6::ValidateResourceConfig::Request request;
    request.set_type_name(state.type_name);
    request.mutable_config()->set_msgpack(tf::EncodeMsgpack(config));
    detail::SetClientCapabilities(*request.mutable_client_capabilities());
    tfplugin6::ValidateResourceConfig::Response response;
    const grpc::Status status = Stub().ValidateResourceConfig(&context, request, &response);
    if (!status.ok()) {
      result.refused = RpcFailed("ValidateResourceConfig", status);
      return result;
    }
    if (TakeDiagnostics(result, response.diagnostics())) return result;
  }
  PlanResult planned = PlanChange(*schema, state, config);
  Merge(result, planned);
  // After Merge, result's diagnostics and refusals replace planned's own lists. The returned
  // object keeps PlanChange's value, action and private data.
  planned.diagnostics = std::move(result.diagnostics);
  planned.refused = std::move(result.refused);
  return planned;
}

PlanResult TerraformDriver::PlanChange(const ClientSchema& schema, const InstanceState& state,
                                       const tf::Value& config) {
  // Missing prior or config values become nulls of the schema's implied type. The msgpack sent and
  // the checks' comparisons then carry the resource's object type.
  const tf::Type type = schema.ImpliedType();
  const tf::Value prior = state.value.IsNull() ? tf::Value::Null(type) : state.value;
  const tf::Value wanted = config.IsNull() ? tf::Value::Null(type) : config;
  // Examples: no prior and no config gives NoOp. An existing object with a null config gives
  // Delete without any RPC, unless plan_destroy_ is set; then the destroy goes through PlanOnce
  // like any other change.
  if (wanted.IsNull() && (prior.IsNull() || !plan_destroy_)) {
    // Terraform plans these itself: nothing to do, or a destroy the provider does not plan.
    PlanResult result;
    result.prior = prior;
    result.config = wanted;
    result.value = wanted;
    result.action = prior.IsNull() ? Action::kNoOp : Action::kDelete;
    result.planned_private = state.private_data;
    return result;
  }
  // A failed plan or any non-replacement action is final. Only DeleteThenCreate and
  // CreateThenDelete lead to a second call, which gets the first plan's private data as its prior
  // private.
  PlanResult first = PlanOnce(schema, state, prior, wanted, state.private_data);
  if (!first.Ok() || (first.action != Action::kDeleteThenCreate &&
                      first.action != Action::kCreateThenDelete)) {
    return first;
  }
  // The new object is planned as a create; Terraform saves that plan under the replacement.
  const PlanResult second =
      PlanOnce(schema, state, tf::Value::Null(type), wanted, first.planned_private);
  // The result keeps the first plan's prior, action and replace paths. It takes only the create
  // plan's value and private data.
  Merge(first, second);
  first.value = second.value;
  first.planned_private = second.planned_private;
  return first;
}

// Builds the proposed new state, sends prior, proposed, config and prior_private to
// PlanResourceChange, decodes the answer against the implied type, then runs Terraform's checks.
// The action is derived even when the checks refuse, so callers must look at refused, not only at
// action.
PlanResult TerraformDriver::PlanOnce(const ClientSchema& schema, const InstanceState& state,
                                     const tf::Value& prior, const tf::Value& config,
                                     const std::string& prior_private) {
  PlanResult result;
  result.prior = prior;
  result.config = config;
  const Subject subject = SubjectFor(state);
  const tf::Type type = schema.ImpliedType();
  tf::Value proposed = tf::Value::Null(type);
  if (!config.IsNull()) {
    auto merged = ProposedNewState(schema, prior, config);
    if (!merged) {
      result.refused.push_back({"Invalid configuration", merged.error().message()});
      return result;
    }
    proposed = std::move(*merged);
  }

  grpc::ClientContext context;
  tfplugin6::PlanResourceChange::Request request;
  request.set_type_name(state.type_name);
  request.mutable_prior_state()->set_msgpack(tf::EncodeMsgpack(prior));
  request.mutable_proposed_new_state()->set_msgpack(tf::EncodeMsgpack(proposed));
  request.mutable_config()->set_msgpack(tf::EncodeMsgpack(config));
  request.set_prior_private(prior_private);
  detail::SetClientCapabilities(*request.mutable_client_capabilities());
  tfplugin6::PlanResourceChange::Response response;
  const grpc::Status status = Stub().PlanResourceChange(&context, request, &response);
  if (!status.ok()) {
    result.refused = RpcFailed("PlanResourceChange", status);
    return result;
  }
  if (TakeDiagnostics(result, response.diagnostics())) return result;
  auto planned = DecodeAnswer(response.planned_state(), type);
  if (!planned) {
    result.refused = UndecodableAnswer("PlanResourceChange", planned.error());
    return result;
  }
  result.value = *planned;
  result.planned_private = response.planned_private();
  for (const auto& path : response.requires_replace()) {
    result.requires_replace.push_back(detail::PathFromProto(path));
  }

  // refused is still empty here, because every earlier refusal returned, so assigning loses
  // nothing.
  result.refused = CheckPlan(subject, schema, prior, config, *planned);
  if (config.IsNull()) {
    result.action = Action::kDelete;
    return result;
  }
  // A destroy is judged only by CheckPlan's null rule. The requires_replace checks and the action
  // derivation apply to creates and updates.
  const TerraformErrors bad_paths =
      CheckRequiresReplace(subject, prior, *planned, result.requires_replace);
  result.refused.insert(result.refused.end(), bad_paths.begin(), bad_paths.end());
  // Only requires_replace paths whose value changed force a replacement. With
  // create_before_destroy false, a replacement comes out as DeleteThenCreate, which makes
  // PlanChange plan the create a second time.
  result.replace_paths = ReplacePathsThatChanged(prior, *planned, result.requires_replace);
  result.action = PlannedAction(prior, *planned, result.replace_paths,
                                /*create_before_destroy=*/false);
  return result;
}

}  // namespace vantrel::tfclient

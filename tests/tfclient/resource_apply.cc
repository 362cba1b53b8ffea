// Terraform's apply of a planned change: the final plan and its checks, the delete half of a
// replacement, ApplyResourceChange and what Terraform stores afterwards.

#include "tfclient/driver_internal.h"
#include "tfclient/terraform_driver.h"
#include "tfplugin/values/msgpack_codec.h"

namespace vantrel::tfclient {

using detail::DecodeAnswer;
using detail::Merge;
using detail::RpcFailed;
using detail::TakeDiagnostics;
using detail::UndecodableAnswer;

StepResult TerraformDriver::Apply(InstanceState& state, const PlanResult& plan) {
  StepResult result;
  // A null schema ends the apply with whatever ResourceSchema recorded in result.
  const ClientSchema* schema = ResourceSchema(state.type_name, result);
  if (schema == nullptr) return result;
  if (!plan.Ok()) {
    // Terraform never applies a plan that failed.
    result.refused.push_back({"Invalid plan", "the plan being applied has errors:\n" + plan.Describe()});
    return result;
  }
  const tf::Type type = schema->ImpliedType();
  // kNoOp returns the stored value without calling the provider; kDeleteThenCreate runs its delete
  // here and then falls through to the create path below.
  switch (plan.action) {
    case Action::kNoOp:
      result.value = state.value;
      return result;
    case Action::kDelete:
      return ApplyChange(*schema, state, Action::kDelete, tf::Value::Null(type),
                         tf::Value::Null(type), plan.planned_private);
    case Action::kDeleteThenCreate:
      // The delete half sends the stored private data; on success ApplyChange stores the
      // provider's new state, so the final plan below starts from that state.
      Merge(result, ApplyChange(*schema, state, Action::kDelete, tf::Value::Null(type),
                                tf::Value::Null(type), state.private_data));
      if (!result.Ok()) return result;
      break;
    case Action::kCreateThenDelete:
      result.refused.push_back({"Unsupported action", "create_before_destroy is not driven"});
      return result;
    case Action::kCreate:
    case Action::kRead:
    case Action::kUpdate:
      break;
  }

  // The change is planned again from the same configuration and must agree with the plan being
  // applied; both check lists are gathered so every error is reported before refusing.
  const PlanResult final_plan = PlanChange(*schema, state, plan.config);
  Merge(result, final_plan);
  if (!result.Ok()) return result;
  const Subject subject = SubjectFor(state);
  for (const auto& errors : {CheckFinalPlan(subject, *schema, plan.value, final_plan.value),
                             CheckFinalPlanAction(subject, plan.action, final_plan.action)}) {
    result.refused.insert(result.refused.end(), errors.begin(), errors.end());
  }
  if (!result.refused.empty()) return result;
  if (final_plan.action == Action::kNoOp) {
    result.value = state.value;
    return result;
  }
  // The action follows the final plan's prior rather than plan.action, so after the delete half of
  // a replacement the prior is null and the provider is asked to create.
  const Action action = final_plan.prior.IsNull() ? Action::kCreate : Action::kUpdate;
  const StepResult applied = ApplyChange(*schema, state, action, final_plan.value, plan.config,
                                         final_plan.planned_private);
  Merge(result, applied);
  result.value = applied.value;
  return result;
}

StepResult TerraformDriver::Destroy(InstanceState& state) {
  // The result starts as the plan's, carrying its diagnostics; a failed plan is never applied.
  const PlanResult plan = Plan(state, tf::Value::Null(tf::Type::Dynamic()));
  StepResult result = plan;
  if (!result.Ok()) return result;
  // Applying a delete plans nothing again, so the plan's warnings are reported once.
  const StepResult applied = Apply(state, plan);
  Merge(result, applied);
  result.value = applied.value;
  return result;
}

StepResult TerraformDriver::ApplyChange(const ClientSchema& schema, InstanceState& state,
                                        Action action, const tf::Value& planned,
                                        const tf::Value& config,
                                        const std::string& planned_private) {
  StepResult result;
  const tf::Type type = schema.ImpliedType();
  // A null stored value is rebuilt as a null of the schema's object type before it is encoded.
  const tf::Value prior = state.value.IsNull() ? tf::Value::Null(type) : state.value;
  grpc::ClientContext context;
  tfplugin6::ApplyResourceChange::Request request;
  request.set_type_name(state.type_name);
  request.mutable_prior_state()->set_msgpack(tf::EncodeMsgpack(prior));
  request.mutable_planned_state()->set_msgpack(tf::EncodeMsgpack(planned));
  request.mutable_config()->set_msgpack(tf::EncodeMsgpack(config));
  request.set_planned_private(planned_private);
  tfplugin6::ApplyResourceChange::Response response;
  // A failed call or an undecodable answer returns before state is touched.
  const grpc::Status status = Stub().ApplyResourceChange(&context, request, &response);
  if (!status.ok()) {
    result.refused = RpcFailed("ApplyResourceChange", status);
    return result;
  }
  const bool failed = TakeDiagnostics(result, response.diagnostics());
  auto new_state = DecodeAnswer(response.new_state(), type);
  if (!new_state) {
    result.refused = UndecodableAnswer("ApplyResourceChange", new_state.error());
    return result;
  }
  // The apply result is checked against the plan even when the provider reported an error.
  result.refused = CheckApplyResult(SubjectFor(state), schema, action, planned, *new_state, failed);
  // After an error Terraform keeps the prior object unless the provider returned another.
  if (!failed || !new_state->IsNull()) {
    state.value = *new_state;
    state.private_data = new_state->IsNull() ? std::string() : response.private_();
    state.schema_version = schema.version;
    state.raw_json.reset();
  }
  // After a failure that returned a null object this is still the prior value.
  result.value = state.value;
  return result;
}

}  // namespace vantrel::tfclient

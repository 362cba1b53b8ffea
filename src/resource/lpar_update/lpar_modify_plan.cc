// The last word of `vantrel_lpar` on a plan. On create it checks the ranges that the derived
// values decide. On update it plans what the configuration leaves out at the state's values
// and pairs adapters by identity (lpar_plan_review.h), then fails the plan where Update would
// fail or would take what the configuration did not allow, so that `terraform plan` shows it
// and no apply starts a change it cannot finish. The identifier holds the partition's name,
// and the schema keeps the prior identifier while it is unknown; a plan that renames the
// partition must promise the identifier the update will return, or Terraform would reject
// the applied state as inconsistent with the plan.

#include <fmt/format.h>

#include <string>

#include "resource/lpar/lpar_resource.h"
#include "resource/lpar/lpar_schema.h"
#include "resource/lpar_update/lpar_plan_review.h"

namespace vantrel::resource {

void lparResource::ModifyPlan(const tf::ModifyPlanRequest& request,
                              tf::ModifyPlanResponse& response) {
  if (request.plan.IsNull()) return;
  if (request.prior_state.IsNull()) {
    if (const auto model = LPARResourceSchema().Decode(request.plan)) {
      checkPlannedRanges(*model, request.config, response.diagnostics);
    }
    return;
  }
  // Another managed system replaces the partition, and Update is never called.
  const bool replaced =
      request.plan.Attribute("system_name") != request.prior_state.Attribute("system_name");
  if (replaced) return;

  response.plan = keepUnconfiguredValues(request.config, response.plan, request.prior_state);
  reviewUpdatePlan(request.config, response.plan, request.prior_state, response.diagnostics);
  if (response.diagnostics.HasError()) return;
  if (const auto model = LPARResourceSchema().Decode(response.plan)) {
    checkPlannedRanges(*model, request.config, response.diagnostics);
  }

  const tf::Value& name = response.plan.Attribute("name");
  const tf::Value& system = response.plan.Attribute("system_name");
  if (name == request.prior_state.Attribute("name")) return;
  tf::Value::NamedValues attributes = response.plan.Entries();
  if (name.IsKnown() && system.IsKnown()) {
    attributes.insert_or_assign(
        "id", tf::Value::String(fmt::format("{}/{}", system.AsString(), name.AsString())));
  } else {
    attributes.insert_or_assign("id", tf::Value::Unknown(tf::Type::String()));
  }
  response.plan = tf::Value::Object(std::move(attributes));
}

}  // namespace vantrel::resource

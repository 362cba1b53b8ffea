// The last word of `vantrel_lpar` on a plan. An update that Update would refuse fails here
// already, so that `terraform plan` shows it and no apply starts a change it cannot finish.
// The identifier holds the partition's name, and the schema keeps the prior identifier while
// it is unknown; a plan that renames the partition must promise the identifier the update
// will return, or Terraform would reject the applied state as inconsistent with the plan.

#include <fmt/format.h>

#include <string>

#include "resource/lpar/lpar_resource.h"
#include "resource/lpar/lpar_update_plan.h"

namespace vantrel::resource {

void lparResource::ModifyPlan(const tf::ModifyPlanRequest& request,
                              tf::ModifyPlanResponse& response) {
  if (request.plan.IsNull() || request.prior_state.IsNull()) return;
  // Another managed system replaces the partition, and Update is never called.
  const bool replaced =
      request.plan.Attribute("system_name") != request.prior_state.Attribute("system_name");
  if (!replaced) {
    const auto refused =
        refusedChangesKnownAtPlan(request.config, request.plan, request.prior_state);
    if (!refused.empty()) {
      addPlanError(inPlaceUpdateRefusal(refused), response.diagnostics);
      return;
    }
  }
  const tf::Value& name = request.plan.Attribute("name");
  const tf::Value& system = request.plan.Attribute("system_name");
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

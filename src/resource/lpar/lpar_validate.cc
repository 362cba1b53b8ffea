// Validation of a `vantrel_lpar` block: the checks Create makes of its plan, made early so
// that a mistake in the configuration shows in `terraform validate` and `terraform plan`,
// pointed at the attribute, instead of halfway through an apply.

#include "resource/common/plan_error.h"
#include "resource/lpar/lpar_create_config.h"
#include "resource/lpar/lpar_resource.h"
#include "resource/lpar/lpar_schema.h"
#include "tfplugin/framework/planner.h"

namespace vantrel::resource {

void lparResource::ValidateConfig(const tf::Value& config, tf::Diagnostics& diagnostics) const {
  // Create sees the plan, which holds the schema's defaults; the checks must see them too.
  const auto defaulted = tf::ConfigWithDefaults(LPARResourceSchema().schema(), config);
  if (!defaulted) return;
  const auto model = LPARResourceSchema().Decode(*defaulted);
  // A configuration that does not decode is reported by the schema's own checks.
  if (!model) return;
  if (const auto built = buildCreateLPARPlan(*model); !built) {
    addPlanErrorIfDecided(built.error(), config, diagnostics);
  }
}

}  // namespace vantrel::resource

#ifndef VANTREL_TFPLUGIN_FRAMEWORK_PLANNER_H_
#define VANTREL_TFPLUGIN_FRAMEWORK_PLANNER_H_

// The schema-driven part of PlanResourceChange, reproducing terraform-plugin-framework so
// that users see the plans they know:
//   1. planned = proposed new state (a destroy, null, stops here);
//   2. defaults: every attribute with a default whose configuration value is null gets it,
//      inside nested attributes too;
//   3. if planned differs from the prior state: every computed attribute without a default
//      whose configuration value is null becomes unknown, children before parents, so an
//      optional+computed nested attribute left out of the configuration becomes one unknown;
//   4. plan modifiers, attribute by attribute and then into nested objects (list elements
//      matched with configuration and prior state by index, map entries by key).
// The resource's own ModifyPlan and the sorting of replacement paths follow in the provider
// core, as in the framework.

#include <vector>

#include "tfplugin/values/attribute_path.h"
#include "tfplugin/framework/diagnostics.h"
#include "tfplugin/framework/schema.h"
#include "tfplugin/values/value.h"

namespace vantrel::tf {

// What Terraform sends for one plan; all of the schema's type (prior null on create,
// proposed and config null on destroy).
struct PlanInputs {
  Value config;
  Value prior_state;
  Value proposed_new_state;
};

// The plan before the resource's own ModifyPlan.
struct PlanOutputs {
  Value planned_state;
  // In the order the modifiers found them; see NormaliseRequiresReplace.
  std::vector<AttributePath> requires_replace;
  Diagnostics diagnostics;
};

// Steps 1 to 4 above.
[[nodiscard]] PlanOutputs PlanChange(const Schema& schema, const PlanInputs& inputs);

// The configuration with the schema's defaults filled in wherever its value is null, as step
// 2 fills them into a plan: what a resource's checks of its configuration must see, so that
// they judge the values Create will be given.
[[nodiscard]] Result<Value> ConfigWithDefaults(const Schema& schema, const Value& config);

// Sorts paths by their text form and drops duplicates, as the framework does so that the
// answer is the same on every run.
[[nodiscard]] std::vector<AttributePath> NormaliseRequiresReplace(std::vector<AttributePath> paths);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_FRAMEWORK_PLANNER_H_

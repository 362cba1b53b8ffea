// Validation of a `vantrel_lpar` block: the checks Create makes of its plan, made early so
// that a mistake in the configuration shows in `terraform validate` and `terraform plan`,
// pointed at the attribute, instead of halfway through an apply.

#include <variant>

#include "resource/common/plan_error.h"
#include "resource/lpar/lpar_create_config.h"
#include "resource/lpar/lpar_resource.h"
#include "resource/lpar/lpar_schema.h"
#include "tfplugin/framework/planner.h"

namespace vantrel::resource {
namespace {

// Whether `error` points into an adapter list element whose configuration gives its slot.
bool namesAdapterBySlot(const tf::Value& config, const PlanError& error) {
  const auto& steps = error.path.steps();
  if (steps.size() < 2) return false;
  const auto* list = std::get_if<tf::AttributePath::AttributeName>(&steps[0]);
  const auto* index = std::get_if<tf::AttributePath::ElementIndex>(&steps[1]);
  if (list == nullptr || index == nullptr || !config.HasAttribute(list->name)) return false;
  const tf::Value& elements = config.Attribute(list->name);
  if (!elements.IsKnown() || elements.IsNull() || index->index < 0 ||
      static_cast<std::size_t>(index->index) >= elements.Elements().size()) {
    return false;
  }
  const tf::Value& element = elements.Elements()[static_cast<std::size_t>(index->index)];
  return element.HasAttribute("virtual_slot_number") &&
         !element.Attribute("virtual_slot_number").IsNull();
}

}  // namespace

void lparResource::ValidateConfig(const tf::Value& config, tf::Diagnostics& diagnostics) const {
  // Create sees the plan, which holds the schema's defaults; the checks must see them too.
  const auto defaulted = tf::ConfigWithDefaults(LPARResourceSchema().schema(), config);
  if (!defaulted) return;
  const auto model = LPARResourceSchema().Decode(*defaulted);
  // A configuration that does not decode is reported by the schema's own checks.
  if (!model) return;
  if (const auto built = buildCreateLPARPlan(*model); !built) {
    // An adapter named by its slot alone may be one the partition has: what it lacks comes
    // from the state at plan time, and Create checks it again for a new partition.
    if (built.error().summary == kMissingAttribute && namesAdapterBySlot(config, built.error()))
      return;
    addPlanErrorIfDecided(built.error(), config, diagnostics);
  }
}

}  // namespace vantrel::resource

#ifndef VANTREL_RESOURCE_COMMON_PLAN_ERROR_H_
#define VANTREL_RESOURCE_COMMON_PLAN_ERROR_H_

// A rule of a resource's configuration that the user broke, found before any console command.
// The same checks run twice: when Terraform validates the configuration, where values may
// still be unknown, and again in Create, on the final plan. A broken rule therefore names not
// only its message but also where it points and which values decided it, so that validation
// can hold back a verdict that an unknown value could still change.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tfplugin/framework/diagnostics.h"
#include "tfplugin/values/attribute_path.h"
#include "tfplugin/values/value.h"

namespace vantrel::resource {

// The four summaries of configuration errors.
inline constexpr const char* kMissingAttribute = "Missing required attribute";
inline constexpr const char* kConflictingAttributes = "Conflicting attributes";
inline constexpr const char* kInvalidAttributeValue = "Invalid attribute value";
inline constexpr const char* kInvalidAttributeCombination = "Invalid attribute combination";

// One broken rule: an error diagnostic's summary and detail, the attribute it points at, and
// the other values that decided it.
struct PlanError {
  std::string summary;
  std::string detail;
  // The attribute the user has to change; the root when the rule concerns the whole block.
  tf::AttributePath path = {};
  // Values besides the one at `path` that the rule read.
  std::vector<tf::AttributePath> inputs = {};

  friend bool operator==(const PlanError&, const PlanError&) = default;
};

// The path of top-level attribute `name`.
[[nodiscard]] tf::AttributePath attributePath(std::string_view name);

// `error` with the top-level attributes `names` added to its inputs, for a rule that is only
// reached because of their values.
[[nodiscard]] PlanError decidedAlsoBy(PlanError error,
                                      std::initializer_list<std::string_view> names);

// Adds `error` as an error diagnostic, at its path unless that is the root.
void addPlanError(const PlanError& error, tf::Diagnostics& diagnostics);

// Adds `error` as addPlanError does, but only when every value that decided it is known in
// `config`: a rule judged on a value that is still unknown is left to the plan and the apply.
// The diagnostic points at the part of the error's path that `config` writes: an attribute
// left to its default is reported at the list element or block that holds it.
void addPlanErrorIfDecided(const PlanError& error, const tf::Value& config,
                           tf::Diagnostics& diagnostics);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_COMMON_PLAN_ERROR_H_

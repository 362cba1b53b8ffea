#ifndef VANTREL_RESOURCE_LPAR_ACTION_LPAR_ACTION_CHECKS_H_
#define VANTREL_RESOURCE_LPAR_ACTION_LPAR_ACTION_CHECKS_H_

// What the settings of a `vantrel_lpar_action` decide on their own, before the partition is
// looked at: whether the action exists, and whether the network boot settings are complete
// and consistent. Create checks its plan with these, and validation the configuration.

#include <optional>

#include "resource/common/plan_error.h"
#include "resource/lpar_action/lpar_action_model.h"

namespace vantrel::resource {

// The first rule that `model` breaks, pointed at the attribute to change; nullopt when none.
[[nodiscard]] std::optional<PlanError> checkLPARAction(const lparActionResourceModel& model);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_ACTION_LPAR_ACTION_CHECKS_H_

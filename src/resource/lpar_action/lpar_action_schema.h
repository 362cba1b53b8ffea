#ifndef VANTREL_RESOURCE_LPAR_ACTION_LPAR_ACTION_SCHEMA_H_
#define VANTREL_RESOURCE_LPAR_ACTION_LPAR_ACTION_SCHEMA_H_

// The schema of `vantrel_lpar_action` bound to lparActionResourceModel.

#include "resource/lpar_action/lpar_action_model.h"
#include "tfplugin/framework/model_schema.h"

namespace vantrel::resource {

// The resource's schema and model binding; built once, shared by every request.
[[nodiscard]] const tf::ModelSchema<lparActionResourceModel>& LPARActionResourceSchema();

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_ACTION_LPAR_ACTION_SCHEMA_H_

#ifndef VANTREL_RESOURCE_LPAR_LPAR_SCHEMA_H_
#define VANTREL_RESOURCE_LPAR_LPAR_SCHEMA_H_

// The schema of `vantrel_lpar` together with the binding of every attribute to a field of
// lparResourceModel, declared once so that the two cannot drift apart.

#include <map>
#include <string>

#include "resource/lpar/lpar_model.h"
#include "tfplugin/framework/model_schema.h"
#include "tfplugin/values/type.h"

namespace vantrel::resource {

// The resource's schema and model binding; built once, shared by every request.
[[nodiscard]] const tf::ModelSchema<lparResourceModel>& LPARResourceSchema();

// The object type of one `sriov_eth_logical_ports` element, attribute name to type.
[[nodiscard]] std::map<std::string, tf::Type> sriovEthLogicalPortAttrTypes();

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_LPAR_SCHEMA_H_

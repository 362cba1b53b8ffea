#ifndef VANTREL_TFPLUGIN_FRAMEWORK_CONFIG_VALIDATION_H_
#define VANTREL_TFPLUGIN_FRAMEWORK_CONFIG_VALIDATION_H_

// The configuration checks terraform-plugin-framework runs in ValidateResourceConfig,
// ValidateDataResourceConfig and ValidateProviderConfig, because Terraform itself does not
// make them for nested attributes and read-only attributes.

#include "tfplugin/framework/diagnostics.h"
#include "tfplugin/framework/schema.h"
#include "tfplugin/values/value.h"

namespace vantrel::tf {

// Adds, with the framework's wording and at the attribute's path:
//  - "Invalid Configuration for Read-Only Attribute" for each computed, not optional
//    attribute whose configuration value is not null (unknown counts as set);
//  - "Missing Configuration for Required Attribute" for each required attribute whose
//    configuration value is null, inside known nested objects too;
//  - "Attribute Deprecated" warnings for set deprecated attributes.
void ValidateConfigAgainstSchema(const Schema& schema, const Value& config,
                                 Diagnostics& diagnostics);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_FRAMEWORK_CONFIG_VALIDATION_H_

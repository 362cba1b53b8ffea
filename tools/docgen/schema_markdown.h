#ifndef VANTREL_TOOLS_DOCGEN_SCHEMA_MARKDOWN_H_
#define VANTREL_TOOLS_DOCGEN_SCHEMA_MARKDOWN_H_

// The "Schema" section of a documentation page, in the layout the Terraform Registry's
// pages use: the attributes grouped as Required, Optional and Read-Only, each with its type
// and description, and one sub-section per nested attribute.

#include <string>

#include "tfplugin/framework/schema.h"

namespace vantrel::docgen {

// The Markdown of `schema`'s attributes, from the "## Schema" heading on. Attributes are
// listed by name within each group, as the Registry lists them.
[[nodiscard]] std::string SchemaMarkdown(const tf::Schema& schema);

// How a page names a type: "String", "Number", "Boolean", "List of String", ...
[[nodiscard]] std::string TypeLabel(const tf::Type& type);

}  // namespace vantrel::docgen

#endif  // VANTREL_TOOLS_DOCGEN_SCHEMA_MARKDOWN_H_

#ifndef VANTREL_TOOLS_DOCGEN_PAGES_H_
#define VANTREL_TOOLS_DOCGEN_PAGES_H_

// Whole documentation pages in the Terraform Registry's layout: front matter, title,
// description, example usage and the schema.

#include <string>

#include "tfplugin/framework/schema.h"

namespace vantrel::docgen {

// What a page documents; decides its title and front matter.
enum class PageKind { kProvider, kDataSource, kResource };

// The page for `name` (the provider's type name, or a data source's or resource's full type
// name) with `example` (Terraform configuration text) under "Example Usage".
[[nodiscard]] std::string RenderPage(PageKind kind, const std::string& name,
                                     const tf::Schema& schema, const std::string& example,
                                     const std::string& import_example = "",
                                     const std::string& import_block_example = "");

}  // namespace vantrel::docgen

#endif  // VANTREL_TOOLS_DOCGEN_PAGES_H_

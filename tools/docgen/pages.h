#ifndef VANTREL_TOOLS_DOCGEN_PAGES_H_
#define VANTREL_TOOLS_DOCGEN_PAGES_H_

// Whole documentation pages in the Terraform Registry's layout: front matter, title,
// description, example usage, the schema and how to import.

#include <string>

#include "tfplugin/framework/schema.h"

namespace vantrel::docgen {

// What a page documents; decides its title and front matter.
enum class PageKind { kProvider, kDataSource, kResource };

// What a page shows besides its schema; an empty text leaves its part out.
struct PageTexts {
  std::string example;               // "Example Usage": Terraform configuration
  std::string guides;                // the provider page's list of guides (Markdown)
  std::string import_note;           // "Import": Markdown, e.g. why there is no import
  std::string import_example;        // "Import": the terraform import command
  std::string import_block_example;  // "Import": a configuration with an import block
};

// The page for `name` (the provider's type name, or a data source's or resource's full type
// name).
[[nodiscard]] std::string RenderPage(PageKind kind, const std::string& name,
                                     const tf::Schema& schema, const PageTexts& texts);

}  // namespace vantrel::docgen

#endif  // VANTREL_TOOLS_DOCGEN_PAGES_H_

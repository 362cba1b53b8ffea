#ifndef VANTREL_TOOLS_DOCGEN_GUIDES_H_
#define VANTREL_TOOLS_DOCGEN_GUIDES_H_

// Guide pages (docs/guides/NAME.md) in the style of tfplugindocs: each is written from its
// template templates/guides/NAME.md.tmpl, which is the page itself, front matter included,
// with two directives that put a file of the source tree into a fenced code block:
//
//   {{ tffile "examples/guides/NAME/main.tf" }}      a ```terraform block
//   {{ codefile "shell" "examples/guides/NAME/x.sh" }}  a block of the language named
//
// so that the configuration a guide shows is a real file that tests can apply.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"

namespace vantrel::docgen {

// A rendered guide.
struct Guide {
  std::string name;      // the page's file name without ".md": "getting-started"
  std::string title;     // the front matter's page_title, for links to the page
  std::string markdown;  // the whole page
};

// Reads a file a directive names, by the path written in the template.
using GuideFileReader = std::function<Result<std::string>(const std::string& path)>;

// The page `name` from the template `text`. Fails when the front matter or its page_title is
// missing, a directive is unknown or unterminated, or a named file cannot be read: a
// guide never shows a directive or an empty block in place of its example.
[[nodiscard]] Result<Guide> RenderGuide(const std::string& name, std::string_view text,
                                        const GuideFileReader& read_file);

// The provider page's list of guides, one "- [TITLE](guides/NAME.md)" line each in the
// order given; empty when there are none.
[[nodiscard]] std::string GuideIndex(const std::vector<Guide>& guides);

}  // namespace vantrel::docgen

#endif  // VANTREL_TOOLS_DOCGEN_GUIDES_H_

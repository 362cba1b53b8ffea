#include "schema_markdown.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

namespace vantrel::docgen {
namespace {

using AttributeRefs = std::vector<std::reference_wrapper<const tf::Attribute>>;

// A nested attribute waiting for its own sub-section, with the path that names its anchor.
struct PendingNested {
  std::string path;  // "io_adapters", or "outer--inner" further down
  std::string display_name;  // "io_adapters", or "outer.inner"
  const tf::NestedAttributes* nested;
};

std::string NestedLabel(tf::NestingMode nesting) {
  switch (nesting) {
    case tf::NestingMode::kSingle: return "Attributes";
    case tf::NestingMode::kList: return "Attributes List";
    case tf::NestingMode::kSet: return "Attributes Set";
    case tf::NestingMode::kMap: return "Attributes Map";
  }
  return "Attributes";
}

// One bullet: "- `name` (Type, Sensitive) Description." with a link to the nested section.
std::string AttributeLine(const tf::Attribute& attribute, const std::string& anchor_prefix,
                          std::vector<PendingNested>& pending,
                          const std::string& display_prefix) {
  std::string label = attribute.nested ? NestedLabel(attribute.nested->nesting)
                                       : TypeLabel(attribute.type.value_or(tf::Type::Dynamic()));
  if (attribute.sensitive) label += ", Sensitive";
  if (!attribute.deprecation_message.empty()) label += ", Deprecated";
  std::string line = fmt::format("- `{}` ({})", attribute.name, label);
  if (!attribute.description.empty()) line += " " + attribute.description;
  if (!attribute.deprecation_message.empty()) line += " " + attribute.deprecation_message;
  if (attribute.nested) {
    const std::string path = anchor_prefix + attribute.name;
    line += fmt::format(" (see [below for nested schema](#nestedatt--{}))", path);
    pending.push_back({path, display_prefix + attribute.name, &*attribute.nested});
  }
  return line + "\n";
}

// The groups of one object's attributes. `heading` formats a group's title ("### Optional"
// at the root, "Optional:" inside a nested section, as the Registry writes them).
std::string Groups(const std::vector<tf::Attribute>& attributes, const std::string& anchor_prefix,
                   const std::string& display_prefix, bool root,
                   std::vector<PendingNested>& pending) {
  AttributeRefs sorted(attributes.begin(), attributes.end());
  std::ranges::sort(sorted, {}, [](const tf::Attribute& a) -> std::string_view { return a.name; });
  const struct {
    const char* title;
    std::function<bool(const tf::Attribute&)> belongs;
  } groups[] = {
      {"Required", [](const tf::Attribute& a) { return a.required; }},
      {"Optional", [](const tf::Attribute& a) { return a.optional; }},
      {"Read-Only", [](const tf::Attribute& a) { return a.computed && !a.optional; }},
  };
  std::string out;
  for (const auto& group : groups) {
    std::string lines;
    for (const tf::Attribute& attribute : sorted) {
      if (group.belongs(attribute)) {
        lines += AttributeLine(attribute, anchor_prefix, pending, display_prefix);
      }
    }
    if (lines.empty()) continue;
    out += root ? fmt::format("### {}\n\n", group.title) : fmt::format("{}:\n\n", group.title);
    out += lines + "\n";
  }
  return out;
}

}  // namespace

std::string TypeLabel(const tf::Type& type) {
  using Kind = tf::Type::Kind;
  switch (type.kind()) {
    case Kind::kString: return "String";
    case Kind::kNumber: return "Number";
    case Kind::kBool: return "Boolean";
    case Kind::kDynamic: return "Dynamic";
    case Kind::kList: return "List of " + TypeLabel(type.ElementType());
    case Kind::kSet: return "Set of " + TypeLabel(type.ElementType());
    case Kind::kMap: return "Map of " + TypeLabel(type.ElementType());
    case Kind::kObject: return "Object";
    case Kind::kTuple: return "Tuple";
  }
  return "Dynamic";
}

std::string SchemaMarkdown(const tf::Schema& schema) {
  std::vector<PendingNested> pending;
  std::string out = "## Schema\n\n" + Groups(schema.attributes, "", "", true, pending);
  // Breadth first, so each nested section follows the sections that link to it.
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const PendingNested current = pending[i];
    out += fmt::format("<a id=\"nestedatt--{}\"></a>\n### Nested Schema for `{}`\n\n", current.path,
                       current.display_name);
    out += Groups(current.nested->attributes, current.path + "--", current.display_name + ".",
                  false, pending);
  }
  // One newline at the end of the page, however the last group ended.
  while (out.ends_with("\n\n")) out.pop_back();
  return out;
}

}  // namespace vantrel::docgen

/*
 * Builds paths without changing the receiver: each step method copies the current steps and
 * appends one, so a parent path can be extended several times, once per sibling. ToString renders
 * attribute steps joined by dots, map keys as JSON-escaped strings in brackets, and indexes as
 * bare numbers in brackets.
 */
#include "tfplugin/values/attribute_path.h"

#include <ostream>

#include "tfplugin/values/json_text.h"

namespace vantrel::tf {

AttributePath AttributePath::Attribute(std::string name) const {
  AttributePath out = *this;
  out.steps_.emplace_back(AttributeName{std::move(name)});
  return out;
}

AttributePath AttributePath::Key(std::string key) const {
  AttributePath out = *this;
  out.steps_.emplace_back(ElementKey{std::move(key)});
  return out;
}

AttributePath AttributePath::Index(std::int64_t index) const {
  AttributePath out = *this;
  out.steps_.emplace_back(ElementIndex{index});
  return out;
}

AttributePath AttributePath::WithStep(Step step) const {
  AttributePath out = *this;
  out.steps_.push_back(std::move(step));
  return out;
}

std::string AttributePath::ToString() const {
  std::string out;
  for (const Step& step : steps_) {
    if (const auto* attribute = std::get_if<AttributeName>(&step)) {
      // The dot only separates steps, so a leading attribute gets none;
      // Attribute("vios").Index(0).Attribute("name") renders as vios[0].name.
      if (!out.empty()) out.push_back('.');
      out += attribute->name;
    } else if (const auto* key = std::get_if<ElementKey>(&step)) {
      out.push_back('[');
      // The key goes through the JSON string writer, so a key holding a quote or a bracket cannot
      // break the rendering.
      detail::AppendJsonString(out, key->key);
      out.push_back(']');
    } else {
      out += "[" + std::to_string(std::get<ElementIndex>(step).index) + "]";
    }
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const AttributePath& path) { return out << path.ToString(); }

}  // namespace vantrel::tf

#ifndef VANTREL_TFPLUGIN_VALUES_ATTRIBUTE_PATH_H_
#define VANTREL_TFPLUGIN_VALUES_ATTRIBUTE_PATH_H_

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

namespace vantrel::tf {

// A location inside a value, in the three step kinds the plugin protocol can carry:
// an object attribute, a map key, or a list/tuple index. Diagnostics and requires_replace
// name attributes this way.
class AttributePath {
 public:
  // Steps into an object attribute.
  struct AttributeName {
    std::string name;
    auto operator<=>(const AttributeName&) const = default;
  };
  // Steps into a map entry.
  struct ElementKey {
    std::string key;
    auto operator<=>(const ElementKey&) const = default;
  };
  // Steps into a list or tuple element; for sets, the position in the value's stored order,
  // which is meaningful only to our own walkers, never to Terraform.
  struct ElementIndex {
    std::int64_t index;
    auto operator<=>(const ElementIndex&) const = default;
  };
  // One step of a path.
  using Step = std::variant<AttributeName, ElementKey, ElementIndex>;

  // The root: the whole value.
  AttributePath() = default;
  // A path of the given steps, outermost first.
  explicit AttributePath(std::vector<Step> steps) : steps_(std::move(steps)) {}

  // This path extended by one step.
  [[nodiscard]] AttributePath Attribute(std::string name) const;
  [[nodiscard]] AttributePath Key(std::string key) const;
  [[nodiscard]] AttributePath Index(std::int64_t index) const;
  [[nodiscard]] AttributePath WithStep(Step step) const;

  // The steps, outermost first; none for the root.
  [[nodiscard]] const std::vector<Step>& steps() const { return steps_; }
  [[nodiscard]] bool IsRoot() const { return steps_.empty(); }

  // The framework's rendering, e.g. `vios[0].name` or `tags["env"]`; empty for the root.
  [[nodiscard]] std::string ToString() const;

  // Ordered so that paths can be sorted and de-duplicated.
  friend auto operator<=>(const AttributePath&, const AttributePath&) = default;

 private:
  std::vector<Step> steps_;
};

// Writes ToString(), for test failure messages.
std::ostream& operator<<(std::ostream& out, const AttributePath& path);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_VALUES_ATTRIBUTE_PATH_H_

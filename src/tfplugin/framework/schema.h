#ifndef VANTREL_TFPLUGIN_FRAMEWORK_SCHEMA_H_
#define VANTREL_TFPLUGIN_FRAMEWORK_SCHEMA_H_

// Schemas of providers, resources and data sources: what Terraform reads from
// GetProviderSchema, and what the planner and the validators walk.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "tfplugin/values/attribute_path.h"
#include "tfplugin/values/type.h"
#include "tfplugin/values/value.h"

namespace vantrel::tf {

// How the objects of a nested attribute are grouped; the protocol's NestingMode.
enum class NestingMode : std::uint8_t { kSingle, kList, kSet, kMap };

// The standard plan modifiers, as terraform-plugin-framework's planmodifier packages offer
// them. They are data, not callbacks, so schemas stay comparable and printable; a resource
// that needs its own logic implements Resource::ModifyPlan.
enum class PlanModifier : std::uint8_t {
  // Replace the resource when the planned value differs from the prior value.
  kRequiresReplace,
  // As kRequiresReplace, but only while the attribute is set in the configuration.
  kRequiresReplaceIfConfigured,
  // Keep the prior value (even a null one) instead of "known after apply" on update.
  kUseStateForUnknown,
  // As kUseStateForUnknown, but only when the prior value is not null.
  kUseNonNullStateForUnknown,
};

struct Attribute;

// The attributes of the objects inside a nested attribute, and how those objects nest.
struct NestedAttributes {
  NestingMode nesting = NestingMode::kList;
  std::vector<Attribute> attributes;

  // The object type of one nested object.
  [[nodiscard]] Type ObjectType() const;
};

// One attribute: either of a plain type (string, number, list of string, ...) or nested
// attributes. Build these with the AttributeOptions helpers below rather than by hand.
struct Attribute {
  std::string name;
  // Set for attributes of a plain type; unset for nested ones.
  std::optional<Type> type;
  // Set for nested attributes; unset for plain ones.
  std::optional<NestedAttributes> nested;
  bool required = false;
  bool optional = false;
  bool computed = false;
  // Terraform hides the value in plans and output.
  bool sensitive = false;
  std::string description;
  // Non-empty marks the attribute deprecated; Terraform shows the text when it is set.
  std::string deprecation_message;
  // Planned when the configuration leaves the attribute null; needs `computed`.
  std::optional<Value> default_value;
  std::vector<PlanModifier> plan_modifiers;

  // The type of the attribute's values: `type`, or the objects of `nested` grouped by its
  // nesting mode (list, set or map of objects, or one object).
  [[nodiscard]] Type ImpliedType() const;
  // True when `modifier` is among the attribute's plan modifiers.
  [[nodiscard]] bool HasPlanModifier(PlanModifier modifier) const;
};

// Which kind of schema Validate checks, since each reserves other root names.
enum class SchemaKind : std::uint8_t { kProvider, kResource, kDataSource };

// A whole schema: the root object of a provider configuration, resource or data source.
struct Schema {
  // The resource's state version, which UpgradeResourceState compares against.
  std::int64_t version = 0;
  std::string description;
  std::string deprecation_message;
  std::vector<Attribute> attributes;

  // The object type every configuration, plan and state of this schema has.
  [[nodiscard]] Type ImpliedType() const;
  // The root attribute `name`, or nullptr.
  [[nodiscard]] const Attribute* FindAttribute(std::string_view name) const;
  // The attribute `path` names, stepping through nested attributes. nullptr when the path
  // names a nested object (a list element, a map entry) or a place inside an attribute of a
  // plain type, which have no schema of their own; an error when the schema has no such
  // place at all.
  [[nodiscard]] Result<const Attribute*> AttributeAt(const AttributePath& path) const;
  // An object of this schema with every attribute null: what an import starts from.
  [[nodiscard]] Value NullAttributesObject() const;

  // Checks the rules Terraform and the framework enforce on schemas, so that a bad schema
  // fails our tests instead of a user's Terraform run: names of lowercase letters, digits
  // and underscores, unique per object, not reserved at the root; exactly one of type and
  // nested attributes; at least one of required/optional/computed, required alone;
  // defaults only on computed attributes and of the attribute's type, wholly known and not
  // null; no dynamic type inside a set; a non-negative version.
  [[nodiscard]] Status Validate(SchemaKind kind) const;
};

// The mode and extras of one attribute, built fluently:
//   tf::Optional().Description("SSH port.").RequiresReplace()
// Each call returns a changed copy, so one set of options can be shared as a starting point.
class AttributeOptions {
 public:
  [[nodiscard]] AttributeOptions Description(std::string text) const;
  [[nodiscard]] AttributeOptions Sensitive() const;
  [[nodiscard]] AttributeOptions Deprecated(std::string message) const;
  [[nodiscard]] AttributeOptions Default(Value value) const;
  [[nodiscard]] AttributeOptions RequiresReplace() const;
  [[nodiscard]] AttributeOptions RequiresReplaceIfConfigured() const;
  [[nodiscard]] AttributeOptions UseStateForUnknown() const;
  [[nodiscard]] AttributeOptions UseNonNullStateForUnknown() const;

  // The attribute named `name` of plain type `type`.
  [[nodiscard]] Attribute Build(std::string name, Type type) const;
  // The attribute named `name` holding nested attributes.
  [[nodiscard]] Attribute BuildNested(std::string name, NestedAttributes nested) const;

 private:
  friend AttributeOptions Required();
  friend AttributeOptions Optional();
  friend AttributeOptions Computed();
  friend AttributeOptions OptionalComputed();
  explicit AttributeOptions(Attribute base) : base_(std::move(base)) {}

  Attribute base_;  // everything but the name, type and nested attributes
};

// The four usual modes; start every AttributeOptions from one of these.
[[nodiscard]] AttributeOptions Required();
[[nodiscard]] AttributeOptions Optional();
[[nodiscard]] AttributeOptions Computed();
[[nodiscard]] AttributeOptions OptionalComputed();

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_FRAMEWORK_SCHEMA_H_

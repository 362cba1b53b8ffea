/*
 * Validates resource, data source and provider schemas, derives their value types, and supplies
 * the builder used to declare attributes. Schema::Validate checks the version, then walks the
 * attributes recursively and stops at the first problem, with an error naming the attribute by its
 * dotted path. ImpliedType and NestedAttributes::ObjectType both build object types from each
 * attribute's ImpliedType, which wraps nested objects according to their nesting mode. AttributeAt
 * resolves an AttributePath through nested attributes. The AttributeOptions methods each return a
 * modified copy, finished by Build or BuildNested.
 */
#include "tfplugin/framework/schema.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <variant>

namespace vantrel::tf {
namespace {

// Root names Terraform keeps for its own meta-arguments, per schema kind.
constexpr std::array<std::string_view, 7> kReservedResourceNames = {
    "connection", "count", "depends_on", "for_each", "lifecycle", "provider", "provisioner"};
// Data sources keep the resource names minus connection and provisioner.
constexpr std::array<std::string_view, 5> kReservedDataSourceNames = {
    "count", "depends_on", "for_each", "lifecycle", "provider"};
constexpr std::array<std::string_view, 2> kReservedProviderNames = {"alias", "version"};

bool IsReserved(SchemaKind kind, std::string_view name) {
  auto contains = [name](const auto& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  switch (kind) {
    case SchemaKind::kResource:
      return contains(kReservedResourceNames);
    case SchemaKind::kDataSource:
      return contains(kReservedDataSourceNames);
    case SchemaKind::kProvider:
      return contains(kReservedProviderNames);
  }
  // Reached only for a kind outside the enumerators.
  return false;
}

// A leading digit or underscore passes; uppercase letters, hyphens and the empty name fail.
bool IsValidName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Looks at collection elements, object attributes and tuple elements at any depth, so
// list(object({a = dynamic})) counts.
bool ContainsDynamic(const Type& type) {
  if (type.IsDynamic()) return true;
  if (type.IsCollection()) return ContainsDynamic(type.ElementType());
  for (const auto& [name, attribute_type] : type.Attributes()) {
    if (ContainsDynamic(attribute_type)) return true;
  }
  for (const Type& element : type.TupleElements()) {
    if (ContainsDynamic(element)) return true;
  }
  return false;
}

// emplace keeps the first of two attributes with the same name; ValidateAttributes rejects such
// duplicates.
Type::AttributeMap AttributeTypes(const std::vector<Attribute>& attributes) {
  Type::AttributeMap types;
  for (const Attribute& attribute : attributes)
    types.emplace(attribute.name, attribute.ImpliedType());
  return types;
}

std::unexpected<Error> Invalid(const std::string& where, const std::string& what) {
  return std::unexpected(Error::New("attribute " + where + ": " + what));
}

// Checks one object's attributes; `prefix` names the enclosing attribute ("" at the root).
Status ValidateAttributes(const std::vector<Attribute>& attributes, const std::string& prefix,
                          bool inside_set, SchemaKind kind) {
  std::set<std::string_view> seen;
  for (const Attribute& attribute : attributes) {
    // Root names are quoted and nested ones are appended with a dot: size_gb under disks becomes
    // "disks".size_gb.
    const std::string where =
        prefix.empty() ? '"' + attribute.name + '"' : prefix + "." + attribute.name;
    if (!IsValidName(attribute.name)) {
      return Invalid(where, "names may only contain lowercase letters, digits and underscores");
    }
    // seen holds views into the names in `attributes`, which outlive the loop.
    if (!seen.insert(attribute.name).second) return Invalid(where, "defined twice");
    // Reserved names are checked only at the root, so a nested attribute may be called count.
    if (prefix.empty() && IsReserved(kind, attribute.name)) {
      return Invalid(where, "the name is reserved by Terraform at the root of this schema");
    }
    // Having both a type and nested attributes fails, and so does having neither.
    if (attribute.type.has_value() == attribute.nested.has_value()) {
      return Invalid(where, "must have exactly one of a type and nested attributes");
    }
    // What passes is required alone, optional, computed, or optional with computed.
    if (!attribute.required && !attribute.optional && !attribute.computed) {
      return Invalid(where, "must be required, optional or computed");
    }
    if (attribute.required && (attribute.optional || attribute.computed)) {
      return Invalid(where, "a required attribute cannot also be optional or computed");
    }
    // A default needs computed, the attribute's exact implied type, and a wholly known value. A
    // string default on an int64 attribute fails at the type check.
    if (attribute.default_value) {
      const Value& value = *attribute.default_value;
      if (!attribute.computed)
        return Invalid(where, "a default needs the attribute to be computed");
      if (!(value.type() == attribute.ImpliedType())) {
        return Invalid(where, "the default is a " + value.type().FriendlyName() + ", not a " +
                                  attribute.ImpliedType().FriendlyName());
      }
      if (value.IsNull() || value.ContainsUnknown()) {
        return Invalid(where, "the default must be a known value");
      }
    }
    if (attribute.type) {
      // inside_set is passed down and only ever switched on, so every typed attribute at any depth
      // under set nesting is checked.
      if (inside_set && ContainsDynamic(*attribute.type)) {
        return Invalid(where, "a set of nested objects cannot contain a dynamic type");
      }
      continue;
    }
    if (attribute.nested->attributes.empty()) return Invalid(where, "has no nested attributes");
    // A list inside a set still counts as inside the set.
    const bool nested_in_set = inside_set || attribute.nested->nesting == NestingMode::kSet;
    if (auto status = ValidateAttributes(attribute.nested->attributes, where, nested_in_set, kind);
        !status) {
      return status;
    }
  }
  return Ok();
}

// Linear search that returns the first match, or nullptr.
const Attribute* Find(const std::vector<Attribute>& attributes, std::string_view name) {
  const auto it = std::find_if(attributes.begin(), attributes.end(),
                               [name](const Attribute& a) { return a.name == name; });
  return it == attributes.end() ? nullptr : &*it;
}

}  // namespace

Type NestedAttributes::ObjectType() const { return Type::Object(AttributeTypes(attributes)); }

Type Attribute::ImpliedType() const {
  // With neither nested attributes nor a type, the implied type is dynamic.
  if (!nested) return type.value_or(Type::Dynamic());
  Type object = nested->ObjectType();
  switch (nested->nesting) {
    case NestingMode::kSingle:
      return object;
    case NestingMode::kList:
      return Type::List(std::move(object));
    case NestingMode::kSet:
      return Type::Set(std::move(object));
    case NestingMode::kMap:
      return Type::Map(std::move(object));
  }
  return object;
}

bool Attribute::HasPlanModifier(PlanModifier modifier) const {
  return std::find(plan_modifiers.begin(), plan_modifiers.end(), modifier) != plan_modifiers.end();
}

Type Schema::ImpliedType() const { return Type::Object(AttributeTypes(attributes)); }

const Attribute* Schema::FindAttribute(std::string_view name) const {
  return Find(attributes, name);
}

Result<const Attribute*> Schema::AttributeAt(const AttributePath& path) const {
  const std::vector<Attribute>* scope = &attributes;  // where the next name step looks
  const Attribute* current = nullptr;                 // the attribute reached so far
  bool at_element = false;                            // inside a collection, before a name
  for (const AttributePath::Step& step : path.steps()) {
    // Any step after a typed attribute, such as an index into a list(string), yields nullptr.
    if (current != nullptr && !current->nested) return nullptr;  // inside a plain value
    const bool in_collection =
        current != nullptr && !at_element && current->nested->nesting != NestingMode::kSingle;
    if (in_collection) {
      const bool is_key = std::holds_alternative<AttributePath::ElementKey>(step);
      const bool is_index = std::holds_alternative<AttributePath::ElementIndex>(step);
      const bool is_map = current->nested->nesting == NestingMode::kMap;
      if ((is_map && !is_key) || (!is_map && !is_index)) {
        return std::unexpected(Error::New("path " + path.ToString() + " does not fit the schema"));
      }
      at_element = true;
      continue;
    }
    const auto* name = std::get_if<AttributePath::AttributeName>(&step);
    if (name == nullptr) {
      return std::unexpected(Error::New("path " + path.ToString() + " does not fit the schema"));
    }
    // Scope moves into the nested attributes only when a name follows; the first name looks at the
    // root.
    if (current != nullptr) scope = &current->nested->attributes;
    current = Find(*scope, name->name);
    at_element = false;
    if (current == nullptr) {
      return std::unexpected(Error::New("path " + path.ToString() + ": no attribute \"" +
                                        name->name + "\" in the schema"));
    }
  }
  return at_element ? nullptr : current;
}

// Builds an object whose attributes are each null of their own implied type.
Value Schema::NullAttributesObject() const {
  Value::NamedValues values;
  for (const Attribute& attribute : attributes) {
    values.emplace(attribute.name, Value::Null(attribute.ImpliedType()));
  }
  return Value::Object(std::move(values));
}

Status Schema::Validate(SchemaKind kind) const {
  // A negative version is refused before any attribute is checked.
  if (version < 0) return std::unexpected(Error::New("the schema version must not be negative"));
  return ValidateAttributes(attributes, "", false, kind);
}

// Each option copies *this and changes the copy, so a saved starter such as Optional() can be
// reused for several attributes.
AttributeOptions AttributeOptions::Description(std::string text) const {
  AttributeOptions copy = *this;
  copy.base_.description = std::move(text);
  return copy;
}

AttributeOptions AttributeOptions::Sensitive() const {
  AttributeOptions copy = *this;
  copy.base_.sensitive = true;
  return copy;
}

AttributeOptions AttributeOptions::Deprecated(std::string message) const {
  AttributeOptions copy = *this;
  copy.base_.deprecation_message = std::move(message);
  return copy;
}

AttributeOptions AttributeOptions::Default(Value value) const {
  AttributeOptions copy = *this;
  copy.base_.default_value = std::move(value);
  return copy;
}

AttributeOptions AttributeOptions::RequiresReplace() const {
  AttributeOptions copy = *this;
  // Plan modifiers are appended in call order; calling one twice adds it twice, while
  // HasPlanModifier only tests presence.
  copy.base_.plan_modifiers.push_back(PlanModifier::kRequiresReplace);
  return copy;
}

AttributeOptions AttributeOptions::RequiresReplaceIfConfigured() const {
  AttributeOptions copy = *this;
  copy.base_.plan_modifiers.push_back(PlanModifier::kRequiresReplaceIfConfigured);
  return copy;
}

AttributeOptions AttributeOptions::UseStateForUnknown() const {
  AttributeOptions copy = *this;
  copy.base_.plan_modifiers.push_back(PlanModifier::kUseStateForUnknown);
  return copy;
}

AttributeOptions AttributeOptions::UseNonNullStateForUnknown() const {
  AttributeOptions copy = *this;
  copy.base_.plan_modifiers.push_back(PlanModifier::kUseNonNullStateForUnknown);
  return copy;
}

// Sets the name and type on a copy of base_. Starting from the functions below, nested stays
// unset, which gives the one-of-type-or-nested shape Validate requires.
Attribute AttributeOptions::Build(std::string name, Type type) const {
  Attribute attribute = base_;
  attribute.name = std::move(name);
  attribute.type = std::move(type);
  return attribute;
}

Attribute AttributeOptions::BuildNested(std::string name, NestedAttributes nested) const {
  Attribute attribute = base_;
  attribute.name = std::move(name);
  attribute.nested = std::move(nested);
  return attribute;
}

// Each starter sets exactly one flag combination that Validate accepts; the options chain then
// adds the rest.
AttributeOptions Required() {
  Attribute base;
  base.required = true;
  return AttributeOptions(std::move(base));
}

AttributeOptions Optional() {
  Attribute base;
  base.optional = true;
  return AttributeOptions(std::move(base));
}

AttributeOptions Computed() {
  Attribute base;
  base.computed = true;
  return AttributeOptions(std::move(base));
}

// Optional and computed together: the configuration may set the value, and otherwise the provider
// supplies it.
AttributeOptions OptionalComputed() {
  Attribute base;
  base.optional = true;
  base.computed = true;
  return AttributeOptions(std::move(base));
}

}  // namespace vantrel::tf

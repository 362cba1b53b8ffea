/*
 * Computes the schema-driven plan for a resource change. PlanChange copies the proposed state,
 * fills defaults with ApplyDefaults and, when the result differs from the prior state, turns
 * computed nulls unknown with MarkComputedNullsUnknown. Both passes use Transform over the planned
 * value, mapping each path to its attribute with VisitedAttribute and reading the configuration at
 * that path with WalkReachable. Then ModifyObject and ModifyAttribute recurse through the schema,
 * running plan modifiers against matching configuration and prior-state values and appending
 * replacement paths to the vector that ModifierScope holds by reference. ConfigWithDefaults reuses
 * the default pass on the configuration alone.
 */
#include "tfplugin/framework/planner.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "tfplugin/values/value_walk.h"

namespace vantrel::tf {
namespace {

// The configuration value at a path as terraform-plugin-go's WalkAttributePath leaves it:
// the deepest value reached, and whether every step could be taken (a step into a null or
// unknown value, an absent attribute or key, or an index past the end stops the walk).
struct Reached {
  Value value;
  bool complete;
};

// Each step is taken from the unwrapped value, but a stop returns `current` as it was. Example:
// the path disks[2] against a two-element list returns the list itself with complete false.
Reached WalkReachable(const Value& root, const AttributePath& path) {
  Value current = root;
  for (const AttributePath::Step& step : path.steps()) {
    const Value& inner = current.Unwrap();
    if (!inner.IsKnown()) return {current, false};
    std::optional<Value> next;
    const Type::Kind kind = inner.type().kind();
    if (const auto* name = std::get_if<AttributePath::AttributeName>(&step)) {
      if (kind == Type::Kind::kObject && inner.HasAttribute(name->name))
        next = inner.Attribute(name->name);
    } else if (const auto* key = std::get_if<AttributePath::ElementKey>(&step)) {
      // Map keys are looked up with the same accessors as object attributes.
      if (kind == Type::Kind::kMap && inner.HasAttribute(key->key))
        next = inner.Attribute(key->key);
    } else {
      const std::int64_t index = std::get<AttributePath::ElementIndex>(step).index;
      const bool sequence =
          kind == Type::Kind::kList || kind == Type::Kind::kSet || kind == Type::Kind::kTuple;
      // A negative index or one past the end stops the walk like a missing key.
      if (sequence && index >= 0 && static_cast<std::size_t>(index) < inner.Elements().size()) {
        next = inner.Elements()[static_cast<std::size_t>(index)];
      }
    }
    if (!next) return {current, false};
    current = std::move(*next);
  }
  return {current, true};
}

// The attribute a transform visits, or nullptr for values that have no schema of their own
// (the root, nested objects, parts of plain values).
Result<const Attribute*> VisitedAttribute(const Schema& schema, const AttributePath& path) {
  if (path.IsRoot()) return nullptr;
  // An error from AttributeAt is wrapped, so a planned value holding an attribute the schema lacks
  // fails the whole plan.
  auto attribute = schema.AttributeAt(path);
  if (!attribute) {
    return std::unexpected(
        Error::Wrap("couldn't find attribute in resource schema", attribute.error()));
  }
  return *attribute;
}

Result<Value> ApplyDefaults(const Schema& schema, const Value& planned, const Value& config) {
  return Transform(planned, [&](const AttributePath& path, const Value& value) -> Result<Value> {
    auto attribute = VisitedAttribute(schema, path);
    if (!attribute) return std::unexpected(attribute.error());
    if (*attribute == nullptr || !(*attribute)->default_value) return value;
    const Reached configured = WalkReachable(config, path);
    // The default applies when the walk stops early or reaches null. A plan element past the end
    // of a shorter configured list, or under an unknown configured parent, therefore gets
    // defaults.
    if (configured.complete && !configured.value.IsNull()) return value;
    return *(*attribute)->default_value;
  });
}

Result<Value> MarkComputedNullsUnknown(const Schema& schema, const Value& planned,
                                       const Value& config) {
  return Transform(planned, [&](const AttributePath& path, const Value& value) -> Result<Value> {
    auto attribute = VisitedAttribute(schema, path);
    if (!attribute) return std::unexpected(attribute.error());
    if (*attribute == nullptr) return value;
    // Only whether the reached value is null counts, not whether the walk completed. A walk
    // stopped at an unknown parent leaves the value as it is, and one stopped at a null parent
    // goes on to the computed check.
    if (!WalkReachable(config, path).value.IsNull()) return value;
    // Attributes with a default keep what ApplyDefaults put there.
    if (!(*attribute)->computed || (*attribute)->default_value) return value;
    return Value::Unknown(value.type());
  });
}

// What the modifiers need besides the attribute's own values.
struct ModifierScope {
  bool creating;  // the prior state is null
  // A reference into PlanOutputs, so the scope must not outlive the outputs it was built from.
  std::vector<AttributePath>& requires_replace;
};

// The child of a value that may be null or unknown: null and unknown parents have null and
// unknown children, as the framework builds them.
Value ChildOrNull(const Value& parent, const std::string& name, const Type& type) {
  if (parent.IsNull()) return Value::Null(type);
  if (parent.IsUnknown()) return Value::Unknown(type);
  return parent.Attribute(name);
}

// List element `index`, null when the list is shorter: the framework's listElemObject,
// which is why a new element's UseStateForUnknown attributes plan null.
Value ElementOrNull(const Value& collection, std::size_t index, const Type& type) {
  if (collection.IsNull()) return Value::Null(type);
  if (collection.IsUnknown()) return Value::Unknown(type);
  if (index >= collection.Elements().size()) return Value::Null(type);
  return collection.Elements()[index];
}

Value EntryOrNull(const Value& map, const std::string& key, const Type& type) {
  if (map.IsNull()) return Value::Null(type);
  if (map.IsUnknown()) return Value::Unknown(type);
  if (!map.HasAttribute(key)) return Value::Null(type);
  return map.Attribute(key);
}

void ApplyModifier(PlanModifier modifier, const AttributePath& report_path, const Value& config,
                   const Value& state, Value& plan, ModifierScope& scope) {
  switch (modifier) {
    case PlanModifier::kRequiresReplace:
    case PlanModifier::kRequiresReplaceIfConfigured:
      // Nothing is replaced on create, and a planned value equal to the prior state never
      // triggers.
      if (scope.creating || plan == state) return;
      if (modifier == PlanModifier::kRequiresReplaceIfConfigured && config.IsNull()) return;
      scope.requires_replace.push_back(report_path);
      return;
    case PlanModifier::kUseStateForUnknown:
      // The prior state may be null, for instance for a new list element, and then the plan
      // becomes null.
      if (scope.creating || !plan.IsUnknown() || config.IsUnknown()) return;
      plan = state;
      return;
    case PlanModifier::kUseNonNullStateForUnknown:
      // Unlike kUseStateForUnknown, this also runs on create; only a null prior state stops it.
      if (state.IsNull() || !plan.IsUnknown() || config.IsUnknown()) return;
      plan = state;
      return;
  }
}

// Declared ahead because ModifyObject and ModifyAttribute call each other.
Value ModifyObject(const std::vector<Attribute>& attributes, const AttributePath& path,
                   const Value& config, const Value& state, const Value& plan,
                   const AttributePath* set_path, ModifierScope& scope);

// One attribute: its own modifiers, then those of its nested attributes. `set_path`, when
// set, is the enclosing set attribute: Terraform cannot address set elements, so a
// replacement found inside one is reported for the whole set.
Value ModifyAttribute(const Attribute& attribute, const AttributePath& path, const Value& config,
                      const Value& state, Value plan, const AttributePath* set_path,
                      ModifierScope& scope) {
  const AttributePath& report_path = set_path != nullptr ? *set_path : path;
  // Modifiers run in declared order, and each sees the plan as the previous one left it.
  for (const PlanModifier modifier : attribute.plan_modifiers) {
    ApplyModifier(modifier, report_path, config, state, plan, scope);
  }
  // Null or unknown nested values are returned as they are, with no modifiers run inside them.
  if (!attribute.nested || !plan.IsKnown()) return plan;

  const std::vector<Attribute>& nested = attribute.nested->attributes;
  const Type object_type = attribute.nested->ObjectType();
  switch (attribute.nested->nesting) {
    case NestingMode::kSingle:
      return ModifyObject(nested, path, config, state, plan, set_path, scope);
    case NestingMode::kList:
    case NestingMode::kSet: {
      const bool is_set = attribute.nested->nesting == NestingMode::kSet;
      // Once a set is entered, its path is kept for every deeper level, so the outermost set is
      // the path reported.
      const AttributePath* element_set_path = is_set && set_path == nullptr ? &path : set_path;
      std::vector<Value> elements;
      elements.reserve(plan.Elements().size());
      for (std::size_t i = 0; i < plan.Elements().size(); ++i) {
        elements.push_back(ModifyObject(
            nested, path.Index(static_cast<std::int64_t>(i)), ElementOrNull(config, i, object_type),
            ElementOrNull(state, i, object_type), plan.Elements()[i], element_set_path, scope));
      }
      auto rebuilt = is_set ? Value::Set(object_type, std::move(elements))
                            : Value::List(object_type, std::move(elements));
      // If the rebuild fails, the plan as it was is returned, while replacement paths recorded for
      // the elements stay in the scope.
      return rebuilt ? std::move(*rebuilt) : plan;
    }
    case NestingMode::kMap: {
      Value::NamedValues entries;
      // Map entries are matched with configuration and prior state by key, so a new key sees null
      // in both.
      for (const auto& [key, element] : plan.Entries()) {
        entries.emplace(
            key, ModifyObject(nested, path.Key(key), EntryOrNull(config, key, object_type),
                              EntryOrNull(state, key, object_type), element, set_path, scope));
      }
      auto rebuilt = Value::Map(object_type, std::move(entries));
      return rebuilt ? std::move(*rebuilt) : plan;
    }
  }
  return plan;
}

Value ModifyObject(const std::vector<Attribute>& attributes, const AttributePath& path,
                   const Value& config, const Value& state, const Value& plan,
                   const AttributePath* set_path, ModifierScope& scope) {
  // Null and unknown objects have no attributes to visit.
  if (!plan.IsKnown()) return plan;
  // Starting from the plan's entries keeps any entry not listed in `attributes` at its planned
  // value.
  Value::NamedValues values = plan.Entries();
  for (const Attribute& attribute : attributes) {
    const Type type = attribute.ImpliedType();
    values.insert_or_assign(attribute.name,
                            ModifyAttribute(attribute, path.Attribute(attribute.name),
                                            ChildOrNull(config, attribute.name, type),
                                            ChildOrNull(state, attribute.name, type),
                                            plan.Attribute(attribute.name), set_path, scope));
  }
  return Value::Object(std::move(values));
}

void AddPlanError(Diagnostics& diagnostics, const Error& error) {
  diagnostics.AddError("Error modifying plan",
                       "There was an unexpected error updating the plan. This is always a problem "
                       "with the provider. Please report the following to the provider "
                       "developer:\n\n" +
                           error.message());
}

}  // namespace

PlanOutputs PlanChange(const Schema& schema, const PlanInputs& inputs) {
  PlanOutputs outputs{inputs.proposed_new_state, {}, {}};
  // A null proposed state is a destroy and is returned with no diagnostics or replacements.
  if (outputs.planned_state.IsNull()) return outputs;

  auto defaulted = ApplyDefaults(schema, outputs.planned_state, inputs.config);
  if (!defaulted) {
    AddPlanError(outputs.diagnostics, defaulted.error());
    return outputs;
  }
  outputs.planned_state = std::move(*defaulted);

  // The comparison comes after defaults, so a plan equal to the prior state once defaults are
  // filled keeps its computed nulls.
  if (!(outputs.planned_state == inputs.prior_state)) {
    auto marked = MarkComputedNullsUnknown(schema, outputs.planned_state, inputs.config);
    if (!marked) {
      AddPlanError(outputs.diagnostics, marked.error());
      return outputs;
    }
    outputs.planned_state = std::move(*marked);
  }

  // Creating is judged solely by a null prior state.
  ModifierScope scope{inputs.prior_state.IsNull(), outputs.requires_replace};
  outputs.planned_state = ModifyObject(schema.attributes, AttributePath(), inputs.config,
                                       inputs.prior_state, outputs.planned_state, nullptr, scope);
  return outputs;
}

// Passing the configuration as both planned and configured value fills defaults wherever the
// configuration is null; null or unknown roots are returned unchanged.
Result<Value> ConfigWithDefaults(const Schema& schema, const Value& config) {
  if (config.IsNull() || config.IsUnknown()) return config;
  return ApplyDefaults(schema, config, config);
}

std::vector<AttributePath> NormaliseRequiresReplace(std::vector<AttributePath> paths) {
  // stable_sort by text form makes equal paths adjacent for std::unique, which compares with
  // AttributePath's equality. Example: [b, a, b] sorts to [a, b, b] and leaves [a, b].
  std::stable_sort(paths.begin(), paths.end(), [](const AttributePath& a, const AttributePath& b) {
    return a.ToString() < b.ToString();
  });
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

}  // namespace vantrel::tf

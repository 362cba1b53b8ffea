/*
 * Implements path-based lookup, single-value replacement, a bottom-up transform and a top-down
 * walk over Value trees. Each public function starts a recursive helper at the root path. The
 * helpers unwrap dynamic wrappers, step into known children with KnownChild, and rebuild changed
 * containers through RebuildSequence or RebuildNamed. Those rebuilders wrap the result again when
 * the original slot was dynamic, so declared types are preserved. Every error is prefixed with the
 * path where it arose.
 */
#include "tfplugin/values/value_walk.h"

#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vantrel::tf {
namespace {

using Step = AttributePath::Step;

// Messages read "at the root: ..." or "at <path>: ...", with the path's own rendering.
std::unexpected<Error> PathError(const AttributePath& path, const std::string& what) {
  const std::string where = path.IsRoot() ? "at the root" : "at " + path.ToString();
  return std::unexpected(Error::New(where + ": " + what));
}

// Tuples count as sequences because their elements are reached by index, just like lists and sets.
bool IsSequence(Type::Kind kind) {
  return kind == Type::Kind::kList || kind == Type::Kind::kSet || kind == Type::Kind::kTuple;
}

// The declared type of the child a step leads to, from the parent's type alone.
Result<Type> ChildType(const Type& parent, const Step& step, const AttributePath& at) {
  // A dynamic parent gives no information about its children, so any step yields a dynamic child
  // without further checks.
  if (parent.IsDynamic()) return Type::Dynamic();
  if (const auto* attribute = std::get_if<AttributePath::AttributeName>(&step)) {
    if (const Type* type = parent.AttributeType(attribute->name)) return *type;
    return PathError(at, parent.FriendlyName() + " has no attribute \"" + attribute->name + "\"");
  }
  if (std::holds_alternative<AttributePath::ElementKey>(step)) {
    if (parent.kind() == Type::Kind::kMap) return parent.ElementType();
    return PathError(at, "a key step needs a map, not " + parent.FriendlyName());
  }
  // Attribute and key steps have been handled, so the step is read as an index here.
  const std::int64_t index = std::get<AttributePath::ElementIndex>(step).index;
  if (parent.kind() == Type::Kind::kTuple) {
    const auto& elements = parent.TupleElements();
    // The negative check comes first, because casting a negative index to size_t would wrap it to
    // a huge value.
    if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) {
      return PathError(at, "tuple index " + std::to_string(index) + " out of range");
    }
    return elements[static_cast<std::size_t>(index)];
  }
  // A list or set type fixes no length, so any non-negative or negative index is accepted. For
  // example, index 5 into an unknown list of string gives an unknown string.
  if (IsSequence(parent.kind())) return parent.ElementType();
  return PathError(at, "an index step needs a list, set or tuple, not " + parent.FriendlyName());
}

// The child of a known (unwrapped) value that a step leads to.
Result<Value> KnownChild(const Value& parent, const Step& step, const AttributePath& at) {
  const Type::Kind kind = parent.type().kind();
  if (const auto* attribute = std::get_if<AttributePath::AttributeName>(&step)) {
    // An attribute step into a map is rejected; map entries must be reached with a key step.
    if (kind == Type::Kind::kObject && parent.HasAttribute(attribute->name)) {
      return parent.Attribute(attribute->name);
    }
    return PathError(at, parent.type().FriendlyName() + " has no attribute \"" + attribute->name + "\"");
  }
  if (const auto* key = std::get_if<AttributePath::ElementKey>(&step)) {
    if (kind != Type::Kind::kMap) {
      return PathError(at, "a key step needs a map, not " + parent.type().FriendlyName());
    }
    // Absent keys are errors, so paths can only reach entries that already exist.
    if (!parent.HasAttribute(key->key)) return PathError(at, "no map entry \"" + key->key + "\"");
    return parent.Attribute(key->key);
  }
  const std::int64_t index = std::get<AttributePath::ElementIndex>(step).index;
  if (!IsSequence(kind)) {
    return PathError(at, "an index step needs a list, set or tuple, not " + parent.type().FriendlyName());
  }
  const auto& elements = parent.Elements();
  // Checked against the actual element count, so the error message also reports how many elements
  // there are.
  if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) {
    return PathError(at, "index " + std::to_string(index) + " out of range (" +
                             std::to_string(elements.size()) + " elements)");
  }
  return elements[static_cast<std::size_t>(index)];
}

// A value of the same declared type as `original` whose (known) contents are replaced.
Result<Value> RebuildSequence(const Value& original, std::vector<Value> elements) {
  // The collection kind is read from the unwrapped value, while the dynamic check below uses the
  // original declared type.
  const Value& inner = original.Unwrap();
  Result<Value> rebuilt = [&]() -> Result<Value> {
    switch (inner.type().kind()) {
      case Type::Kind::kList: return Value::List(inner.type().ElementType(), std::move(elements));
      case Type::Kind::kSet: return Value::Set(inner.type().ElementType(), std::move(elements));
      // The tuple type is derived from the new elements, so a changed element type would change
      // the tuple type; CheckSameType in the callers catches this.
      default: return Value::Tuple(std::move(elements));
    }
  }();
  // Wraps the result again so a dynamic slot keeps its dynamic declared type.
  if (rebuilt && original.type().IsDynamic()) return Value::Dynamic(std::move(*rebuilt));
  return rebuilt;
}

Result<Value> RebuildNamed(const Value& original, Value::NamedValues entries) {
  const Value& inner = original.Unwrap();
  // Map goes through Map's type check, while an object takes its new type from the entries.
  Result<Value> rebuilt = inner.type().kind() == Type::Kind::kMap
                              ? Value::Map(inner.type().ElementType(), std::move(entries))
                              : Result<Value>(Value::Object(std::move(entries)));
  if (rebuilt && original.type().IsDynamic()) return Value::Dynamic(std::move(*rebuilt));
  return rebuilt;
}

Status CheckSameType(const AttributePath& at, const Value& before, const Value& after) {
  // Declared types must be equal, so replacing a value in a dynamic slot needs a replacement that
  // is itself dynamic.
  if (after.type() == before.type()) return Ok();
  return PathError(at, "replacement has type " + after.type().FriendlyName() + ", want " +
                           before.type().FriendlyName());
}

// Replaces the value at the remaining `steps` below `node`, which sits at `here`.
Result<Value> ReplaceAt(const Value& node, std::span<const Step> steps, const AttributePath& here,
                        Value replacement) {
  // At the end of the path, the replacement must have the type of the value it displaces.
  if (steps.empty()) {
    if (auto ok = CheckSameType(here, node, replacement); !ok) return std::unexpected(ok.error());
    return replacement;
  }
  const Value& inner = node.Unwrap();
  // No child can be created under null or unknown, because there are no existing contents to copy
  // and rebuild.
  if (!inner.IsKnown()) {
    return PathError(here, std::string("cannot set a value inside a ") +
                               (inner.IsNull() ? "null" : "unknown") + " value");
  }
  const Step& step = steps.front();
  auto child = KnownChild(inner, step, here);
  if (!child) return child;
  // Recurses first, then rebuilds each ancestor on the way back up, copying only the containers
  // along the path.
  auto new_child = ReplaceAt(*child, steps.subspan(1), here.WithStep(step), std::move(replacement));
  if (!new_child) return new_child;
  if (const auto* index = std::get_if<AttributePath::ElementIndex>(&step)) {
    std::vector<Value> elements = inner.Elements();
    // The index was already range-checked by KnownChild, so this subscript is in bounds.
    elements[static_cast<std::size_t>(index->index)] = std::move(*new_child);
    return RebuildSequence(node, std::move(elements));
  }
  Value::NamedValues entries = inner.Entries();
  const std::string& name = std::holds_alternative<AttributePath::AttributeName>(step)
                                ? std::get<AttributePath::AttributeName>(step).name
                                : std::get<AttributePath::ElementKey>(step).key;
  // The name is known to be present from KnownChild, so this replaces an existing entry and never
  // adds one.
  entries.insert_or_assign(name, std::move(*new_child));
  return RebuildNamed(node, std::move(entries));
}

Result<Value> TransformAt(const Value& node, const AttributePath& path, const TransformFunction& fn) {
  const Value& inner = node.Unwrap();
  // Null, unknown and primitive values keep the node unchanged before fn is applied.
  Value rebuilt = node;
  if (inner.IsKnown()) {
    const Type::Kind kind = inner.type().kind();
    if (IsSequence(kind)) {
      std::vector<Value> elements;
      elements.reserve(inner.Elements().size());
      std::int64_t index = 0;
      for (const Value& element : inner.Elements()) {
        // Children are transformed before their parent, with the path extended by each element's
        // position.
        auto out = TransformAt(element, path.Index(index++), fn);
        if (!out) return out;
        elements.push_back(std::move(*out));
      }
      auto ok = RebuildSequence(node, std::move(elements));
      if (!ok) return ok;
      rebuilt = std::move(*ok);
    } else if (kind == Type::Kind::kMap || kind == Type::Kind::kObject) {
      Value::NamedValues entries;
      for (const auto& [name, entry] : inner.Entries()) {
        // Map entries are addressed with key steps and object attributes with attribute steps, so
        // fn sees paths that ValueAt accepts.
        auto out = TransformAt(entry, kind == Type::Kind::kMap ? path.Key(name) : path.Attribute(name), fn);
        if (!out) return out;
        entries.emplace(name, std::move(*out));
      }
      auto ok = RebuildNamed(node, std::move(entries));
      if (!ok) return ok;
      rebuilt = std::move(*ok);
    }
  }
  // fn receives the container after its children were replaced, not the original.
  auto replaced = fn(path, rebuilt);
  if (!replaced) return replaced;
  // The check is against the original node's type, so fn cannot change the type of a slot.
  if (auto ok = CheckSameType(path, node, *replaced); !ok) return std::unexpected(ok.error());
  return replaced;
}

Status WalkAt(const Value& node, const AttributePath& path, const WalkFunction& fn) {
  // fn sees each value before its children, and its bool answer decides whether to descend.
  auto descend = fn(path, node);
  if (!descend) return std::unexpected(descend.error());
  const Value& inner = node.Unwrap();
  // Null and unknown values have no children to visit, whatever fn answered.
  if (!*descend || !inner.IsKnown()) return Ok();
  const Type::Kind kind = inner.type().kind();
  if (IsSequence(kind)) {
    std::int64_t index = 0;
    for (const Value& element : inner.Elements()) {
      // The first failing child stops the walk, and its error is returned unchanged.
      if (auto ok = WalkAt(element, path.Index(index++), fn); !ok) return ok;
    }
  } else if (kind == Type::Kind::kMap || kind == Type::Kind::kObject) {
    for (const auto& [name, entry] : inner.Entries()) {
      const AttributePath child = kind == Type::Kind::kMap ? path.Key(name) : path.Attribute(name);
      if (auto ok = WalkAt(entry, child, fn); !ok) return ok;
    }
  }
  return Ok();
}

}  // namespace

Result<Value> ValueAt(const Value& root, const AttributePath& path) {
  // Copying a Value is cheap because the payload is shared.
  Value current = root;
  AttributePath here;
  for (const Step& step : path.steps()) {
    const Value& inner = current.Unwrap();
    if (inner.IsKnown()) {
      auto child = KnownChild(inner, step, here);
      if (!child) return child;
      current = std::move(*child);
    } else {
      // With no contents to step into, the child's type comes from the parent's type alone. For
      // example, a null object {a: string} with path .a gives Null(String()).
      auto type = ChildType(inner.type(), step, here);
      if (!type) return std::unexpected(type.error());
      current = inner.IsNull() ? Value::Null(std::move(*type)) : Value::Unknown(std::move(*type));
    }
    // here tracks the prefix already walked, so errors name the step's parent path.
    here = here.WithStep(step);
  }
  return current;
}

Result<Value> WithValueAt(const Value& root, const AttributePath& path, Value replacement) {
  // Starts from an empty path, so errors at the top level are reported "at the root".
  return ReplaceAt(root, path.steps(), AttributePath(), std::move(replacement));
}

Result<Value> Transform(const Value& root, const TransformFunction& fn) {
  return TransformAt(root, AttributePath(), fn);
}

Status Walk(const Value& root, const WalkFunction& fn) { return WalkAt(root, AttributePath(), fn); }

}  // namespace vantrel::tf

/*
 * Implements the immutable Terraform value. Factories build a Value from a declared type, a state
 * and a shared read-only payload, and every query first looks through a dynamic wrapper with
 * Unwrap. Collection factories check each element's type before building, while Object and Tuple
 * take their type from their parts. Accessors fall back to function-local static empty values when
 * the value is not known or holds another alternative, so a null payload is never dereferenced.
 * Equality checks declared types, then unwrapped states and concrete types, then contents, and
 * compares sets as multisets.
 */
#include "tfplugin/values/value.h"

#include <ostream>
#include <utility>
#include <variant>

#include "tfplugin/values/json_text.h"

namespace vantrel::tf {

// The contents of a known value; the alternative follows from the value's type. A dynamic
// wrapper holds the concrete value as its one `Value`.
struct Value::Payload {
  // List, set and tuple all use the vector alternative, and map and object both use NamedValues,
  // so the variant index alone cannot tell them apart; the owning Value's type does.
  std::variant<std::string, tf::Number, bool, std::vector<Value>, NamedValues, Value> data;
};

namespace {

// Function-local static built on first call, so Attribute can return a reference that outlives the
// call when a name is absent.
const Value& NullDynamic() {
  static const Value kNull = Value::Null(Type::Dynamic());
  return kNull;
}

// Stops at the first mismatch and reports its index. For example, list of string with {"a", 1}
// yields "list element 1 has type number, want string". An empty vector passes.
Status CheckElementTypes(std::string_view collection, const Type& element_type,
                         const std::vector<Value>& elements) {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    // Exact type equality, so an unwrapped string is rejected for a dynamic element type; only
    // values whose type is dynamic fit there.
    if (!(elements[i].type() == element_type)) {
      return std::unexpected(Error::New(std::string(collection) + " element " + std::to_string(i) +
                                        " has type " + elements[i].type().FriendlyName() +
                                        ", want " + element_type.FriendlyName()));
    }
  }
  return Ok();
}

// Multiset equality: each element of `a` matched with a distinct equal element of `b`.
bool SetElementsEqual(const std::vector<Value>& a, const std::vector<Value>& b) {
  if (a.size() != b.size()) return false;
  // Element-wise Value comparison, so equal order avoids the quadratic matching below.
  if (a == b) return true;  // the common case: the same order
  // Each element of b may be claimed once. With {a, a, b} against {a, b, b}, the second a finds no
  // unused a and the result is false, so multiplicity counts.
  std::vector<bool> used(b.size(), false);
  for (const Value& element : a) {
    bool matched = false;
    for (std::size_t j = 0; j < b.size(); ++j) {
      if (!used[j] && b[j] == element) {
        used[j] = true;
        matched = true;
        break;
      }
    }
    if (!matched) return false;
  }
  return true;
}

}  // namespace

// Callers pass a null payload for null and unknown states; only known values carry contents.
Value::Value(Type type, State state, std::shared_ptr<const Payload> payload)
    : type_(std::move(type)), state_(state), payload_(std::move(payload)) {}

Value Value::Null(Type type) { return Value(std::move(type), State::kNull, nullptr); }

Value Value::Unknown(Type type) { return Value(std::move(type), State::kUnknown, nullptr); }

Value Value::String(std::string value) {
  // Aggregate-initialising Payload from a string selects the string alternative of the variant.
  return Value(Type::String(), State::kKnown, std::make_shared<const Payload>(Payload{std::move(value)}));
}

Value Value::Number(tf::Number value) {
  return Value(Type::Number(), State::kKnown, std::make_shared<const Payload>(Payload{std::move(value)}));
}

// Integers are stored as tf::Number, so Int64(1) and a parsed "1.0" compare by Number's equality.
Value Value::Int64(std::int64_t value) { return Value::Number(tf::Number::FromInt64(value)); }

Value Value::Bool(bool value) {
  return Value(Type::Bool(), State::kKnown, std::make_shared<const Payload>(Payload{value}));
}

Result<Value> Value::List(Type element_type, std::vector<Value> elements) {
  if (auto ok = CheckElementTypes("list", element_type, elements); !ok) {
    return std::unexpected(ok.error());
  }
  return Value(Type::List(std::move(element_type)), State::kKnown,
               std::make_shared<const Payload>(Payload{std::move(elements)}));
}

Result<Value> Value::Set(Type element_type, std::vector<Value> elements) {
  if (auto ok = CheckElementTypes("set", element_type, elements); !ok) {
    return std::unexpected(ok.error());
  }
  return Value(Type::Set(std::move(element_type)), State::kKnown,
               std::make_shared<const Payload>(Payload{std::move(elements)}));
}

// Same rule as CheckElementTypes, but the error names the offending key instead of an index.
Result<Value> Value::Map(Type element_type, NamedValues entries) {
  for (const auto& [key, entry] : entries) {
    if (!(entry.type() == element_type)) {
      return std::unexpected(Error::New("map entry \"" + key + "\" has type " +
                                        entry.type().FriendlyName() + ", want " +
                                        element_type.FriendlyName()));
    }
  }
  return Value(Type::Map(std::move(element_type)), State::kKnown,
               std::make_shared<const Payload>(Payload{std::move(entries)}));
}

// Cannot fail, because the object type is derived from the attributes' own declared types.
Value Value::Object(NamedValues attributes) {
  Type::AttributeMap types;
  for (const auto& [name, attribute] : attributes) types.emplace(name, attribute.type());
  return Value(Type::Object(std::move(types)), State::kKnown,
               std::make_shared<const Payload>(Payload{std::move(attributes)}));
}

Value Value::Tuple(std::vector<Value> elements) {
  std::vector<Type> types;
  types.reserve(elements.size());
  for (const Value& element : elements) types.push_back(element.type());
  return Value(Type::Tuple(std::move(types)), State::kKnown,
               std::make_shared<const Payload>(Payload{std::move(elements)}));
}

Value Value::Dynamic(Value inner) {
  // Null, unknown and already wrapped dynamic values are returned unchanged. A wrapper therefore
  // never holds another dynamic-typed value, and a null dynamic stays untyped.
  if (inner.type().IsDynamic()) return inner;
  return Value(Type::Dynamic(), State::kKnown,
               std::make_shared<const Payload>(Payload{std::move(inner)}));
}

const Value& Value::Unwrap() const {
  // Only a known dynamic value has a payload holding the wrapped Value. Null or unknown dynamic
  // values have no payload and answer for themselves.
  if (state_ == State::kKnown && type_.IsDynamic()) return std::get<Value>(payload_->data);
  return *this;
}

// Dynamic(Null(String())) is itself in the known state, but these report the wrapped value's
// state, so it counts as null.
bool Value::IsNull() const { return Unwrap().state_ == State::kNull; }
bool Value::IsUnknown() const { return Unwrap().state_ == State::kUnknown; }
bool Value::IsKnown() const { return Unwrap().state_ == State::kKnown; }

bool Value::ContainsUnknown() const {
  const Value& self = Unwrap();
  if (self.state_ == State::kUnknown) return true;
  // Null values have no payload, so this return must come before the payload is read below.
  if (self.state_ == State::kNull) return false;
  // Safe to dereference here because only known values reach this point. Primitives match neither
  // branch and fall through to false.
  if (const auto* elements = std::get_if<std::vector<Value>>(&self.payload_->data)) {
    for (const Value& element : *elements) {
      if (element.ContainsUnknown()) return true;
    }
  }
  if (const auto* entries = std::get_if<NamedValues>(&self.payload_->data)) {
    for (const auto& [name, entry] : *entries) {
      if (entry.ContainsUnknown()) return true;
    }
  }
  return false;
}

const std::string& Value::AsString() const {
  // Static so a reference can be returned for null, unknown or non-string values.
  static const std::string kEmpty;
  const Value& self = Unwrap();
  if (self.state_ != State::kKnown) return kEmpty;
  const auto* text = std::get_if<std::string>(&self.payload_->data);
  return text != nullptr ? *text : kEmpty;
}

const tf::Number& Value::AsNumber() const {
  static const tf::Number kZero;
  const Value& self = Unwrap();
  if (self.state_ != State::kKnown) return kZero;
  const auto* number = std::get_if<tf::Number>(&self.payload_->data);
  return number != nullptr ? *number : kZero;
}

bool Value::AsBool() const {
  const Value& self = Unwrap();
  if (self.state_ != State::kKnown) return false;
  const auto* flag = std::get_if<bool>(&self.payload_->data);
  // A wrong alternative and a false bool both yield false.
  return flag != nullptr && *flag;
}

const std::vector<Value>& Value::Elements() const {
  static const std::vector<Value> kNone;
  const Value& self = Unwrap();
  if (self.state_ != State::kKnown) return kNone;
  const auto* elements = std::get_if<std::vector<Value>>(&self.payload_->data);
  return elements != nullptr ? *elements : kNone;
}

const Value::NamedValues& Value::Entries() const {
  static const NamedValues kNone;
  const Value& self = Unwrap();
  if (self.state_ != State::kKnown) return kNone;
  const auto* entries = std::get_if<NamedValues>(&self.payload_->data);
  return entries != nullptr ? *entries : kNone;
}

// Entries covers both maps and objects, so this also looks up map entries. Non-known values have
// no entries and always give the null dynamic.
const Value& Value::Attribute(std::string_view name) const {
  const NamedValues& entries = Entries();
  const auto it = entries.find(name);
  return it == entries.end() ? NullDynamic() : it->second;
}

bool Value::HasAttribute(std::string_view name) const { return Entries().contains(name); }

std::string Value::DebugString() const {
  const Value& self = Unwrap();
  if (self.state_ == State::kNull) return "null";
  if (self.state_ == State::kUnknown) return "(unknown)";
  std::string out;
  switch (self.type_.kind()) {
    case Type::Kind::kString:
      detail::AppendJsonString(out, self.AsString());
      return out;
    case Type::Kind::kNumber:
      return self.AsNumber().ToString();
    case Type::Kind::kBool:
      return self.AsBool() ? "true" : "false";
    case Type::Kind::kList:
    case Type::Kind::kSet:
    case Type::Kind::kTuple: {
      out = "[";
      for (const Value& element : self.Elements()) {
        // Any length above the opening bracket means an element is already written, so separators
        // go before every element but the first.
        if (out.size() > 1) out += ", ";
        out += element.DebugString();
      }
      return out + "]";
    }
    case Type::Kind::kMap:
    case Type::Kind::kObject: {
      out = "{";
      for (const auto& [name, entry] : self.Entries()) {
        // Map and object entries come out sorted by name, because NamedValues is a std::map.
        if (out.size() > 1) out += ", ";
        detail::AppendJsonString(out, name);
        out += " = " + entry.DebugString();
      }
      return out + "}";
    }
    case Type::Kind::kDynamic:
      // Unreachable in practice: Unwrap of a known dynamic value yields a wrapped value whose type
      // is never dynamic.
      break;  // unwrapped above
  }
  return out;
}

bool operator==(const Value& a, const Value& b) {
  // Declared types are compared before unwrapping, so String("x") and Dynamic(String("x")) differ.
  if (!(a.type_ == b.type_)) return false;
  const Value& x = a.Unwrap();
  const Value& y = b.Unwrap();
  if (x.state_ != y.state_) return false;
  // Null or unknown values are equal regardless of concrete type, so Null(Dynamic()) equals
  // Dynamic(Null(String())).
  if (x.state_ != Value::State::kKnown) return true;
  // Only reached for known values, where a dynamic slot may hold different concrete types, such as
  // "1" and 1.
  if (!(x.type_ == y.type_)) return false;
  // Copies share the payload pointer, so identical contents skip the deep comparison.
  if (x.payload_ == y.payload_) return true;
  if (x.type_.kind() == Type::Kind::kSet) {
    return SetElementsEqual(x.Elements(), y.Elements());
  }
  // The variant compares its index first, then contents. Numbers use Number's ==, and nested
  // Values recurse into this operator, so sets nested inside other values also ignore order.
  return x.payload_->data == y.payload_->data;
}

std::ostream& operator<<(std::ostream& out, const Value& value) { return out << value.DebugString(); }

}  // namespace vantrel::tf

#ifndef VANTREL_TFPLUGIN_VALUES_VALUE_H_
#define VANTREL_TFPLUGIN_VALUES_VALUE_H_

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "tfplugin/values/number.h"
#include "tfplugin/values/type.h"

namespace vantrel::tf {

// A Terraform value: null, unknown ("known after apply") or known, of a declared type.
//
// `type()` is always the type of the slot the value fills, so a value conforms to a schema
// exactly when its type equals the schema's type. A slot of type dynamic holds either an
// untyped null or unknown, or a wrapper around a value of a concrete type (made with
// `Dynamic`); the state queries and accessors look through that wrapper.
//
// Values are immutable and share their contents, so copies are cheap. Sets keep their
// elements in the order given; Terraform never sends duplicates, and equality ignores order.
class Value {
 public:
  // Entries of a map or attributes of an object, sorted by name bytewise.
  using NamedValues = std::map<std::string, Value, std::less<>>;

  // A null or unknown value of `type` (for dynamic: an untyped one).
  [[nodiscard]] static Value Null(Type type);
  [[nodiscard]] static Value Unknown(Type type);

  // Known primitives.
  [[nodiscard]] static Value String(std::string value);
  [[nodiscard]] static Value Number(tf::Number value);
  [[nodiscard]] static Value Int64(std::int64_t value);
  [[nodiscard]] static Value Bool(bool value);

  // Collections; each element's type must equal `element_type` (dynamic slots take values
  // made with `Dynamic`).
  [[nodiscard]] static Result<Value> List(Type element_type, std::vector<Value> elements);
  [[nodiscard]] static Result<Value> Set(Type element_type, std::vector<Value> elements);
  [[nodiscard]] static Result<Value> Map(Type element_type, NamedValues entries);

  // Structural values; the type follows from the parts.
  [[nodiscard]] static Value Object(NamedValues attributes);
  [[nodiscard]] static Value Tuple(std::vector<Value> elements);

  // `inner` placed in a slot of type dynamic. A value whose type is already dynamic is
  // returned as it is.
  [[nodiscard]] static Value Dynamic(Value inner);

  // The declared type of the slot this value fills.
  [[nodiscard]] const Type& type() const { return type_; }

  // Exactly one of these holds; a dynamic wrapper answers for the value it wraps.
  [[nodiscard]] bool IsNull() const;
  [[nodiscard]] bool IsUnknown() const;
  [[nodiscard]] bool IsKnown() const;
  // True when an unknown value appears anywhere in this value, including itself.
  [[nodiscard]] bool ContainsUnknown() const;
  // True when no unknown appears anywhere: what Terraform demands of applied and read state.
  [[nodiscard]] bool IsWhollyKnown() const { return !ContainsUnknown(); }

  // The value inside a dynamic wrapper, or this value itself.
  [[nodiscard]] const Value& Unwrap() const;

  // Contents of a known value. When the value is not known or has another kind these
  // return an empty string, zero, false, no elements or a null attribute: use them after
  // checking IsKnown() and type(), or convert with the typed wrappers in typed.h.
  [[nodiscard]] const std::string& AsString() const;
  [[nodiscard]] const tf::Number& AsNumber() const;
  [[nodiscard]] bool AsBool() const;
  // Elements of a list, set or tuple.
  [[nodiscard]] const std::vector<Value>& Elements() const;
  // Entries of a map or attributes of an object.
  [[nodiscard]] const NamedValues& Entries() const;
  // One attribute of an object (or entry of a map); a null dynamic value when absent.
  [[nodiscard]] const Value& Attribute(std::string_view name) const;
  // True when a known object (or map) has `name`.
  [[nodiscard]] bool HasAttribute(std::string_view name) const;

  // A short rendering for messages: null, (unknown), "text", 1.5, ["a", 2], {"k" = v}.
  [[nodiscard]] std::string DebugString() const;

  // Terraform's equality: the same declared type and, inside it, both null, both unknown, or
  // both known with the same concrete type and equal contents (numbers as Number compares
  // them, sets regardless of order).
  friend bool operator==(const Value& a, const Value& b);

 private:
  enum class State : std::uint8_t { kNull, kUnknown, kKnown };
  struct Payload;

  Value(Type type, State state, std::shared_ptr<const Payload> payload);

  Type type_;
  State state_;
  std::shared_ptr<const Payload> payload_;  // set only for known values
};

// Writes DebugString(), for test failure messages.
std::ostream& operator<<(std::ostream& out, const Value& value);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_VALUES_VALUE_H_

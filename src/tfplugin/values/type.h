#ifndef VANTREL_TFPLUGIN_VALUES_TYPE_H_
#define VANTREL_TFPLUGIN_VALUES_TYPE_H_

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"

namespace vantrel::tf {

// A Terraform type: the shape every value in a schema slot must have.
//
// Types are immutable values; compound types share their nodes, so copies are cheap.
// `dynamic` ("any type") marks a slot whose values carry their own concrete type.
class Type {
 public:
  // The kind of a type; compound kinds have element or attribute types.
  enum class Kind : std::uint8_t { kString, kNumber, kBool, kDynamic, kList, kSet, kMap, kObject, kTuple };

  // Attribute types of an object, sorted by name bytewise as Terraform sorts them.
  using AttributeMap = std::map<std::string, Type, std::less<>>;

  // The primitive types and the dynamic pseudo-type.
  [[nodiscard]] static Type String();
  [[nodiscard]] static Type Number();
  [[nodiscard]] static Type Bool();
  [[nodiscard]] static Type Dynamic();

  // Collections whose elements all have `element`.
  [[nodiscard]] static Type List(Type element);
  [[nodiscard]] static Type Set(Type element);
  [[nodiscard]] static Type Map(Type element);

  // Structural types: named attributes, or positional elements.
  [[nodiscard]] static Type Object(AttributeMap attributes);
  [[nodiscard]] static Type Tuple(std::vector<Type> elements);

  [[nodiscard]] Kind kind() const { return kind_; }
  // True for string, number and bool.
  [[nodiscard]] bool IsPrimitive() const;
  // True for list, set and map: the kinds with one element type.
  [[nodiscard]] bool IsCollection() const;
  // Shorthands for the two kinds most code asks about.
  [[nodiscard]] bool IsDynamic() const { return kind_ == Kind::kDynamic; }
  [[nodiscard]] bool IsObject() const { return kind_ == Kind::kObject; }

  // The element type of a list, set or map; dynamic for other kinds.
  [[nodiscard]] const Type& ElementType() const;
  // The attributes of an object; empty for other kinds.
  [[nodiscard]] const AttributeMap& Attributes() const;
  // The type of one attribute, or nullptr when this is not an object with that attribute.
  [[nodiscard]] const Type* AttributeType(std::string_view name) const;
  // The element types of a tuple; empty for other kinds.
  [[nodiscard]] const std::vector<Type>& TupleElements() const;

  // The compact type JSON Terraform reads from schemas, e.g. `["list","string"]`.
  [[nodiscard]] std::string ToJson() const;
  // A short human name for messages, e.g. "list of string".
  [[nodiscard]] std::string FriendlyName() const;

  // Structural equality: same kind and equal parts.
  friend bool operator==(const Type& a, const Type& b);

 private:
  struct Node;
  Type(Kind kind, std::shared_ptr<const Node> node) : kind_(kind), node_(std::move(node)) {}

  Kind kind_;
  std::shared_ptr<const Node> node_;  // null for primitives and dynamic
};

// Writes the type JSON, for test failure messages.
std::ostream& operator<<(std::ostream& out, const Type& type);

// Parses type JSON as Terraform writes it in schemas and dynamic values. Types nested deeper
// than 64 levels and object types with optional attributes (the three-element form, which
// only appears in type constraints) are refused.
[[nodiscard]] Result<Type> ParseTypeJson(std::string_view json);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_VALUES_TYPE_H_

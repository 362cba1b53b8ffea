/*
 * Builds, inspects, prints and parses Terraform types. Primitives and dynamic carry only a kind,
 * while compound kinds point at a shared immutable Node filled in by the factories, and accessors
 * read it back by kind. ToJson walks a type recursively, and ParseTypeJson parses JSON text with a
 * depth bound and then rebuilds the type through the same factories, so the two directions
 * round-trip.
 */
#include "tfplugin/values/type.h"

#include <ostream>
#include <utility>

#include "tfplugin/values/json_text.h"

namespace vantrel::tf {

// Compound types keep their parts here; primitives have no node at all.
struct Type::Node {
  // The element type of a list, set or map (one entry), or a tuple's element types.
  std::vector<Type> types;
  AttributeMap attributes;
};

namespace {

// Deep enough for any schema; shallow enough that recursion over a hostile type is safe.
constexpr int kMaxTypeDepth = 64;

// ElementType returns a reference, so non-collections need a Type that outlives the call; the
// function-local static is built once, on first use.
const Type& DynamicType() {
  static const Type kDynamic = Type::Dynamic();
  return kDynamic;
}

// Serves both the JSON tags and FriendlyName; the fallback after the switch is reached only for a
// Kind value outside the enumerators.
std::string_view PrimitiveName(Type::Kind kind) {
  switch (kind) {
    case Type::Kind::kString: return "string";
    case Type::Kind::kNumber: return "number";
    case Type::Kind::kBool: return "bool";
    case Type::Kind::kDynamic: return "dynamic";
    case Type::Kind::kList: return "list";
    case Type::Kind::kSet: return "set";
    case Type::Kind::kMap: return "map";
    case Type::Kind::kObject: return "object";
    case Type::Kind::kTuple: return "tuple";
  }
  return "?";
}

// Appends into one shared buffer through the recursion. Object attributes come out in AttributeMap
// order, sorted bytewise by name, so attributes given as size then name print as name then size.
void AppendTypeJson(std::string& out, const Type& type) {
  switch (type.kind()) {
    case Type::Kind::kString:
    case Type::Kind::kNumber:
    case Type::Kind::kBool:
    case Type::Kind::kDynamic:
      out.push_back('"');
      out.append(PrimitiveName(type.kind()));
      out.push_back('"');
      return;
    case Type::Kind::kList:
    case Type::Kind::kSet:
    case Type::Kind::kMap:
      out.append("[\"");
      out.append(PrimitiveName(type.kind()));
      out.append("\",");
      AppendTypeJson(out, type.ElementType());
      out.push_back(']');
      return;
    case Type::Kind::kObject: {
      out.append("[\"object\",{");
      bool first = true;
      for (const auto& [name, attribute] : type.Attributes()) {
        if (!first) out.push_back(',');
        first = false;
        detail::AppendJsonString(out, name);
        out.push_back(':');
        AppendTypeJson(out, attribute);
      }
      out.append("}]");
      return;
    }
    case Type::Kind::kTuple: {
      out.append("[\"tuple\",[");
      bool first = true;
      for (const Type& element : type.TupleElements()) {
        if (!first) out.push_back(',');
        first = false;
        AppendTypeJson(out, element);
      }
      out.append("]]");
      return;
    }
  }
}

std::unexpected<Error> TypeError(std::string_view what) {
  return std::unexpected(Error::New("invalid type JSON: " + std::string(what)));
}

// Recurses once per nested type with depth one higher, starting from 0. A string inside 64 lists
// reaches depth 64 and is accepted; inside 65 lists it reaches 65 and fails here. The first error
// ends the walk and is passed up unchanged.
Result<Type> TypeFromJson(const detail::JsonNode& node, int depth) {
  using JsonKind = detail::JsonNode::Kind;
  if (depth > kMaxTypeDepth) {
    return TypeError("type nested deeper than " + std::to_string(kMaxTypeDepth) + " levels");
  }
  if (node.kind == JsonKind::kString) {
    if (node.text == "string") return Type::String();
    if (node.text == "number") return Type::Number();
    if (node.text == "bool") return Type::Bool();
    if (node.text == "dynamic") return Type::Dynamic();
    return TypeError("unknown primitive type \"" + node.text + "\"");
  }
  // Inputs such as 42 or [] fail here.
  if (node.kind != JsonKind::kArray || node.elements.empty() ||
      node.elements[0].kind != JsonKind::kString) {
    return TypeError("a type must be a string or an array that starts with a type kind");
  }
  const std::string& kind = node.elements[0].text;
  const auto& args = node.elements;
  if (kind == "list" || kind == "set" || kind == "map") {
    // args counts the tag too, so one element type means a size of 2.
    if (args.size() != 2) return TypeError("\"" + kind + "\" needs exactly one element type");
    auto element = TypeFromJson(args[1], depth + 1);
    if (!element) return element;
    if (kind == "list") return Type::List(std::move(*element));
    if (kind == "set") return Type::Set(std::move(*element));
    return Type::Map(std::move(*element));
  }
  if (kind == "object") {
    // The three-element form is refused by its size alone, before its parts are looked at.
    if (args.size() == 3) {
      return TypeError("object types with optional attributes are not supported");
    }
    if (args.size() != 2 || args[1].kind != JsonKind::kObject) {
      return TypeError("\"object\" needs one JSON object of attribute types");
    }
    Type::AttributeMap attributes;
    for (const auto& member : args[1].members) {
      auto attribute = TypeFromJson(member.value, depth + 1);
      if (!attribute) return attribute;
      // emplace reports false for a key already present, so a JSON object that repeats a key is
      // refused instead of one entry winning.
      if (!attributes.emplace(member.key, std::move(*attribute)).second) {
        return TypeError("duplicate object attribute \"" + member.key + "\"");
      }
    }
    return Type::Object(std::move(attributes));
  }
  if (kind == "tuple") {
    if (args.size() != 2 || args[1].kind != JsonKind::kArray) {
      return TypeError("\"tuple\" needs one JSON array of element types");
    }
    std::vector<Type> elements;
    elements.reserve(args[1].elements.size());
    for (const auto& item : args[1].elements) {
      auto element = TypeFromJson(item, depth + 1);
      if (!element) return element;
      elements.push_back(std::move(*element));
    }
    return Type::Tuple(std::move(elements));
  }
  return TypeError("unknown type kind \"" + kind + "\"");
}

}  // namespace

Type Type::String() { return Type(Kind::kString, nullptr); }
Type Type::Number() { return Type(Kind::kNumber, nullptr); }
Type Type::Bool() { return Type(Kind::kBool, nullptr); }
Type Type::Dynamic() { return Type(Kind::kDynamic, nullptr); }

Type Type::List(Type element) {
  return Type(Kind::kList, std::make_shared<const Node>(Node{{std::move(element)}, {}}));
}

Type Type::Set(Type element) {
  return Type(Kind::kSet, std::make_shared<const Node>(Node{{std::move(element)}, {}}));
}

Type Type::Map(Type element) {
  return Type(Kind::kMap, std::make_shared<const Node>(Node{{std::move(element)}, {}}));
}

Type Type::Object(AttributeMap attributes) {
  return Type(Kind::kObject, std::make_shared<const Node>(Node{{}, std::move(attributes)}));
}

Type Type::Tuple(std::vector<Type> elements) {
  return Type(Kind::kTuple, std::make_shared<const Node>(Node{std::move(elements), {}}));
}

bool Type::IsPrimitive() const {
  return kind_ == Kind::kString || kind_ == Kind::kNumber || kind_ == Kind::kBool;
}

bool Type::IsCollection() const {
  return kind_ == Kind::kList || kind_ == Kind::kSet || kind_ == Kind::kMap;
}

const Type& Type::ElementType() const {
  // List, Set and Map always store exactly one entry in types, so front() is valid past this
  // check.
  if (!IsCollection()) return DynamicType();
  return node_->types.front();
}

const Type::AttributeMap& Type::Attributes() const {
  static const AttributeMap kNone;
  if (kind_ != Kind::kObject) return kNone;
  return node_->attributes;
}

const Type* Type::AttributeType(std::string_view name) const {
  if (kind_ != Kind::kObject) return nullptr;
  // std::less<> lets the map look up a string_view without building a std::string.
  const auto it = node_->attributes.find(name);
  return it == node_->attributes.end() ? nullptr : &it->second;
}

const std::vector<Type>& Type::TupleElements() const {
  static const std::vector<Type> kNone;
  if (kind_ != Kind::kTuple) return kNone;
  return node_->types;
}

std::string Type::ToJson() const {
  std::string out;
  AppendTypeJson(out, *this);
  return out;
}

// Only collections name their element, so a map of list of bool reads "map of list of bool" while
// any object reads just "object".
std::string Type::FriendlyName() const {
  if (IsCollection()) {
    return std::string(PrimitiveName(kind_)) + " of " + ElementType().FriendlyName();
  }
  return std::string(PrimitiveName(kind_));
}

bool operator==(const Type& a, const Type& b) {
  if (a.kind_ != b.kind_) return false;
  // Equal pointers mean equal parts; this also covers two primitives of one kind, whose nodes are
  // both null.
  if (a.node_ == b.node_) return true;
  if (a.node_ == nullptr || b.node_ == nullptr) return false;
  // Vector and map equality call operator== on each part, so the comparison recurses through the
  // whole type.
  return a.node_->types == b.node_->types && a.node_->attributes == b.node_->attributes;
}

std::ostream& operator<<(std::ostream& out, const Type& type) { return out << type.ToJson(); }

Result<Type> ParseTypeJson(std::string_view json) {
  // One JSON level more than type levels: an object type's attributes sit in a JSON object.
  auto node = detail::ParseJsonText(json, 2 * kMaxTypeDepth + 2);
  // JSON syntax errors get the same prefix as TypeError, so every parse failure starts with
  // "invalid type JSON".
  if (!node) return std::unexpected(Error::Wrap("invalid type JSON", node.error()));
  return TypeFromJson(*node, 0);
}

}  // namespace vantrel::tf

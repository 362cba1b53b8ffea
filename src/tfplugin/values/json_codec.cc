/*
 * Converts Values to and from JSON text. Encoding walks the Value recursively into a string.
 * Decoding first parses the text into a JsonNode tree, then a Decoder walks that tree against the
 * expected Type. Both directions extend an AttributePath at every step, so a failure deep inside a
 * value is reported under the path of the element that caused it. Errors from the text parser
 * carry a byte offset rather than a path, because they arise before any Type is applied.
 */
#include "tfplugin/values/json_codec.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "tfplugin/values/attribute_path.h"
#include "tfplugin/values/json_text.h"

namespace vantrel::tf {
namespace {

using detail::JsonNode;

// Values nest up to 64 levels; a dynamic slot adds a {"value":…,"type":…} level of its own.
constexpr int kMaxJsonNesting = 128;

// A failure at the root shows only the message; anywhere deeper, the rendered path is prefixed,
// e.g. "disks[0].name: an unknown value cannot be written as JSON".
std::unexpected<Error> JsonCodecFail(const AttributePath& path, const std::string& what) {
  return std::unexpected(Error::New(path.IsRoot() ? what : path.ToString() + ": " + what));
}

// ---- Encoding ----

Status JsonCodecEncode(std::string& out, const Value& value, const AttributePath& path) {
  // Only a dynamic slot holding a concretely typed value is wrapped, with the type written from
  // the inner value. A dynamic-typed value whose unwrapped type is still dynamic, such as
  // Value::Null(Type::Dynamic()), falls through and is written as plain null.
  if (value.type().IsDynamic() && !value.Unwrap().type().IsDynamic()) {
    out += "{\"value\":";
    // The inner value is encoded under the same path, so the wrapper object adds no step to error
    // paths.
    if (auto ok = JsonCodecEncode(out, value.Unwrap(), path); !ok) return ok;
    out += ",\"type\":" + value.Unwrap().type().ToJson() + "}";
    return Ok();
  }
  // Unknown is checked before null, so it is refused at whatever depth it sits.
  if (value.IsUnknown()) return JsonCodecFail(path, "an unknown value cannot be written as JSON");
  if (value.IsNull()) {
    out += "null";
    return Ok();
  }
  switch (value.type().kind()) {
    case Type::Kind::kString:
      detail::AppendJsonString(out, value.AsString());
      return Ok();
    case Type::Kind::kNumber:
      // A number reaches the output as Number::ToString text, so it keeps every digit and never
      // passes through a double.
      if (value.AsNumber().IsInfinity())
        return JsonCodecFail(path, "infinity cannot be written as JSON");
      out += value.AsNumber().ToString();
      return Ok();
    case Type::Kind::kBool:
      out += value.AsBool() ? "true" : "false";
      return Ok();
    case Type::Kind::kList:
    case Type::Kind::kSet:
    case Type::Kind::kTuple: {
      out.push_back('[');
      // Lists, sets and tuples all become JSON arrays; the running index only names the element in
      // an error path.
      std::int64_t index = 0;
      for (const Value& element : value.Elements()) {
        if (index > 0) out.push_back(',');
        if (auto ok = JsonCodecEncode(out, element, path.Index(index++)); !ok) return ok;
      }
      out.push_back(']');
      return Ok();
    }
    case Type::Kind::kMap:
    case Type::Kind::kObject: {
      // Maps and objects share one JSON shape; the kind decides whether an error path shows
      // tags["k"] or disks.name.
      const bool is_map = value.type().kind() == Type::Kind::kMap;
      out.push_back('{');
      bool first = true;
      // Members are written in the order Entries() yields them.
      for (const auto& [name, entry] : value.Entries()) {
        if (!first) out.push_back(',');
        first = false;
        detail::AppendJsonString(out, name);
        out.push_back(':');
        if (auto ok = JsonCodecEncode(out, entry, is_map ? path.Key(name) : path.Attribute(name));
            !ok)
          return ok;
      }
      out.push_back('}');
      return Ok();
    }
    case Type::Kind::kDynamic:
      break;  // handled above
  }
  return Ok();
}

// ---- Decoding ----

std::string_view JsonCodecKindName(JsonNode::Kind kind) {
  switch (kind) {
    case JsonNode::Kind::kNull: return "null";
    case JsonNode::Kind::kBool: return "a bool";
    case JsonNode::Kind::kNumber: return "a number";
    case JsonNode::Kind::kString: return "a string";
    case JsonNode::Kind::kArray: return "an array";
    case JsonNode::Kind::kObject: return "an object";
  }
  return "?";
}

std::unexpected<Error> JsonCodecMismatch(const AttributePath& path, const Type& type,
                                         const JsonNode& node) {
  return JsonCodecFail(
      path, type.FriendlyName() + " is required, got " + std::string(JsonCodecKindName(node.kind)));
}

class Decoder {
 public:
  explicit Decoder(JsonDecodeOptions options) : options_(options) {}

  Result<Value> Decode(const JsonNode& node, const Type& type, const AttributePath& path) const {
    // JSON null becomes a null of the requested type for every kind, dynamic included, before any
    // shape check. A dynamic slot may therefore be a bare null with no wrapper.
    if (node.kind == JsonNode::Kind::kNull) return Value::Null(type);
    switch (type.kind()) {
      case Type::Kind::kString: return DecodeString(node, path);
      case Type::Kind::kNumber: return DecodeNumber(node, path);
      case Type::Kind::kBool: return DecodeBool(node, path);
      case Type::Kind::kDynamic: return DecodeDynamic(node, path);
      case Type::Kind::kList:
      case Type::Kind::kSet:
      case Type::Kind::kTuple: return DecodeSequence(node, type, path);
      case Type::Kind::kMap: return DecodeMap(node, type, path);
      case Type::Kind::kObject: return DecodeObject(node, type, path);
    }
    // Reached only for a type kind the switch does not list.
    return JsonCodecMismatch(path, type, node);
  }

 private:
  static Result<Value> DecodeString(const JsonNode& node, const AttributePath& path) {
    switch (node.kind) {
      case JsonNode::Kind::kString:
      // A number is kept exactly as its source text, so "12.50" decodes as the string "12.50", not
      // "12.5".
      case JsonNode::Kind::kNumber: return Value::String(node.text);
      case JsonNode::Kind::kBool: return Value::String(node.boolean ? "true" : "false");
      default:
        return JsonCodecMismatch(path, Type::String(), node);
    }
  }

  static Result<Value> DecodeNumber(const JsonNode& node, const AttributePath& path) {
    if (node.kind != JsonNode::Kind::kNumber && node.kind != JsonNode::Kind::kString) {
      return JsonCodecMismatch(path, Type::Number(), node);
    }
    // A string node is accepted too, but its text must still parse as a number. "lots" fails here
    // with the parse error appended.
    auto number = Number::Parse(node.text);
    if (!number) return JsonCodecFail(path, "number is required: " + number.error().message());
    return Value::Number(std::move(*number));
  }

  static Result<Value> DecodeBool(const JsonNode& node, const AttributePath& path) {
    if (node.kind == JsonNode::Kind::kBool) return Value::Bool(node.boolean);
    if (node.kind == JsonNode::Kind::kString || node.kind == JsonNode::Kind::kNumber) {
      // Matching is on the exact text, so only these four spellings convert; "1.0" or "yes" is an
      // error.
      if (node.text == "true" || node.text == "1") return Value::Bool(true);
      if (node.text == "false" || node.text == "0") return Value::Bool(false);
      return JsonCodecFail(path, "bool is required, got \"" + node.text + "\"");
    }
    return JsonCodecMismatch(path, Type::Bool(), node);
  }

  Result<Value> DecodeDynamic(const JsonNode& node, const AttributePath& path) const {
    const JsonNode* type_node = nullptr;
    const JsonNode* value_node = nullptr;
    if (node.kind != JsonNode::Kind::kObject) {
      return JsonCodecFail(path, "a dynamic value must be an object with \"value\" and \"type\"");
    }
    for (const auto& member : node.members) {
      // Each member must be "type" or "value", in either order, and each may appear only once; any
      // other key fails.
      const JsonNode** slot = member.key == "type" ? &type_node : member.key == "value" ? &value_node : nullptr;
      if (slot == nullptr)
        return JsonCodecFail(path, "invalid key \"" + member.key + "\" in a dynamic value");
      if (*slot != nullptr)
        return JsonCodecFail(path, "duplicate key \"" + member.key + "\" in a dynamic value");
      *slot = &member.value;
    }
    if (type_node == nullptr) return JsonCodecFail(path, "missing type in a dynamic value");
    if (value_node == nullptr) return JsonCodecFail(path, "missing value in a dynamic value");
    // The type is parsed from the raw source text of the "type" member, not from the decoded node.
    auto type = ParseTypeJson(type_node->raw);
    if (!type) return JsonCodecFail(path, type.error().message());
    // The inner value is decoded against the declared type under the same path, so errors inside
    // it name no wrapper step.
    auto inner = Decode(*value_node, *type, path);
    if (!inner) return inner;
    return Value::Dynamic(std::move(*inner));
  }

  Result<Value> DecodeSequence(const JsonNode& node, const Type& type, const AttributePath& path) const {
    if (node.kind != JsonNode::Kind::kArray) return JsonCodecMismatch(path, type, node);
    const bool is_tuple = type.kind() == Type::Kind::kTuple;
    const auto& tuple_types = type.TupleElements();
    // A tuple must match its declared length exactly; for a list or a set, any length is accepted.
    if (is_tuple && node.elements.size() != tuple_types.size()) {
      return JsonCodecFail(path, "a tuple of length " + std::to_string(tuple_types.size()) +
                                     " is required (" + std::to_string(node.elements.size()) +
                                     " given)");
    }
    std::vector<Value> elements;
    elements.reserve(node.elements.size());
    for (std::size_t i = 0; i < node.elements.size(); ++i) {
      // A tuple element takes the type at its own position, while a list or set element takes the
      // single element type.
      const Type& element_type = is_tuple ? tuple_types[i] : type.ElementType();
      auto element = Decode(node.elements[i], element_type, path.Index(static_cast<std::int64_t>(i)));
      if (!element) return element;
      elements.push_back(std::move(*element));
    }
    switch (type.kind()) {
      case Type::Kind::kList: return Value::List(type.ElementType(), std::move(elements));
      case Type::Kind::kSet: return Value::Set(type.ElementType(), std::move(elements));
      default: return Value::Tuple(std::move(elements));
    }
  }

  Result<Value> DecodeMap(const JsonNode& node, const Type& type, const AttributePath& path) const {
    if (node.kind != JsonNode::Kind::kObject) return JsonCodecMismatch(path, type, node);
    Value::NamedValues entries;
    for (const auto& member : node.members) {
      // A repeated key is refused before its value is decoded, and the error names the map itself,
      // e.g. "tags: duplicate map key "a"".
      if (entries.contains(member.key))
        return JsonCodecFail(path, "duplicate map key \"" + member.key + "\"");
      auto entry = Decode(member.value, type.ElementType(), path.Key(member.key));
      if (!entry) return entry;
      entries.emplace(member.key, std::move(*entry));
    }
    return Value::Map(type.ElementType(), std::move(entries));
  }

  Result<Value> DecodeObject(const JsonNode& node, const Type& type, const AttributePath& path) const {
    if (node.kind != JsonNode::Kind::kObject) return JsonCodecMismatch(path, type, node);
    Value::NamedValues attributes;
    for (const auto& member : node.members) {
      const Type* attribute_type = type.AttributeType(member.key);
      if (attribute_type == nullptr) {
        // In lenient mode the whole member is skipped without being decoded, so nothing inside it
        // can fail.
        if (options_.ignore_undefined_attributes) continue;
        return JsonCodecFail(path, "unsupported attribute \"" + member.key + "\"");
      }
      // The undefined check runs first, so in lenient mode a repeated undefined key is skipped
      // rather than reported as a duplicate.
      if (attributes.contains(member.key))
        return JsonCodecFail(path, "duplicate attribute \"" + member.key + "\"");
      auto attribute = Decode(member.value, *attribute_type, path.Attribute(member.key));
      if (!attribute) return attribute;
      attributes.emplace(member.key, std::move(*attribute));
    }
    // Attributes the JSON leaves out become typed nulls. The result therefore holds every
    // attribute of the type, and its type equals the requested one.
    for (const auto& [name, attribute_type] : type.Attributes()) {
      if (!attributes.contains(name)) attributes.emplace(name, Value::Null(attribute_type));
    }
    return Value::Object(std::move(attributes));
  }

  JsonDecodeOptions options_;
};

}  // namespace

Result<std::string> EncodeJson(const Value& value) {
  std::string out;
  if (auto ok = JsonCodecEncode(out, value, AttributePath()); !ok)
    return std::unexpected(ok.error());
  return out;
}

Result<Value> DecodeJson(std::string_view json, const Type& type, JsonDecodeOptions options) {
  // Malformed text and nesting beyond kMaxJsonNesting fail here, before any type is applied.
  auto node = detail::ParseJsonText(json, kMaxJsonNesting);
  if (!node) return std::unexpected(node.error());
  return Decoder(options).Decode(*node, type, AttributePath());
}

}  // namespace vantrel::tf

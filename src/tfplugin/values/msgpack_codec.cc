/*
 * Converts Terraform values to and from MessagePack. Encoding walks a Value recursively through a
 * msgpack-cxx packer whose sink appends to one output string, so PackFloat64 can add bytes to that
 * same string between packer calls. Decoding first builds a depth-bounded MsgpackNode tree with
 * detail::ParseMsgpack, then walks it against the expected Type, extending the attribute path on
 * the way down so every error names its location. Numbers pick among integer, float64 and
 * decimal-string forms when written and accept any of them when read.
 */
#include "tfplugin/values/msgpack_codec.h"

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include <msgpack.hpp>

#include "tfplugin/values/attribute_path.h"
#include "tfplugin/values/msgpack_tree.h"

namespace vantrel::tf {
namespace {

using detail::MsgpackNode;

// Far deeper than any schema nests; shallow enough to bound recursion on hostile input.
constexpr int kMaxNesting = 64;

// ---- Encoding ----

// The byte sink msgpack-cxx's packer writes to; the packer does not buffer, so we may also
// append to `out` directly between its calls.
struct StringSink {
  // Points at the caller's string; the sink owns nothing and must not outlive it.
  std::string* out;
  void write(const char* data, std::size_t size) { out->append(data, size); }
};

using Packer = msgpack::packer<StringSink>;

// Writes `d` as float64 (cb + 8 bytes big-endian). Not msgpack-cxx's pack_double: version
// 4.1 turns integral doubles into ints and, for 2^64, converts out of range (undefined
// behaviour that writes a wrong number), while Terraform wants a float64 here.
void PackFloat64(std::string& out, double d) {
  // Emits the IEEE bits most significant byte first, so 0.5 (bits 0x3FE0000000000000) becomes
  // 0xcb, then 3f e0 and six zero bytes.
  const auto bits = std::bit_cast<std::uint64_t>(d);
  out.push_back(static_cast<char>(0xcb));
  for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<char>((bits >> shift) & 0xff));
}

// msgpack lengths are 32-bit; Terraform's gRPC message limit keeps real values far below.
std::uint32_t Length(std::size_t size) { return static_cast<std::uint32_t>(size); }

void PackString(Packer& packer, std::string_view text) {
  // pack_str writes only the header; the body must follow at once with the same length.
  packer.pack_str(Length(text.size()));
  packer.pack_str_body(text.data(), Length(text.size()));
}

void PackNumber(Packer& packer, std::string& out, const Number& number) {
  // Tries the exact forms in order: any int64 as an integer, which msgpack-cxx writes in its
  // smallest encoding, then values above int64 range as unsigned, then an exact double, else
  // decimal text. So 2^64 fits neither integer type but is an exact double, while 2^64+1 and 0.1
  // fall through to a string.
  if (const auto i = number.ToInt64()) {
    packer.pack_int64(*i);
  } else if (const auto u = number.ToUint64()) {
    packer.pack_uint64(*u);
  } else if (const auto d = number.ToExactDouble()) {
    // Takes `out` because the float64 bytes bypass the packer and go straight into the shared
    // string.
    PackFloat64(out, *d);
  } else {
    PackString(packer, number.ToString());
  }
}

void MsgpackCodecEncode(Packer& packer, std::string& out, const Value& value) {
  // Checked before unknown and null so a dynamic slot holding a typed null or unknown still gets
  // its [type, value] wrapper; per the tests, a null or unknown whose own type is dynamic is
  // written as plain nil or the extension.
  if (value.type().IsDynamic() && !value.Unwrap().type().IsDynamic()) {
    // A concrete value in a dynamic slot carries its type along.
    const std::string type_json = value.Unwrap().type().ToJson();
    packer.pack_array(2);
    // The type JSON goes out as bin, which the decoder accepts because IsText counts binary as
    // text.
    packer.pack_bin(Length(type_json.size()));
    packer.pack_bin_body(type_json.data(), Length(type_json.size()));
    MsgpackCodecEncode(packer, out, value.Unwrap());
    return;
  }
  if (value.IsUnknown()) {
    // Extension type 0 with one zero payload byte, written as the three bytes d4 00 00.
    packer.pack_ext(1, 0);
    packer.pack_ext_body("\0", 1);
    return;
  }
  if (value.IsNull()) {
    packer.pack_nil();
    return;
  }
  switch (value.type().kind()) {
    case Type::Kind::kString:
      PackString(packer, value.AsString());
      return;
    case Type::Kind::kNumber:
      PackNumber(packer, out, value.AsNumber());
      return;
    case Type::Kind::kBool:
      if (value.AsBool()) {
        packer.pack_true();
      } else {
        packer.pack_false();
      }
      return;
    case Type::Kind::kList:
    case Type::Kind::kSet:
    case Type::Kind::kTuple:
      // Lists, sets and tuples share the array form; the decoder tells them apart only by the
      // expected type.
      packer.pack_array(Length(value.Elements().size()));
      for (const Value& element : value.Elements()) MsgpackCodecEncode(packer, out, element);
      return;
    case Type::Kind::kMap:
    case Type::Kind::kObject:
      // Names are written in the order Entries() yields them, which the tests show is sorted.
      packer.pack_map(Length(value.Entries().size()));
      for (const auto& [name, entry] : value.Entries()) {
        PackString(packer, name);
        MsgpackCodecEncode(packer, out, entry);
      }
      return;
    case Type::Kind::kDynamic:
      return;  // handled above
  }
}

// ---- Decoding ----

std::string_view MsgpackCodecKindName(MsgpackNode::Kind kind) {
  // Integer and float widths each collapse to one word so messages stay independent of the wire
  // form.
  switch (kind) {
    case MsgpackNode::Kind::kNil: return "nil";
    case MsgpackNode::Kind::kBool: return "a bool";
    case MsgpackNode::Kind::kUnsigned:
    case MsgpackNode::Kind::kSigned: return "an integer";
    case MsgpackNode::Kind::kFloat32:
    case MsgpackNode::Kind::kFloat64: return "a float";
    case MsgpackNode::Kind::kString: return "a string";
    case MsgpackNode::Kind::kBinary: return "binary data";
    case MsgpackNode::Kind::kExtension: return "an extension";
    case MsgpackNode::Kind::kArray: return "an array";
    case MsgpackNode::Kind::kMap: return "a map";
  }
  return "?";
}

std::unexpected<Error> MsgpackCodecFail(const AttributePath& path, const std::string& what) {
  // At the root the message stands alone; below it the path is prefixed, as in "vios[1].name:
  // string is required".
  return std::unexpected(Error::New(path.IsRoot() ? what : path.ToString() + ": " + what));
}

std::unexpected<Error> MsgpackCodecMismatch(const AttributePath& path, const Type& type,
                                            const MsgpackNode& node) {
  return MsgpackCodecFail(path, type.FriendlyName() + " is required, got " +
                                    std::string(MsgpackCodecKindName(node.kind)));
}

bool IsText(const MsgpackNode& node) {
  // String values, map keys, attribute names and dynamic type JSON may each arrive as str or bin.
  return node.kind == MsgpackNode::Kind::kString || node.kind == MsgpackNode::Kind::kBinary;
}

// Declared ahead because the element, map, object and dynamic helpers recurse through it.
Result<Value> Decode(const MsgpackNode& node, const Type& type, const AttributePath& path);

Result<Value> DecodeNumber(const MsgpackNode& node, const AttributePath& path) {
  // Accepts every numeric kind and decimal strings; binary is not taken here even though string
  // values accept it.
  switch (node.kind) {
    case MsgpackNode::Kind::kUnsigned:
      return Value::Number(Number::FromUint64(node.unsigned_value));
    case MsgpackNode::Kind::kSigned:
      return Value::Number(Number::FromInt64(node.signed_value));
    case MsgpackNode::Kind::kFloat32:
    case MsgpackNode::Kind::kFloat64: {
      auto number = Number::FromDouble(node.float_value);
      // FromDouble can refuse a float; the tests show a NaN rejected this way.
      if (!number) return MsgpackCodecFail(path, number.error().message());
      return Value::Number(std::move(*number));
    }
    case MsgpackNode::Kind::kString: {
      auto number = Number::Parse(node.bytes);
      // Decimal text keeps values beyond double range, such as 1e400, exact.
      if (!number) return MsgpackCodecFail(path, "number is required: " + number.error().message());
      return Value::Number(std::move(*number));
    }
    default:
      return MsgpackCodecMismatch(path, Type::Number(), node);
  }
}

// Elements of an array; a tuple passes its element types, a list or set its one element type.
Result<std::vector<Value>> DecodeElements(const MsgpackNode& node, const AttributePath& path,
                                          const Type& element_type,
                                          const std::vector<Type>* tuple_types) {
  std::vector<Value> elements;
  elements.reserve(node.children.size());
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    // For tuples the caller has already matched the child count to the element-type count, so this
    // index stays in range.
    const Type& type = tuple_types != nullptr ? (*tuple_types)[i] : element_type;
    // Each element gets an indexed path so nested errors read like "vios[1].name".
    auto element = Decode(node.children[i], type, path.Index(static_cast<std::int64_t>(i)));
    if (!element) return std::unexpected(element.error());
    elements.push_back(std::move(*element));
  }
  return elements;
}

Result<Value> DecodeMap(const MsgpackNode& node, const Type& type, const AttributePath& path) {
  Value::NamedValues entries;
  // Children alternate key and value; the i + 1 bound keeps the value read inside the vector.
  for (std::size_t i = 0; i + 1 < node.children.size(); i += 2) {
    const MsgpackNode& key = node.children[i];
    if (!IsText(key))
      return MsgpackCodecFail(
          path, "map keys must be strings, got " + std::string(MsgpackCodecKindName(key.kind)));
    const std::string name(key.bytes);
    // A repeated key is an error rather than a later value silently winning.
    if (entries.contains(name)) return MsgpackCodecFail(path, "duplicate map key \"" + name + "\"");
    auto entry = Decode(node.children[i + 1], type.ElementType(), path.Key(name));
    if (!entry) return entry;
    entries.emplace(name, std::move(*entry));
  }
  return Value::Map(type.ElementType(), std::move(entries));
}

Result<Value> DecodeObject(const MsgpackNode& node, const Type& type, const AttributePath& path) {
  const auto& attribute_types = type.Attributes();
  Value::NamedValues attributes;
  for (std::size_t i = 0; i + 1 < node.children.size(); i += 2) {
    const MsgpackNode& key = node.children[i];
    if (!IsText(key)) {
      return MsgpackCodecFail(path, "object attribute names must be strings, got " +
                                        std::string(MsgpackCodecKindName(key.kind)));
    }
    const std::string name(key.bytes);
    const Type* attribute_type = type.AttributeType(name);
    // Unknown names are refused before the duplicate check, so a repeated unknown name reports as
    // unsupported.
    if (attribute_type == nullptr)
      return MsgpackCodecFail(path, "unsupported attribute \"" + name + "\"");
    if (attributes.contains(name))
      return MsgpackCodecFail(path, "duplicate attribute \"" + name + "\"");
    auto attribute = Decode(node.children[i + 1], *attribute_type, path.Attribute(name));
    if (!attribute) return attribute;
    attributes.emplace(name, std::move(*attribute));
  }
  // Once all pairs are read, every declared attribute must be present. With kResource and only id
  // and name given, this reports 3 required, 2 given and "size" missing.
  for (const auto& [name, attribute_type] : attribute_types) {
    if (!attributes.contains(name)) {
      return MsgpackCodecFail(path, "an object with " + std::to_string(attribute_types.size()) +
                                        " attributes is required (" +
                                        std::to_string(attributes.size()) +
                                        " given): attribute \"" + name + "\" is missing");
    }
  }
  return Value::Object(std::move(attributes));
}

Result<Value> DecodeDynamic(const MsgpackNode& node, const AttributePath& path) {
  // A dynamic nil carries no type to wrap, so it is a null of dynamic type.
  if (node.kind == MsgpackNode::Kind::kNil) return Value::Null(Type::Dynamic());
  if (node.kind != MsgpackNode::Kind::kArray || node.children.size() != 2 || !IsText(node.children[0])) {
    return MsgpackCodecFail(path,
                            "a dynamic value must be a two-element array of type JSON and value");
  }
  // Errors in the type JSON are reported at the current path.
  auto type = ParseTypeJson(node.children[0].bytes);
  if (!type) return MsgpackCodecFail(path, type.error().message());
  // The inner value keeps the same path, so its errors do not mention the wrapper.
  auto inner = Decode(node.children[1], *type, path);
  if (!inner) return inner;
  return Value::Dynamic(std::move(*inner));
}

Result<Value> Decode(const MsgpackNode& node, const Type& type, const AttributePath& path) {
  // Checked first so any extension code, with any payload, becomes unknown of the expected type,
  // dynamic slots included.
  if (node.kind == MsgpackNode::Kind::kExtension) return Value::Unknown(type);
  // Comes before the nil check because DecodeDynamic handles nil itself.
  if (type.IsDynamic()) return DecodeDynamic(node, path);
  if (node.kind == MsgpackNode::Kind::kNil) return Value::Null(type);
  switch (type.kind()) {
    case Type::Kind::kString:
      if (!IsText(node)) return MsgpackCodecMismatch(path, type, node);
      return Value::String(std::string(node.bytes));
    case Type::Kind::kNumber:
      return DecodeNumber(node, path);
    case Type::Kind::kBool:
      if (node.kind != MsgpackNode::Kind::kBool) return MsgpackCodecMismatch(path, type, node);
      return Value::Bool(node.boolean);
    case Type::Kind::kList:
    case Type::Kind::kSet: {
      if (node.kind != MsgpackNode::Kind::kArray) return MsgpackCodecMismatch(path, type, node);
      auto elements = DecodeElements(node, path, type.ElementType(), nullptr);
      if (!elements) return std::unexpected(elements.error());
      return type.kind() == Type::Kind::kList ? Value::List(type.ElementType(), std::move(*elements))
                                              : Value::Set(type.ElementType(), std::move(*elements));
    }
    case Type::Kind::kTuple: {
      if (node.kind != MsgpackNode::Kind::kArray) return MsgpackCodecMismatch(path, type, node);
      const auto& types = type.TupleElements();
      // Checking the length here lets DecodeElements index the tuple's types directly.
      if (node.children.size() != types.size()) {
        return MsgpackCodecFail(path, "a tuple of length " + std::to_string(types.size()) +
                                          " is required (" + std::to_string(node.children.size()) +
                                          " given)");
      }
      auto elements = DecodeElements(node, path, type, &types);
      if (!elements) return std::unexpected(elements.error());
      return Value::Tuple(std::move(*elements));
    }
    case Type::Kind::kMap:
      if (node.kind != MsgpackNode::Kind::kMap) return MsgpackCodecMismatch(path, type, node);
      return DecodeMap(node, type, path);
    case Type::Kind::kObject:
      if (node.kind != MsgpackNode::Kind::kMap) return MsgpackCodecMismatch(path, type, node);
      return DecodeObject(node, type, path);
    case Type::Kind::kDynamic:
      break;  // handled above
  }
  return MsgpackCodecMismatch(path, type, node);
}

}  // namespace

// The packer writes through the sink into `out`, and PackFloat64 appends to the same string, so
// both add to one buffer in call order.
std::string EncodeMsgpack(const Value& value) {
  std::string out;
  StringSink sink{&out};
  Packer packer(sink);
  MsgpackCodecEncode(packer, out, value);
  return out;
}

Result<Value> DecodeMsgpack(std::string_view bytes, const Type& type) {
  // Truncation, trailing bytes, invalid bytes and nesting past kMaxNesting fail here, before any
  // type checking.
  auto tree = detail::ParseMsgpack(bytes, kMaxNesting);
  if (!tree) return std::unexpected(tree.error());
  // Starts at the root path, so top-level errors carry no prefix.
  return Decode(*tree, type, AttributePath());
}

}  // namespace vantrel::tf

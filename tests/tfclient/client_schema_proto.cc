/*
 * Converts a GetProviderSchema schema message into a ClientSchema. FromProto checks the block and
 * then hands its attributes to AttributesFromProto. That function converts each attribute with
 * AttributeFromProto, which either parses the type JSON or recurses through NestingFromProto and
 * AttributesFromProto into the nested attributes. The first failing attribute stops the
 * conversion. Each level wraps the error with "attribute <name>", so a nested failure reads
 * "attribute outer: attribute inner: …".
 */
#include "tfclient/client_schema_proto.h"

#include <string>
#include <utility>
#include <vector>

#include "proto/tfplugin6.pb.h"
#include "tfplugin/values/type.h"

namespace vantrel::tfclient {
namespace {

using ProtoAttribute = tfplugin6::Schema::Attribute;
using ProtoObject = tfplugin6::Schema::Object;

// Declared ahead because AttributeFromProto and AttributesFromProto call each other for nested
// attributes.
Result<std::vector<ClientAttribute>> AttributesFromProto(
    const google::protobuf::RepeatedPtrField<ProtoAttribute>& attributes);

Result<Nesting> NestingFromProto(ProtoObject::NestingMode mode) {
  switch (mode) {
    case ProtoObject::SINGLE:
      return Nesting::kSingle;
    case ProtoObject::LIST:
      return Nesting::kList;
    case ProtoObject::SET:
      return Nesting::kSet;
    case ProtoObject::MAP:
      return Nesting::kMap;
    // Catches the unset value 0 and any number outside the enum; the message carries the number,
    // e.g. "invalid nesting mode 0" for a nested_type whose nesting was never set.
    default:
      return std::unexpected(
          Error::New("invalid nesting mode " + std::to_string(static_cast<int>(mode))));
  }
}

Result<ClientAttribute> AttributeFromProto(const ProtoAttribute& proto) {
  ClientAttribute attribute;
  attribute.name = proto.name();
  // The flags are copied as sent, without checking that their combination is one Mode allows.
  attribute.required = proto.required();
  attribute.optional = proto.optional();
  attribute.computed = proto.computed();
  attribute.sensitive = proto.sensitive();
  attribute.write_only = proto.write_only();
  attribute.description = proto.description();
  // `type` holds JSON bytes, so an empty string means no plain type. Equal booleans then mean both
  // or neither are present.
  const bool has_type = !proto.type().empty();
  if (has_type == proto.has_nested_type()) {
    return std::unexpected(Error::New(has_type ? "both type and nested_type are set"
                                               : "neither type nor nested_type is set"));
  }
  if (has_type) {
    auto type = tf::ParseTypeJson(proto.type());
    // The parse error passes through unchanged; AttributesFromProto adds the attribute name around
    // it.
    if (!type) return std::unexpected(type.error());
    attribute.type = std::move(*type);
    return attribute;
  }
  auto nesting = NestingFromProto(proto.nested_type().nesting());
  if (!nesting) return std::unexpected(nesting.error());
  auto nested = AttributesFromProto(proto.nested_type().attributes());
  if (!nested) return std::unexpected(nested.error());
  attribute.nested = ClientNestedType{.nesting = *nesting, .attributes = std::move(*nested)};
  return attribute;
}

Result<std::vector<ClientAttribute>> AttributesFromProto(
    const google::protobuf::RepeatedPtrField<ProtoAttribute>& attributes) {
  std::vector<ClientAttribute> out;
  // The repeated field's size is an int, hence the cast.
  out.reserve(static_cast<std::size_t>(attributes.size()));
  for (const ProtoAttribute& proto : attributes) {
    auto attribute = AttributeFromProto(proto);
    if (!attribute)
      return std::unexpected(Error::Wrap("attribute " + proto.name(), attribute.error()));
    out.push_back(std::move(*attribute));
  }
  return out;
}

}  // namespace

Result<ClientSchema> FromProto(const tfplugin6::Schema& schema) {
  if (!schema.has_block()) return std::unexpected(Error::New("schema has no block"));
  // Only the first nested block is named in the error, even when there are several.
  if (schema.block().block_types_size() > 0) {
    return std::unexpected(Error::New("nested block \"" +
                                      schema.block().block_types(0).type_name() +
                                      "\" is not supported by the test client"));
  }
  auto attributes = AttributesFromProto(schema.block().attributes());
  if (!attributes) return std::unexpected(attributes.error());
  // The version is copied so that state upgrades can target it.
  return ClientSchema{.version = schema.version(),
                      .attributes = std::move(*attributes),
                      .description = schema.block().description()};
}

}  // namespace vantrel::tfclient

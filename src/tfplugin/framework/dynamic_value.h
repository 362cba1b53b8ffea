#ifndef VANTREL_TFPLUGIN_FRAMEWORK_DYNAMIC_VALUE_H_
#define VANTREL_TFPLUGIN_FRAMEWORK_DYNAMIC_VALUE_H_

// The protocol's DynamicValue: a value as msgpack or JSON bytes, decoded against the type
// of the schema it belongs to.

#include <string>

#include "common/error.h"
#include "tfplugin/values/type.h"
#include "tfplugin/values/value.h"

namespace vantrel::tf {

// The bytes of one DynamicValue message, as the gRPC adapter copies them in and out.
struct DynamicValue {
  std::string msgpack;
  std::string json;

  friend bool operator==(const DynamicValue&, const DynamicValue&) = default;
};

// Decodes `value` against `type`: msgpack when present, else JSON, else (both empty, as
// Terraform sends an unset message) a null of `type`.
[[nodiscard]] Result<Value> DecodeDynamicValue(const DynamicValue& value, const Type& type);

// `value` as a DynamicValue holding msgpack, the form every response uses.
[[nodiscard]] DynamicValue EncodeDynamicValue(const Value& value);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_FRAMEWORK_DYNAMIC_VALUE_H_

/*
 * Converts between protocol DynamicValue bytes and Values; input prefers msgpack, and output is
 * always msgpack.
 */
#include "tfplugin/framework/dynamic_value.h"

#include "tfplugin/values/json_codec.h"
#include "tfplugin/values/msgpack_codec.h"

namespace vantrel::tf {

Result<Value> DecodeDynamicValue(const DynamicValue& value, const Type& type) {
  // When both fields are set, the JSON is ignored.
  if (!value.msgpack.empty()) return DecodeMsgpack(value.msgpack, type);
  if (!value.json.empty()) return DecodeJson(value.json, type);
  return Value::Null(type);
}

DynamicValue EncodeDynamicValue(const Value& value) {
  return DynamicValue{EncodeMsgpack(value), ""};
}

}  // namespace vantrel::tf

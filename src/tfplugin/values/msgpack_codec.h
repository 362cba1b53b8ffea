#ifndef VANTREL_TFPLUGIN_VALUES_MSGPACK_CODEC_H_
#define VANTREL_TFPLUGIN_VALUES_MSGPACK_CODEC_H_

// Values in the MessagePack form of DynamicValue.msgpack, the form Terraform sends and
// expects on every plan, apply and read.

#include <string>
#include <string_view>

#include "common/error.h"
#include "tfplugin/values/type.h"
#include "tfplugin/values/value.h"

namespace vantrel::tf {

// Encodes `value` against its own (declared) type as Terraform's encoder does: null as nil,
// unknown as the extension `d4 00 00`, object attributes and map keys sorted, dynamic slots
// as [type JSON as bin, value]. Integers in int64 or uint64 range become msgpack integers in
// their smallest form, other numbers a double when one holds them exactly, else a decimal
// string.
[[nodiscard]] std::string EncodeMsgpack(const Value& value);

// Decodes msgpack `bytes` against `type`. Any extension is an unknown value (refinements
// are read past and dropped); numbers may be any integer, float32, float64 or a decimal
// string; an object must have exactly the type's attributes. Bad input of any kind,
// including truncation and nesting deeper than 64 levels, is an error naming the path.
[[nodiscard]] Result<Value> DecodeMsgpack(std::string_view bytes, const Type& type);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_VALUES_MSGPACK_CODEC_H_

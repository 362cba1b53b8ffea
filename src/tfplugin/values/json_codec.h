#ifndef VANTREL_TFPLUGIN_VALUES_JSON_CODEC_H_
#define VANTREL_TFPLUGIN_VALUES_JSON_CODEC_H_

// Values in the JSON form Terraform uses for raw state (UpgradeResourceState) and for
// DynamicValue.json.

#include <string>
#include <string_view>

#include "common/error.h"
#include "tfplugin/values/type.h"
#include "tfplugin/values/value.h"

namespace vantrel::tf {

// How DecodeJson treats object attributes that the type does not define.
struct JsonDecodeOptions {
  // Skip them (raw state written by an older schema) instead of failing.
  bool ignore_undefined_attributes = false;
};

// Encodes `value` as compact JSON: numbers as plain decimals at full precision, object
// attributes and map keys sorted, a dynamic slot as {"value":v,"type":T}. JSON has no
// unknown and no infinity, so a value containing either is an error.
[[nodiscard]] Result<std::string> EncodeJson(const Value& value);

// Decodes JSON against `type` as terraform-plugin-go does: object attributes missing from
// the JSON become null, numbers keep every digit, a string type also takes a number or bool
// (as text), a number also takes a decimal string, a bool also takes "true"/"false"/"1"/"0".
// Nesting deeper than 64 levels and malformed JSON are errors naming the path.
[[nodiscard]] Result<Value> DecodeJson(std::string_view json, const Type& type,
                                       JsonDecodeOptions options = {});

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_VALUES_JSON_CODEC_H_

// libFuzzer target for the decoders that read what Terraform (or an attacker posing as it)
// sends: msgpack and JSON values against a schema-like type, and type JSON.
//
// Besides "never crash, never leak, never allocate without bound" (the sanitizers and
// libFuzzer's limits watch that), every successful decode must survive a round trip:
// encoding what was decoded and decoding it again gives an equal value. A broken invariant
// aborts, so libFuzzer records the input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tfplugin/values/json_codec.h"
#include "tfplugin/values/msgpack_codec.h"
#include "tfplugin/values/type.h"
#include "tfplugin/values/value.h"

namespace {

using vantrel::tf::Type;
using vantrel::tf::Value;

// Shaped like a resource schema: primitives, a map, a list of nested objects with a set,
// a tuple, dynamic slots at several depths.
Type SchemaType() {
  const Type disk = Type::Object({
      {"name", Type::String()},
      {"gb", Type::Number()},
      {"paths", Type::Set(Type::String())},
  });
  const Type slot = Type::Object({{"any", Type::Dynamic()}, {"ids", Type::List(Type::Number())}});
  return Type::Object({
      {"id", Type::String()},
      {"memory", Type::Number()},
      {"enabled", Type::Bool()},
      {"tags", Type::Map(Type::String())},
      {"disks", Type::List(disk)},
      {"pair", Type::Tuple({Type::String(), Type::Number()})},
      {"extra", Type::Dynamic()},
      {"slots", Type::Map(Type::List(slot))},
  });
}

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckMsgpackRoundTrip(const Value& value) {
  const auto again = vantrel::tf::DecodeMsgpack(vantrel::tf::EncodeMsgpack(value), value.type());
  Require(again.has_value() && *again == value);
}

void FuzzMsgpack(std::string_view bytes, const Type& type) {
  const auto value = vantrel::tf::DecodeMsgpack(bytes, type);
  if (!value) return;
  Require(value->type() == type);
  CheckMsgpackRoundTrip(*value);
  // JSON cannot hold unknowns or infinities; anything else it writes must read back.
  if (const auto json = vantrel::tf::EncodeJson(*value)) {
    Require(vantrel::tf::DecodeJson(*json, type).has_value());
  }
}

void FuzzJson(std::string_view text, const Type& type, bool ignore_undefined) {
  const auto value = vantrel::tf::DecodeJson(text, type, {.ignore_undefined_attributes = ignore_undefined});
  if (!value) return;
  Require(value->type() == type && value->IsWhollyKnown());
  CheckMsgpackRoundTrip(*value);
  const auto json = vantrel::tf::EncodeJson(*value);
  if (!json) return;  // infinity from a msgpack-only form cannot occur here, but stay total
  const auto again = vantrel::tf::DecodeJson(*json, type);
  Require(again.has_value() && *again == *value);
}

void FuzzTypeJson(std::string_view text) {
  const auto type = vantrel::tf::ParseTypeJson(text);
  if (!type) return;
  const auto again = vantrel::tf::ParseTypeJson(type->ToJson());
  Require(again.has_value() && *again == *type);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Type kSchema = SchemaType();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  FuzzMsgpack(input, kSchema);
  FuzzMsgpack(input, Type::Dynamic());
  FuzzJson(input, kSchema, false);
  FuzzJson(input, kSchema, true);
  FuzzJson(input, Type::Dynamic(), false);
  FuzzTypeJson(input);
  return 0;
}

// Value-level helpers of the checks: reading attributes, type conformance, and finding
// write-only and unknown values.

#include "tfclient/check_internal.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/go_format.h"
#include "tfclient/cty_format.h"

namespace vantrel::tfclient::detail {
namespace {

// Recursive walk that adds one PathError per mismatch rather than stopping at the first. A dynamic
// wanted type accepts anything, and equal types end the walk at once.
void CheckValuesConformance(const tf::Type& given, const tf::Type& want, const std::string& path,
                            PathErrors& errors) {
  if (want.IsDynamic() || given == want) return;
  // For example, given {a, c} against want {a, b} yields unsupported "c" and missing "b" at the
  // same path, then recurses into a alone.
  if (given.IsObject() && want.IsObject()) {
    // cty reports unsupported and missing attributes only when the counts differ; a renamed
    // attribute would then pass unreported, so both are always reported here.
    for (const auto& [name, type] : given.Attributes()) {
      if (want.AttributeType(name) == nullptr) {
        errors.push_back({path, "unsupported attribute " + GoQuote(name)});
      }
    }
    for (const auto& [name, type] : want.Attributes()) {
      if (given.AttributeType(name) == nullptr) {
        errors.push_back({path, "missing required attribute " + GoQuote(name)});
      }
    }
    // Recursion only goes into attributes both sides have. The path grows by .name, so .vios
    // becomes .vios.name one level down.
    for (const auto& [name, type] : want.Attributes()) {
      if (const tf::Type* given_type = given.AttributeType(name)) {
        CheckValuesConformance(*given_type, type, path + "." + name, errors);
      }
    }
    return;
  }
  // Lists, sets and maps of the same kind compare element types. A type has no concrete index, so
  // the step is written as [(not yet known)].
  if (given.kind() == want.kind() && given.IsCollection()) {
    CheckValuesConformance(given.ElementType(), want.ElementType(), path + "[(not yet known)]",
                           errors);
    return;
  }
  // Every other mismatch is one error naming both types, including a list against a set, an object
  // against a map, or a primitive against an object.
  errors.push_back({path, want.FriendlyName() + " required, but received " + given.FriendlyName()});
}

// Paths start empty and gain .name per attribute plus an index step per element. A write-only
// attribute in element 0 of a nested list vios reads .vios[0].secret.
void CollectWriteOnly(const std::vector<ClientAttribute>& attributes, const tf::Value& object,
                      const std::string& path, std::vector<std::string>& out) {
  for (const ClientAttribute& attribute : attributes) {
    // AttributeOf yields null or unknown when the parent is, so null and unknown parents need no
    // separate handling here.
    const tf::Value value = AttributeOf(object, attribute.name, attribute.ImpliedType());
    const std::string here = path + "." + attribute.name;
    if (attribute.write_only && !value.IsNull()) out.push_back(here);
    // An unknown nested value has no elements to walk. An unknown write-only value is not null, so
    // the check above has already reported it.
    if (!attribute.nested || !value.IsKnown()) continue;
    const std::vector<ClientAttribute>& nested = attribute.nested->attributes;
    switch (attribute.nested->nesting) {
      case Nesting::kSingle:
        CollectWriteOnly(nested, value, here, out);
        break;
      case Nesting::kList:
      case Nesting::kSet:
        for (std::size_t i = 0; i < value.Elements().size(); ++i) {
          const tf::Value& element = value.Elements()[i];
          // List elements are named by position and set elements by their own value.
          const std::string step =
              attribute.nested->nesting == Nesting::kList
                  ? IndexStepText(tf::Value::Int64(static_cast<std::int64_t>(i)))
                  : IndexStepText(element);
          CollectWriteOnly(nested, element, here + step, out);
        }
        break;
      case Nesting::kMap:
        for (const auto& [key, element] : value.Entries()) {
          CollectWriteOnly(nested, element, here + IndexStepText(tf::Value::String(key)), out);
        }
        break;
    }
  }
}

void CollectUnknown(const tf::Value& value, const std::string& path,
                    std::vector<std::string>& out) {
  // The tests below read the unwrapped value. The recursion passes the original entries, which are
  // unwrapped again one level down.
  const tf::Value& v = value.Unwrap();
  // An unknown is reported once and not entered, so a wholly unknown list yields one path and none
  // for its elements. Null values add nothing.
  if (v.IsUnknown()) {
    out.push_back(path);
    return;
  }
  if (v.IsNull()) return;
  switch (v.type().kind()) {
    case tf::Type::Kind::kObject:
      for (const auto& [name, entry] : v.Entries()) CollectUnknown(entry, path + "." + name, out);
      return;
    case tf::Type::Kind::kMap:
      for (const auto& [key, entry] : v.Entries()) {
        CollectUnknown(entry, path + IndexStepText(tf::Value::String(key)), out);
      }
      return;
    case tf::Type::Kind::kList:
    case tf::Type::Kind::kTuple:
      for (std::size_t i = 0; i < v.Elements().size(); ++i) {
        CollectUnknown(v.Elements()[i],
                       path + IndexStepText(tf::Value::Int64(static_cast<std::int64_t>(i))), out);
      }
      return;
    case tf::Type::Kind::kSet:
      // cty identifies a set element by its own value.
      for (const tf::Value& element : v.Elements()) {
        CollectUnknown(element, path + IndexStepText(element), out);
      }
      return;
    // Other kinds hold no nested values to visit.
    default:
      return;
  }
}

}  // namespace

std::string FormatError(const PathError& error) {
  // A root error has an empty path and reads as the message alone. FormatErrorPrefixed keeps the
  // ": " even then.
  if (error.path.empty()) return error.message;
  return error.path + ": " + error.message;
}

std::string FormatErrorPrefixed(const PathError& error, std::string_view prefix) {
  return std::string(prefix) + error.path + ": " + error.message;
}

// A null or unknown parent yields a value of the requested type rather than failing. A known
// object without the attribute yields null of that type.
tf::Value AttributeOf(const tf::Value& object, std::string_view name, const tf::Type& type) {
  if (object.IsNull()) return tf::Value::Null(type);
  if (object.IsUnknown()) return tf::Value::Unknown(type);
  if (!object.HasAttribute(name)) return tf::Value::Null(type);
  return object.Attribute(name);
}

PathErrors TypeConformance(const tf::Type& given, const tf::Type& want) {
  PathErrors errors;
  CheckValuesConformance(given, want, "", errors);
  return errors;
}

std::vector<std::string> WriteOnlyValuePaths(const std::vector<ClientAttribute>& attributes,
                                             const tf::Value& object) {
  std::vector<std::string> out;
  CollectWriteOnly(attributes, object, "", out);
  return out;
}

std::vector<std::string> UnknownValuePaths(const tf::Value& value) {
  std::vector<std::string> out;
  CollectUnknown(value, "", out);
  return out;
}

}  // namespace vantrel::tfclient::detail

/*
 * Walks a configuration value alongside the schema's attributes and records read-only, required
 * and deprecation diagnostics. ValidateConfigAgainstSchema starts ValidateObject at the root path.
 * ValidateObject takes each attribute's value through AttributeOf and hands it to
 * ValidateAttribute. ValidateAttribute checks that attribute and, for a known nested attribute,
 * calls back into ValidateObject for each nested object, with the path extended by attribute,
 * index or map key. Diagnostics therefore come out in schema attribute order, depth first.
 */
#include "tfplugin/framework/config_validation.h"

#include <cstdint>

namespace vantrel::tf {
namespace {

// The attribute `name` of an object that may be null or unknown, as the framework reads it:
// null and unknown objects have null and unknown attributes.
Value AttributeOf(const Value& object, const Attribute& attribute) {
  // A null object, or a value that is not an object at all, gives a null attribute; only an object
  // that gets past this check and is unknown gives an unknown one.
  if (object.IsNull() || !object.type().IsObject()) return Value::Null(attribute.ImpliedType());
  if (object.IsUnknown()) return Value::Unknown(attribute.ImpliedType());
  return object.Attribute(attribute.name);
}

// Declared ahead because ValidateObject and ValidateAttribute call each other for nested
// attributes.
void ValidateAttribute(const Attribute& attribute, const AttributePath& path, const Value& value,
                       Diagnostics& diagnostics);

void ValidateObject(const std::vector<Attribute>& attributes, const AttributePath& path,
                    const Value& object, Diagnostics& diagnostics) {
  for (const Attribute& attribute : attributes) {
    ValidateAttribute(attribute, path.Attribute(attribute.name), AttributeOf(object, attribute),
                      diagnostics);
  }
}

void ValidateAttribute(const Attribute& attribute, const AttributePath& path, const Value& value,
                       Diagnostics& diagnostics) {
  // Unknown is not null, so a computed-only attribute set from an unknown expression is reported
  // too, while computed and optional attributes may be set.
  if (attribute.computed && !attribute.optional && !value.IsNull()) {
    diagnostics.AddAttributeError(
        path, "Invalid Configuration for Read-Only Attribute",
        "Cannot set value for this attribute as the provider has marked it as read-only. Remove "
        "the configuration line setting the value.\n\nRefer to the provider documentation or "
        "contact the provider developers for additional information about configurable and "
        "read-only attributes that are supported.");
  }
  // Only null counts as missing: a required attribute whose value is still unknown passes.
  if (attribute.required && value.IsNull()) {
    diagnostics.AddAttributeError(
        path, "Missing Configuration for Required Attribute",
        "Must set a configuration value for the " + path.ToString() +
            " attribute as the provider has marked it as required.\n\nRefer to the provider "
            "documentation or contact the provider developers for additional information about "
            "configurable attributes that are required.");
  }
  // Only a known nested value is walked, and each recursion carries the full path, e.g.
  // vios[1].name for the name of the second list element.
  if (attribute.nested && value.IsKnown()) {
    const std::vector<Attribute>& nested = attribute.nested->attributes;
    switch (attribute.nested->nesting) {
      case NestingMode::kSingle:
        ValidateObject(nested, path, value, diagnostics);
        break;
      case NestingMode::kList:
      case NestingMode::kSet:
        // Set elements are addressed by position as well, in the order Elements() yields them.
        for (std::size_t i = 0; i < value.Elements().size(); ++i) {
          ValidateObject(nested, path.Index(static_cast<std::int64_t>(i)), value.Elements()[i],
                         diagnostics);
        }
        break;
      case NestingMode::kMap:
        for (const auto& [key, element] : value.Entries()) {
          ValidateObject(nested, path.Key(key), element, diagnostics);
        }
        break;
    }
  }
  // Any non-null value triggers the warning, an unknown one included.
  if (!attribute.deprecation_message.empty() && !value.IsNull()) {
    diagnostics.AddAttributeWarning(path, "Attribute Deprecated", attribute.deprecation_message);
  }
}

}  // namespace

void ValidateConfigAgainstSchema(const Schema& schema, const Value& config,
                                 Diagnostics& diagnostics) {
  // The root path is empty, so top-level attributes are reported under their bare name.
  ValidateObject(schema.attributes, AttributePath(), config, diagnostics);
}

}  // namespace vantrel::tf

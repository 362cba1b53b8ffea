// The value Terraform proposes to the provider before it plans (objchange.ProposedNew):
// configured values, with computed values the configuration leaves unset kept from the prior
// state, merged element by element inside nested attributes.

#include "tfclient/terraform_checks.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tfclient/check_internal.h"

namespace vantrel::tfclient {
namespace {

using detail::AttributeOf;

Result<tf::Value> MergeAttributes(const std::vector<ClientAttribute>& attributes,
                                  const tf::Value& prior, const tf::Value& config);

// True when a prior nested value holds a non-null attribute that only configuration can
// set: then the attribute was configured before, and a null config now means "remove it"
// rather than "keep what the provider computed".
bool HoldsConfiguredValue(const ClientNestedType& nested, const tf::Value& value) {
  if (!value.IsKnown()) return false;
  std::vector<tf::Value> objects;
  if (nested.nesting == Nesting::kSingle) {
    objects.push_back(value);
  } else if (nested.nesting == Nesting::kMap) {
    for (const auto& [key, entry] : value.Entries()) objects.push_back(entry);
  } else {
    objects = value.Elements();
  }
  for (const tf::Value& object : objects) {
    if (!object.IsKnown()) continue;
    for (const ClientAttribute& attribute : nested.attributes) {
      const tf::Value& child = object.Attribute(attribute.name);
      if (child.IsNull()) continue;
      if (attribute.nested ? HoldsConfiguredValue(*attribute.nested, child) : !attribute.computed) {
        return true;
      }
    }
  }
  return false;
}

bool PriorFitsObject(const std::vector<ClientAttribute>& attributes, const tf::Value& prior,
                     const tf::Value& config);

// Whether a prior attribute value can have come from the configured one, only computed
// values being filled in where the configuration is null.
bool PriorFitsAttribute(const ClientAttribute& attribute, const tf::Value& prior,
                        const tf::Value& config) {
  if (prior == config) return true;
  // Nested sets cannot be correlated any further.
  if (config.type().kind() == tf::Type::Kind::kSet) return false;
  if (!attribute.nested) return attribute.computed && config.IsNull();
  if (!prior.IsKnown()) return true;
  const ClientNestedType& nested = *attribute.nested;
  if (nested.nesting == Nesting::kSingle) return PriorFitsObject(nested.attributes, prior, config);
  const tf::Type object_type = nested.ObjectType();
  if (nested.nesting == Nesting::kMap) {
    for (const auto& [key, prior_entry] : prior.Entries()) {
      if (config.IsNull() || (config.IsKnown() && !config.HasAttribute(key))) return false;
      const tf::Value config_entry =
          config.IsUnknown() ? tf::Value::Unknown(object_type) : config.Attribute(key);
      if (!PriorFitsObject(nested.attributes, prior_entry, config_entry)) return false;
    }
    return true;
  }
  for (std::size_t i = 0; i < prior.Elements().size(); ++i) {
    if (config.IsNull() || (config.IsKnown() && i >= config.Elements().size())) return false;
    const tf::Value config_element =
        config.IsUnknown() ? tf::Value::Unknown(object_type) : config.Elements()[i];
    if (!PriorFitsObject(nested.attributes, prior.Elements()[i], config_element)) return false;
  }
  return true;
}

bool PriorFitsObject(const std::vector<ClientAttribute>& attributes, const tf::Value& prior,
                     const tf::Value& config) {
  if (prior == config || !prior.IsKnown()) return true;
  for (const ClientAttribute& attribute : attributes) {
    if (config.IsNull()) return false;
    if (!PriorFitsAttribute(attribute, prior.Attribute(attribute.name),
                            AttributeOf(config, attribute.name, attribute.ImpliedType()))) {
      return false;
    }
  }
  return true;
}

Result<tf::Value> MergeObject(const std::vector<ClientAttribute>& attributes,
                              const tf::Value& prior, const tf::Value& config) {
  if (config.IsNull()) return config;
  return MergeAttributes(attributes, prior, config);
}

// Elements correlated by index; configured elements beyond the prior ones are taken as they
// are (their computed attributes null, not unknown).
Result<tf::Value> MergeList(const ClientNestedType& nested, const tf::Value& prior,
                            const tf::Value& config) {
  if (config.IsNull() || config.Elements().empty()) return config;
  const tf::Type object_type = nested.ObjectType();
  std::vector<tf::Value> merged;
  for (std::size_t i = 0; i < config.Elements().size(); ++i) {
    const tf::Value& config_element = config.Elements()[i];
    if (!prior.IsUnknown() && (prior.IsNull() || i >= prior.Elements().size())) {
      merged.push_back(config_element);
      continue;
    }
    const tf::Value prior_element =
        prior.IsUnknown() ? tf::Value::Unknown(object_type) : prior.Elements()[i];
    auto element = MergeObject(nested.attributes, prior_element, config_element);
    if (!element) return element;
    merged.push_back(std::move(*element));
  }
  return tf::Value::List(object_type, std::move(merged));
}

// Entries correlated by key.
Result<tf::Value> MergeMap(const ClientNestedType& nested, const tf::Value& prior,
                           const tf::Value& config) {
  if (!config.IsKnown() || config.Entries().empty()) return config;
  tf::Value::NamedValues merged;
  for (const auto& [key, config_entry] : config.Entries()) {
    // An unknown prior has no entries to correlate with here (unlike lists).
    if (!prior.HasAttribute(key)) {
      merged.emplace(key, config_entry);
      continue;
    }
    auto entry = MergeObject(nested.attributes, prior.Attribute(key), config_entry);
    if (!entry) return entry;
    merged.emplace(key, std::move(*entry));
  }
  return tf::Value::Map(nested.ObjectType(), std::move(merged));
}

// Elements correlated with the first unused prior element they could have produced.
Result<tf::Value> MergeSet(const ClientNestedType& nested, const tf::Value& prior,
                           const tf::Value& config) {
  if (!config.IsKnown() || config.Elements().empty()) return config;
  const tf::Type object_type = nested.ObjectType();
  const std::vector<tf::Value>& prior_elements = prior.Elements();
  std::vector<bool> used(prior_elements.size(), false);
  std::vector<tf::Value> merged;
  for (const tf::Value& config_element : config.Elements()) {
    tf::Value prior_element = tf::Value::Null(object_type);
    for (std::size_t i = 0; i < prior_elements.size(); ++i) {
      if (!used[i] && PriorFitsObject(nested.attributes, prior_elements[i], config_element)) {
        prior_element = prior_elements[i];
        used[i] = true;
        break;
      }
    }
    auto element = MergeObject(nested.attributes, prior_element, config_element);
    if (!element) return element;
    // A set holds each known value once.
    const bool duplicate =
        element->IsWhollyKnown() && std::ranges::find(merged, *element) != merged.end();
    if (!duplicate) merged.push_back(std::move(*element));
  }
  return tf::Value::Set(object_type, std::move(merged));
}

Result<tf::Value> MergeNested(const ClientNestedType& nested, const tf::Value& prior,
                              const tf::Value& config) {
  if (config.IsUnknown()) return config;
  switch (nested.nesting) {
    case Nesting::kSingle:
      return MergeObject(nested.attributes, prior, config);
    case Nesting::kList:
      return MergeList(nested, prior, config);
    case Nesting::kMap:
      return MergeMap(nested, prior, config);
    case Nesting::kSet:
      return MergeSet(nested, prior, config);
  }
  return config;
}

Result<tf::Value> MergeAttributes(const std::vector<ClientAttribute>& attributes,
                                  const tf::Value& prior, const tf::Value& config) {
  tf::Value::NamedValues merged;
  for (const ClientAttribute& attribute : attributes) {
    const tf::Type type = attribute.ImpliedType();
    const tf::Value prior_value = AttributeOf(prior, attribute.name, type);
    const tf::Value config_value = AttributeOf(config, attribute.name, type);
    if (attribute.computed && config_value.IsNull()) {
      const bool configured_before = attribute.optional && attribute.nested &&
                                     HoldsConfiguredValue(*attribute.nested, prior_value);
      merged.emplace(attribute.name, configured_before ? config_value : prior_value);
    } else if (attribute.nested) {
      auto value = MergeNested(*attribute.nested, prior_value, config_value);
      if (!value) return value;
      merged.emplace(attribute.name, std::move(*value));
    } else {
      merged.emplace(attribute.name, config_value);
    }
  }
  return tf::Value::Object(std::move(merged));
}

Status CheckType(std::string_view what, const tf::Value& value, const tf::Type& want) {
  if (value.type() == want) return Ok();
  const detail::PathErrors errors = detail::TypeConformance(value.type(), want);
  return std::unexpected(
      Error::New(std::string(what) + " does not have the schema's type" +
                 (errors.empty() ? "" : ": " + detail::FormatError(errors.front()))));
}

Result<tf::Value> Propose(const ClientSchema& schema, const tf::Value& prior,
                          const tf::Value& config) {
  if (config.IsNull() || config.IsUnknown()) return prior;
  return MergeAttributes(schema.attributes, prior, config);
}

}  // namespace

Result<tf::Value> ProposedNewState(const ClientSchema& schema, const tf::Value& prior,
                                   const tf::Value& config) {
  const tf::Type type = schema.ImpliedType();
  if (auto ok = CheckType("prior state", prior, type); !ok) return std::unexpected(ok.error());
  if (auto ok = CheckType("config", config, type); !ok) return std::unexpected(ok.error());
  // Without prior state Terraform merges with an object whose attributes are all null, which
  // is what reading attributes from the null prior yields.
  return Propose(schema, prior, config);
}

Result<tf::Value> PlannedDataSourceState(const ClientSchema& schema, const tf::Value& config) {
  const tf::Type type = schema.ImpliedType();
  if (auto ok = CheckType("config", config, type); !ok) return std::unexpected(ok.error());
  // An unknown prior makes every value that would come from the prior state unknown.
  return Propose(schema, tf::Value::Unknown(type), config);
}

}  // namespace vantrel::tfclient

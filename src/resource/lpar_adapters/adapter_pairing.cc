/*
 * Matches each configured element of a nested list to at most one prior element: first by the
 * identity key, then, for elements without a known key, by equal configured fields. It then builds
 * the planned list from these pairs. pairNestedList runs both passes over a shared `taken` vector,
 * so no prior element is paired twice. pairingFieldsMatch decides the second pass, and
 * plannedElement fills each element.
 */
#include "resource/lpar_adapters/adapter_pairing.h"

#include <utility>

namespace vantrel::resource {
namespace {

// Whether every value `configured` states (known and not null, the identity apart) equals
// the prior element's.
bool pairingFieldsMatch(const std::vector<tf::Attribute>& attributes, std::string_view key,
                        const tf::Value& configured, const tf::Value& prior) {
  // E.g. a configured {slot null, vlan 5} matches a prior {slot 3, vlan 5}: the key is skipped and
  // vlan agrees.
  for (const tf::Attribute& attribute : attributes) {
    if (attribute.name == key) continue;
    const tf::Value& value = configured.Attribute(attribute.name);
    if (value.IsNull() || !value.IsWhollyKnown()) continue;
    if (value != prior.Attribute(attribute.name)) return false;
  }
  return true;
}

// A configured null takes the pair's value even when a default exists, because the pair is tried
// first; defaults and unknowns apply only to new elements.
tf::Value plannedElement(const std::vector<tf::Attribute>& attributes, const tf::Value& configured,
                         const tf::Value* prior) {
  tf::Value::NamedValues values;
  for (const tf::Attribute& attribute : attributes) {
    const tf::Value& value = configured.Attribute(attribute.name);
    if (!value.IsNull()) {
      values.emplace(attribute.name, value);
    } else if (prior != nullptr) {
      values.emplace(attribute.name, prior->Attribute(attribute.name));
    } else if (attribute.default_value) {
      values.emplace(attribute.name, *attribute.default_value);
    } else if (attribute.computed) {
      values.emplace(attribute.name, tf::Value::Unknown(attribute.ImpliedType()));
    } else {
      values.emplace(attribute.name, value);
    }
  }
  return tf::Value::Object(std::move(values));
}

}  // namespace

PairedList pairNestedList(const tf::Attribute& attribute, std::string_view key,
                          const tf::Value& config, const tf::Value& prior) {
  const std::vector<tf::Attribute>& fields = attribute.nested->attributes;
  const std::vector<tf::Value>& configured = config.Elements();
  static const std::vector<tf::Value> kNone;
  // A prior that is not known offers no elements, so every configured element is new.
  const std::vector<tf::Value>& before = prior.IsKnown() ? prior.Elements() : kNone;

  PairedList paired;
  paired.prior_index.assign(configured.size(), std::nullopt);
  std::vector<bool> taken(before.size(), false);
  // Identity first, so that an element without a slot cannot take one that another element
  // names.
  for (std::size_t i = 0; i < configured.size(); ++i) {
    const tf::Value& id = configured[i].Attribute(key);
    // Unknown or null keys wait for the second pass. If two configured elements share a key, only
    // the first gets the prior element; the second stays new.
    if (id.IsNull() || !id.IsKnown()) continue;
    for (std::size_t j = 0; j < before.size(); ++j) {
      if (taken[j] || before[j].Attribute(key) != id) continue;
      paired.prior_index[i] = j;
      taken[j] = true;
      break;
    }
  }
  for (std::size_t i = 0; i < configured.size(); ++i) {
    const tf::Value& id = configured[i].Attribute(key);
    if (id.IsKnown() && !id.IsNull()) continue;
    for (std::size_t j = 0; j < before.size(); ++j) {
      // The first prior element, in order, that is free and agrees wins.
      if (taken[j] || !pairingFieldsMatch(fields, key, configured[i], before[j])) continue;
      paired.prior_index[i] = j;
      taken[j] = true;
      break;
    }
  }

  std::vector<tf::Value> planned;
  planned.reserve(configured.size());
  for (std::size_t i = 0; i < configured.size(); ++i) {
    const tf::Value* pair = paired.prior_index[i] ? &before[*paired.prior_index[i]] : nullptr;
    planned.push_back(plannedElement(fields, configured[i], pair));
  }
  // The indexes come out in ascending order.
  for (std::size_t j = 0; j < before.size(); ++j) {
    if (!taken[j]) paired.removed.push_back(j);
  }
  auto list = tf::Value::List(attribute.nested->ObjectType(), std::move(planned));
  // If the list cannot be built, the planned value is an unknown of the attribute's type.
  paired.planned = list ? std::move(*list) : tf::Value::Unknown(attribute.ImpliedType());
  return paired;
}

}  // namespace vantrel::resource

#ifndef VANTREL_RESOURCE_LPAR_ADAPTERS_ADAPTER_PAIRING_H_
#define VANTREL_RESOURCE_LPAR_ADAPTERS_ADAPTER_PAIRING_H_

// The identity of the elements of a partition's adapter and slot lists across a plan. The
// framework pairs list elements by position, so one adapter inserted at the head would plan a
// change of every adapter after it, with the slots and WWPNs of its neighbours. Here a
// configured element is paired with the prior state's element of the same slot (or DRC
// index), or, when the configuration gives none, with the first unpaired one whose configured
// fields are all equal; what the configuration leaves out comes from its pair.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "tfplugin/framework/schema.h"
#include "tfplugin/values/value.h"

namespace vantrel::resource {

// One nested list planned against the prior state.
struct PairedList {
  // The planned list: one element per configured element, in configuration order.
  tf::Value planned = tf::Value::Null(tf::Type::String());
  // For each planned element, the index of its prior element; nullopt for a new one.
  std::vector<std::optional<std::size_t>> prior_index;
  // The prior elements no configured element pairs with: what the plan removes.
  std::vector<std::size_t> removed;
};

// Pairs the configured list `config` (known, not null) of the nested attribute `attribute`
// with `prior` (null counts as empty), by the identity attribute `key`. A planned element
// holds each configured value as it is (unknown ones included); a value the configuration
// leaves out is the pair's, or for a new element the schema's default, unknown when the
// attribute is computed, else null.
[[nodiscard]] PairedList pairNestedList(const tf::Attribute& attribute, std::string_view key,
                                        const tf::Value& config, const tf::Value& prior);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_ADAPTERS_ADAPTER_PAIRING_H_

#ifndef VANTREL_RESOURCE_LPAR_UPDATE_LPAR_ATTRIBUTE_CLASSES_H_
#define VANTREL_RESOURCE_LPAR_UPDATE_LPAR_ATTRIBUTE_CLASSES_H_

// How each configurable attribute of `vantrel_lpar` changes on an existing partition: where
// the console keeps it (the partition profile or the partition itself), under which console
// attribute, and whether a running partition takes it at once. The plan, the update and the
// documentation all read this one table, so that what the plan promises is what the update
// sends and what the documentation says.

#include <span>
#include <string>
#include <string_view>

namespace vantrel::resource {

// Where and when a change of an attribute reaches the console.
enum class ChangeScope : unsigned char {
  // The running partition with an RMC connection at once (chhwres), and its profile; without
  // RMC, or when the partition is not running, the profile only.
  kProfileDynamic,
  // The profile only (chsyscfg -r prof): a running partition takes the value at its next
  // activation with that profile.
  kProfileNextActivation,
  // The partition itself (chsyscfg -r lpar), in any state.
  kPartition,
  // The partition itself, only while it is not activated.
  kPartitionWhenInactive,
  // A setting of the provider; nothing is sent to the console.
  kProvider,
  // No change in place: the plan refuses it.
  kNotInPlace,
};

// One row of the table. Aliases have rows of their own with their canonical's console name.
struct LPARAttributeClass {
  std::string_view attribute;          // the attribute of `vantrel_lpar`
  std::string_view console_attribute;  // its name in the console's -i lists; empty: none
  ChangeScope scope;
};

// Every configurable attribute of `vantrel_lpar`, in schema order.
[[nodiscard]] std::span<const LPARAttributeClass> lparAttributeClasses();

// The row of `attribute`, or nullptr when it is not configurable (read-only attributes, the
// identifier, `system_name`, which replaces the partition).
[[nodiscard]] const LPARAttributeClass* findLPARAttributeClass(std::string_view attribute);

// The sentence the documentation adds to the attribute's description; empty for none.
[[nodiscard]] std::string changeScopeSentence(ChangeScope scope);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_UPDATE_LPAR_ATTRIBUTE_CLASSES_H_

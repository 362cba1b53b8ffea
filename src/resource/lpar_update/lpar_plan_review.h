#ifndef VANTREL_RESOURCE_LPAR_UPDATE_LPAR_PLAN_REVIEW_H_
#define VANTREL_RESOURCE_LPAR_UPDATE_LPAR_PLAN_REVIEW_H_

// The plan of an in-place change of `vantrel_lpar`, made and judged before anything is sent:
// the values the configuration leaves out keep the state's, the aliases feed their canonical
// attribute, adapters keep their identity, and the plan fails when the console could not do
// it (attributes no console changes, attributes a running partition must not have changed,
// values out of range, removals from a running partition that the configuration did not
// allow), with warnings for what waits for the next activation or is removed live.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resource/lpar/lpar_model.h"
#include "tfplugin/framework/diagnostics.h"
#include "tfplugin/values/value.h"

namespace vantrel::resource {

// The alias pairs: {alias, canonical}.
struct AttributeAlias {
  std::string_view alias;
  std::string_view canonical;
};
[[nodiscard]] const std::vector<AttributeAlias>& lparAttributeAliases();
// The canonical attribute of alias `attribute`, or nullopt when it is no alias.
[[nodiscard]] std::optional<std::string_view> canonicalOf(std::string_view attribute);

// The adapter and slot lists of `vantrel_lpar`, whose elements have an identity.
[[nodiscard]] std::span<const std::string_view> lparListAttributes();

// The planned update: the framework's plan with each attribute the configuration leaves out
// kept at the prior state's value (settings of the provider apart, which take their
// defaults), each configured alias copied into its canonical attribute, and each configured
// adapter and slot list paired with the prior one (adapter_pairing.h). Also asks the update
// to retry pending VIOS removals.
[[nodiscard]] tf::Value keepUnconfiguredValues(const tf::Value& config, const tf::Value& plan,
                                               const tf::Value& prior);

// The identity attribute of the elements of nested list `list`: "slot_drc_index" for
// io_slots, else "virtual_slot_number"; empty for lists matched by position.
[[nodiscard]] std::string_view listIdentity(std::string_view list);

// The difference of one adapter or slot list between prior state and plan, by identity. An
// element whose identity is unknown is added.
struct ListChanges {
  std::vector<std::size_t> added;           // planned indices
  std::vector<std::size_t> removed;         // prior indices
  std::vector<std::size_t> replaced;        // planned indices whose prior element differs
  std::vector<std::size_t> replaced_prior;  // the prior indices of `replaced`, in step

  [[nodiscard]] bool Empty() const { return added.empty() && removed.empty() && replaced.empty(); }
};
[[nodiscard]] ListChanges diffList(const tf::Value& planned, const tf::Value& prior,
                                   std::string_view identity);

// The text an identity takes in messages: "slot 5", "DRC index 21010010".
[[nodiscard]] std::string describeListElement(std::string_view list, const tf::Value& element);

// Whether the partition whose state holds `state` is activated (anything but "Not Activated").
[[nodiscard]] bool partitionActivated(std::string_view state);

// Judges a planned update (after keepUnconfiguredValues) and adds its errors and warnings.
void reviewUpdatePlan(const tf::Value& config, const tf::Value& plan, const tf::Value& prior,
                      tf::Diagnostics& diagnostics);

// The range checks of memory, processors and processing units on a model whose values are
// final where known (unknown ones are skipped): minimum <= desired <= maximum. `configured`
// tells whether the maximum came from the configuration, for the message's advice.
void checkPlannedRanges(const lparResourceModel& plan, const tf::Value& config,
                        tf::Diagnostics& diagnostics);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_UPDATE_LPAR_PLAN_REVIEW_H_

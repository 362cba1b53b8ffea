#ifndef VANTREL_RESOURCE_LPAR_LPAR_UPDATE_PLAN_H_
#define VANTREL_RESOURCE_LPAR_LPAR_UPDATE_PLAN_H_

// What an in-place update of `vantrel_lpar` would do, decided from the plan and the prior
// state alone, before any console command: which changes it must refuse, and the memory it
// must set. "Changed" compares framework values, so null, unknown and known values differ
// from each other and nested lists are equal only element for element, in order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "resource/common/plan_error.h"
#include "resource/lpar/lpar_model.h"
#include "tfplugin/values/value.h"

namespace vantrel::resource {

// Whether attribute `name` differs between the planned and the prior object.
[[nodiscard]] bool attributeChanged(const tf::Value& plan, const tf::Value& prior,
                                    std::string_view name);

// The changed attributes that cannot be changed in place, in the order the refusal names
// them; empty when the update may go ahead.
[[nodiscard]] std::vector<std::string> refusedChanges(const tf::Value& plan,
                                                      const tf::Value& prior);

// The changes of a plan that Update will refuse, as refusedChanges names them, leaving out
// the attributes whose configured value is not yet known: the apply decides those.
[[nodiscard]] std::vector<std::string> refusedChangesKnownAtPlan(const tf::Value& config,
                                                                 const tf::Value& plan,
                                                                 const tf::Value& prior);

// The error of an update that would change the attributes `refused`, the same whether Update
// meets it or the plan foresees it.
[[nodiscard]] PlanError inPlaceUpdateRefusal(const std::vector<std::string>& refused);

// The memory part of an update. Sizes in MB; 0 leaves a value as it is.
struct MemoryUpdate {
  bool DesiredChanged = false;  // `mem` or `desired_mem` changed
  bool LimitsChanged = false;   // `min_mem` or `max_mem` changed
  std::int64_t Desired = 0;     // `mem` when known, else `desired_mem` when known, else 0
  std::int64_t Min = 0;
  std::int64_t Max = 0;
  // The profile whose memory changes: the planned profile name, or the partition's (new)
  // name when that is empty.
  std::string Profile;

  [[nodiscard]] bool Any() const { return DesiredChanged || LimitsChanged; }
};

[[nodiscard]] MemoryUpdate planMemoryUpdate(const lparResourceModel& plan,
                                            const tf::Value& plan_value,
                                            const tf::Value& prior_value,
                                            std::string_view lpar_name);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_LPAR_UPDATE_PLAN_H_

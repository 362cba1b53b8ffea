#ifndef VANTREL_RESOURCE_LPAR_UPDATE_LPAR_UPDATE_STEPS_H_
#define VANTREL_RESOURCE_LPAR_UPDATE_LPAR_UPDATE_STEPS_H_

// The console steps of an in-place update of `vantrel_lpar` (lpar_update.cc runs them in
// order): dynamic changes of a running partition, the virtual slots of added adapters, one
// added list element with its VIOS server side, and the removal of VIOS server adapters that
// no longer serve anything.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "common/keyed_mutex.h"
#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/session/client.h"
#include "resource/lpar/lpar_model.h"
#include "resource/lpar_adapters/vios_provisioning.h"
#include "resource/lpar_update/lpar_plan_review.h"
#include "tfplugin/values/value.h"

namespace vantrel::resource {

// What every step works on.
struct UpdateContext {
  const console::Client& client;
  KeyedMutex& vios_locks;
  const std::string& system;
  const std::string& lpar_name;
  const std::string& profile;
  std::int64_t lpar_id;
  bool activated;  // the partition is in any state but Not Activated
  bool dynamic;    // activated with an RMC connection: chhwres reaches it
  const lparResourceModel& plan;
  const tf::Value& plan_value;
};

// The changes of one adapter or slot list.
struct ListChange {
  std::string list;
  ListChanges changes;
};

// Removes the virtual adapter in `slot` of list `list` (Ethernet, SCSI or Fibre Channel)
// from the running partition.
[[nodiscard]] Status removeRunningAdapter(const UpdateContext& context, std::string_view list,
                                          std::int64_t slot);

// Removes list element `element` of `list` (its identity known) from the running partition
// (Ethernet, SCSI and Fibre Channel adapters and physical slots of a partition with RMC) and
// from the profile. A
// step whose outcome is unknown is not sent again: it counts as done when a fresh read shows
// the element gone, and fails otherwise.
[[nodiscard]] Status removeListElement(const UpdateContext& context, std::string_view list,
                                       const tf::Value& element);

// Brings the running partition's processors, processing units, sharing mode, weight and
// memory to the plan where they changed from `prior`. A target beyond the running
// partition's minimum or maximum is not sent: its name and value go to `deferred`, and only
// the profile will hold it.
[[nodiscard]] Status changeRunningResources(const UpdateContext& context, const tf::Value& prior,
                                            std::vector<std::string>& deferred);

// The virtual slots of a partition during one update: those its profile, its running
// configuration and the plan use, and the lowest free one for each added adapter.
class SlotAllocator {
 public:
  // Reads the profile (and, when the partition is activated, its running slots).
  [[nodiscard]] static Result<SlotAllocator> Read(const UpdateContext& context,
                                                  const tf::Value& plan);

  // `given` when known, else the lowest free slot from 2 below max_virtual_slots, which is
  // then taken. Errors: "no free virtual slot below max_virtual_slots <n>".
  [[nodiscard]] Result<std::int64_t> Take(const tf::Value& given);
  // The profile as read, for adapters an earlier update left half added.
  [[nodiscard]] const console::AttributeMap& Profile() const { return profile_; }
  // Whether the profile's list `list` holds an adapter in `slot`.
  [[nodiscard]] bool ProfileHolds(std::string_view list, std::int64_t slot) const;
  // The slot of a client SCSI or Fibre Channel adapter in the profile's list `list` that no
  // planned adapter names and that serves the same partner slot as `element`: one an earlier
  // update added before its VIOS step failed. Each such slot is handed out once.
  [[nodiscard]] std::optional<std::int64_t> HalfAddedClient(std::string_view list,
                                                            const tf::Value& element);

 private:
  std::set<std::int64_t> used_;
  std::set<std::int64_t> planned_;  // slots the plan names
  std::set<std::int64_t> claimed_;  // half-added slots already handed out
  std::int64_t limit_ = 10;
  console::AttributeMap profile_;
};

// Adds element `index` of the planned list `list`: to the running partition (Ethernet, SCSI
// and Fibre Channel adapters and physical slots of a partition with RMC), to its profile, and for a
// client SCSI or Fibre Channel adapter the server adapter on its VIOS. A client adapter that an
// earlier update added to the profile before its VIOS step failed is not added again. The
// element as the state records it: its slot known.
[[nodiscard]] Result<tf::Value> addListElement(const UpdateContext& context, std::string_view list,
                                               std::size_t index, SlotAllocator& slots);

// The server adapter behind list element `element` of `list`, or nullopt for anything but a
// client SCSI or Fibre Channel adapter with a partner.
[[nodiscard]] std::optional<ServerAdapterRef> serverAdapterOf(std::string_view list,
                                                              const tf::Value& element);

// Removes each pending server adapter whose client slot the running partition no longer
// holds (any, when the partition is not activated) and, for SCSI, on which the VIOS lists
// no virtual target device; saves each touched VIOS's profile. Returns the entries kept.
[[nodiscard]] std::vector<std::string> removeServerAdapters(
    const UpdateContext& context, const std::vector<std::string>& pending);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_UPDATE_LPAR_UPDATE_STEPS_H_

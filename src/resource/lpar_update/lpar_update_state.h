#ifndef VANTREL_RESOURCE_LPAR_UPDATE_LPAR_UPDATE_STATE_H_
#define VANTREL_RESOURCE_LPAR_UPDATE_LPAR_UPDATE_STATE_H_

// The state an update of `vantrel_lpar` hands back: the prior state with each change taken
// in as soon as the console has it, so that a failure part-way records exactly what was done,
// and the final state once every step went through.

#include <string>
#include <string_view>
#include <vector>

#include "consoleclient/session/client.h"
#include "tfplugin/framework/resource.h"
#include "tfplugin/values/value.h"

namespace vantrel::resource {

// The prior state with the changes that reached the console so far.
class AppliedState {
 public:
  explicit AppliedState(const tf::Value& prior) : values_(prior.Entries()) {}

  // The partition's new name, and the identifier that holds it.
  void Renamed(std::string_view system_name, const std::string& new_name);
  // Attribute `attribute` now holds `value` on the console (or, for a setting of the
  // provider, in the provider).
  void Take(std::string_view attribute, const tf::Value& value);
  // Takes the changes nothing is sent for: settings of the provider, settings the
  // configuration stops giving (the console keeps its value, the state forgets it), and
  // aliases whose canonical attribute did not change.
  void TakeUnsentSettings(const tf::Value& plan, const tf::Value& prior);
  // Drops from list `list` the element whose `identity` equals `element`'s.
  void RemoveElement(std::string_view list, std::string_view identity, const tf::Value& element);
  // Appends `element` (its unknown values made null) to list `list`, or replaces the element
  // of the same identity.
  void AddElement(std::string_view list, std::string_view identity, const tf::Value& element);
  // The VIOS server adapter removals the state records as pending.
  [[nodiscard]] std::vector<std::string> PendingRemovals() const;
  void SetPendingRemovals(const std::vector<std::string>& pending);

  // The state reached, with no unknown value left.
  [[nodiscard]] tf::Value Value() const;
  // Writes the state reached into `response` when anything changed; otherwise the response
  // keeps the prior state the framework put there.
  void WriteTo(tf::UpdateResponse& response) const;

 private:
  tf::Value::NamedValues values_;
  bool any_ = false;
};

// `value` with every unknown value inside it made null: what a state may hold of a planned
// value that the console never reported.
[[nodiscard]] tf::Value nullUnknowns(const tf::Value& value);

// The state after every step went through: the plan with the lists as `applied` holds them
// (slots assigned), the read-only attributes from a read of the partition, and the WWPNs the
// console generated from a read of its profile. A failed read records `applied` with an
// error.
void finishUpdate(const console::Client& client, const std::string& system_name,
                  const std::string& lpar_name, AppliedState& applied, const tf::Value& plan,
                  const std::vector<std::string>& pending, tf::UpdateResponse& response);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_UPDATE_LPAR_UPDATE_STATE_H_

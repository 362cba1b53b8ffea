/*
 * Builds the state an update of an LPAR hands back. AppliedState starts from the prior state's
 * entries, and every change goes through Take, which stores the value with its unknowns made null
 * and marks that something changed. Renamed, AddElement, RemoveElement and SetPendingRemovals all
 * go through Take, so WriteTo replaces the response's state only after at least one of them ran.
 * finishUpdate builds the final record from the plan, takes the lists, name, id and still-unknown
 * computed attributes from the applied state, then reads the partition and maybe its profile to
 * fill console values. A failed decode writes the applied state, and a failed partition read
 * writes the plan-based record.
 */
#include "resource/lpar_update/lpar_update_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "consoleclient/lpar/lpar_profiles.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "resource/lpar/lpar_import.h"
#include "resource/lpar/lpar_schema.h"
#include "resource/lpar/lpar_state.h"
#include "resource/lpar_update/lpar_attribute_classes.h"
#include "resource/lpar_update/lpar_plan_review.h"
#include "resource/lpar_update/lpar_update_plan.h"

namespace vantrel::resource {
namespace {

// Rebuilds `list` with `elements` under the same element type; when the list cannot be built, the
// original list is returned unchanged.
tf::Value listOrNull(const tf::Value& list, std::vector<tf::Value> elements) {
  const tf::Type element_type = list.type().ElementType();
  auto rebuilt = tf::Value::List(element_type, std::move(elements));
  return rebuilt ? std::move(*rebuilt) : list;
}

}  // namespace

// Works recursively: an unknown at any depth becomes a null of its own type, and objects and lists
// are rebuilt entry by entry. Values of any other kind are returned as they are, with whatever
// they hold.
tf::Value nullUnknowns(const tf::Value& value) {
  if (value.IsUnknown()) return tf::Value::Null(value.type());
  if (value.IsNull()) return value;
  switch (value.type().kind()) {
    case tf::Type::Kind::kObject: {
      tf::Value::NamedValues entries;
      for (const auto& [name, inner] : value.Entries()) entries.emplace(name, nullUnknowns(inner));
      return tf::Value::Object(std::move(entries));
    }
    case tf::Type::Kind::kList: {
      std::vector<tf::Value> elements;
      for (const tf::Value& inner : value.Elements()) elements.push_back(nullUnknowns(inner));
      auto list = tf::Value::List(value.type().ElementType(), std::move(elements));
      // If the rebuilt list cannot be made, the original value is returned, unknowns included.
      return list ? std::move(*list) : value;
    }
    default:
      return value;
  }
}

void AppliedState::Renamed(std::string_view system_name, const std::string& new_name) {
  // The id joins system and partition name with a slash, e.g. system "S1" and new name "web" give
  // "S1/web".
  Take("name", tf::Value::String(new_name));
  Take("id", tf::Value::String(fmt::format("{}/{}", system_name, new_name)));
}

void AppliedState::Take(std::string_view attribute, const tf::Value& value) {
  // insert_or_assign also adds an attribute the prior state lacked. Setting any_ is what makes
  // WriteTo replace the response's state.
  values_.insert_or_assign(std::string(attribute), nullUnknowns(value));
  any_ = true;
}

void AppliedState::TakeUnsentSettings(const tf::Value& plan, const tf::Value& prior) {
  for (const LPARAttributeClass& row : lparAttributeClasses()) {
    // List attributes (those with an identity) are taken element by element, and name is taken by
    // Renamed, so both are skipped here.
    if (!listIdentity(row.attribute).empty() || row.attribute == "name") continue;
    if (!attributeChanged(plan, prior, row.attribute)) continue;
    const tf::Value& planned = plan.Attribute(row.attribute);
    const std::optional<std::string_view> canonical = canonicalOf(row.attribute);
    // An alias whose canonical attribute is unchanged needs no console call, because the console
    // already holds that value.
    const bool alias_only = canonical && !attributeChanged(plan, prior, *canonical);
    // Only provider-scoped settings, settings planned as null and pure aliases are taken here;
    // every other change is taken once its step reaches the console.
    if (row.scope == ChangeScope::kProvider || planned.IsNull() || alias_only) {
      Take(row.attribute, planned);
    }
  }
}

void AppliedState::RemoveElement(std::string_view list, std::string_view identity,
                                 const tf::Value& element) {
  // at() throws std::out_of_range when the prior state has no such list attribute.
  const tf::Value& current = values_.at(std::string(list));
  if (!current.IsKnown() || current.IsNull()) return;
  std::vector<tf::Value> kept;
  for (const tf::Value& candidate : current.Elements()) {
    // Elements are matched on the identity attribute alone, so every element sharing that identity
    // is dropped, e.g. all elements with virtual_slot_number 5.
    if (candidate.Attribute(identity) != element.Attribute(identity)) kept.push_back(candidate);
  }
  Take(list, listOrNull(current, std::move(kept)));
}

void AppliedState::AddElement(std::string_view list, std::string_view identity,
                              const tf::Value& element) {
  const tf::Value& current = values_.at(std::string(list));
  std::vector<tf::Value> elements;
  // An unknown or null list is treated as empty, so the first added element starts a new list.
  if (current.IsKnown() && !current.IsNull()) {
    for (const tf::Value& candidate : current.Elements()) {
      if (candidate.Attribute(identity) != element.Attribute(identity)) {
        elements.push_back(candidate);
      }
    }
  }
  // A replaced element is appended at the end rather than kept in its old position.
  elements.push_back(nullUnknowns(element));
  Take(list, listOrNull(current, std::move(elements)));
}

std::vector<std::string> AppliedState::PendingRemovals() const {
  std::vector<std::string> pending;
  // at() throws when the prior state has no pending_vios_removals attribute.
  const tf::Value& value = values_.at("pending_vios_removals");
  if (!value.IsKnown() || value.IsNull()) return pending;
  for (const tf::Value& entry : value.Elements()) pending.push_back(entry.AsString());
  return pending;
}

void AppliedState::SetPendingRemovals(const std::vector<std::string>& pending) {
  // None pending is recorded as null, as the state of a partition that never had any.
  if (pending.empty()) {
    Take("pending_vios_removals", tf::Value::Null(tf::Type::List(tf::Type::String())));
    return;
  }
  std::vector<tf::Value> entries;
  for (const std::string& entry : pending) entries.push_back(tf::Value::String(entry));
  auto list = tf::Value::List(tf::Type::String(), std::move(entries));
  // If the list cannot be built, nothing is taken and the earlier value stays.
  if (list) Take("pending_vios_removals", *list);
}

tf::Value AppliedState::Value() const { return nullUnknowns(tf::Value::Object(values_)); }

void AppliedState::WriteTo(tf::UpdateResponse& response) const {
  if (any_) response.state = Value();
}

void finishUpdate(const console::Client& client, const std::string& system_name,
                  const std::string& lpar_name, AppliedState& applied, const tf::Value& plan,
                  const std::vector<std::string>& pending, tf::UpdateResponse& response) {
  // Every planned change is on the console: the plan is the record, with the lists as the
  // update built them (their new slots known).
  const tf::Value reached = applied.Value();
  // The plan is the base, so every planned scalar counts as applied.
  tf::Value::NamedValues values = plan.Entries();
  for (const std::string_view list : lparListAttributes()) {
    // A list is taken from the applied state only where it differs, which brings in the slot
    // numbers assigned during the update.
    if (plan.Attribute(list) != reached.Attribute(list)) {
      values.insert_or_assign(std::string(list), reached.Attribute(list));
    }
  }
  // Name and id always come from the applied state, where Renamed set them.
  for (const std::string_view kept : {"name", "id"}) {
    values.insert_or_assign(std::string(kept), reached.Attribute(kept));
  }
  // The entry is null by default and becomes a list only when removals are pending; if the list
  // cannot be built, it stays null.
  values.insert_or_assign("pending_vios_removals",
                          tf::Value::Null(tf::Type::List(tf::Type::String())));
  if (!pending.empty()) {
    std::vector<tf::Value> entries;
    for (const std::string& entry : pending) entries.push_back(tf::Value::String(entry));
    if (auto list = tf::Value::List(tf::Type::String(), std::move(entries))) {
      values.insert_or_assign("pending_vios_removals", *list);
    }
  }
  // What the console reports stays as the prior state had it until a read says otherwise.
  for (const tf::Attribute& attribute : LPARResourceSchema().schema().attributes) {
    // at() throws if a schema attribute is missing from the plan's entries. A required computed
    // attribute the plan leaves unknown keeps the applied state's value.
    if (attribute.computed && !attribute.optional && values.at(attribute.name).IsUnknown()) {
      values.insert_or_assign(attribute.name, reached.Attribute(attribute.name));
    }
  }
  const tf::Value recorded = nullUnknowns(tf::Value::Object(std::move(values)));
  auto model = LPARResourceSchema().Decode(recorded);
  // On a decode failure, the applied state is written, and only if something was taken.
  if (!model) {
    response.diagnostics.AddError("Failed to record LPAR after update", model.error().message());
    applied.WriteTo(response);
    return;
  }
  const auto partition = console::GetLPAR(client, system_name, lpar_name);
  // On a failed read, the plan-based record is written with the error, because every change
  // already reached the console.
  if (!partition) {
    response.diagnostics.AddError("Failed to read LPAR after update", partition.error().message());
    response.state = recorded;
    return;
  }
  mapLPARToState(*model, *partition, system_name);
  // A failed profile read is only a warning, and the state is still written without the generated
  // WWPNs.
  if (needsGeneratedValues(*model)) {
    const std::string profile = model->ProfileName.ValueString();
    if (auto read = console::GetLPARProfileAttributes(client, system_name, lpar_name, profile)) {
      applyGeneratedAdapterValues(*read, *model);
    } else {
      response.diagnostics.AddWarning(
          fmt::format("WWPNs of LPAR {} not read", lpar_name),
          fmt::format("The profile could not be read for the WWPNs the console generated for "
                      "new Fibre Channel adapters, which the state leaves empty: {}",
                      read.error().message()));
    }
  }
  response.state = nullUnknowns(LPARResourceSchema().Encode(*model));
}

}  // namespace vantrel::resource

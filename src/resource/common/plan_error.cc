#include "resource/common/plan_error.h"

#include <string>
#include <utility>
#include <variant>

namespace vantrel::resource {
namespace {

// Whether the value at `path` in `config` and every value on the way to it are known, the
// value itself wholly. A path that leaves the value (an absent attribute, an index past the
// end, a step into null) reaches nothing unknown.
bool knownAlong(const tf::Value& config, const tf::AttributePath& path) {
  const tf::Value* value = &config;
  for (const tf::AttributePath::Step& step : path.steps()) {
    if (value->IsUnknown()) return false;
    if (value->IsNull()) return true;
    if (const auto* attribute = std::get_if<tf::AttributePath::AttributeName>(&step)) {
      if (!value->HasAttribute(attribute->name)) return true;
      value = &value->Attribute(attribute->name);
    } else if (const auto* index = std::get_if<tf::AttributePath::ElementIndex>(&step)) {
      const auto& elements = value->Elements();
      if (index->index < 0 || static_cast<std::size_t>(index->index) >= elements.size())
        return true;
      value = &elements[static_cast<std::size_t>(index->index)];
    } else {
      const auto& key = std::get<tf::AttributePath::ElementKey>(step).key;
      const auto& entries = value->Entries();
      const auto entry = entries.find(key);
      if (entry == entries.end()) return true;
      value = &entry->second;
    }
  }
  return value->IsWhollyKnown();
}

// The longest start of `path` that reaches a value set in `config`. Terraform underlines the
// attribute a diagnostic names only when the configuration writes it; for one left to its
// default (an adapter's role, say) the element that holds it is the place to point at.
tf::AttributePath writtenPart(const tf::Value& config, const tf::AttributePath& path) {
  std::vector<tf::AttributePath::Step> written;
  const tf::Value* value = &config;
  for (const tf::AttributePath::Step& step : path.steps()) {
    const tf::Value* next = nullptr;
    if (value->IsNull() || value->IsUnknown()) break;
    if (const auto* attribute = std::get_if<tf::AttributePath::AttributeName>(&step)) {
      if (value->HasAttribute(attribute->name)) next = &value->Attribute(attribute->name);
    } else if (const auto* index = std::get_if<tf::AttributePath::ElementIndex>(&step)) {
      const auto& elements = value->Elements();
      if (index->index >= 0 && static_cast<std::size_t>(index->index) < elements.size())
        next = &elements[static_cast<std::size_t>(index->index)];
    }
    if (next == nullptr || next->IsNull()) break;
    written.push_back(step);
    value = next;
  }
  return tf::AttributePath(std::move(written));
}

}  // namespace

tf::AttributePath attributePath(std::string_view name) {
  return tf::AttributePath().Attribute(std::string(name));
}

PlanError decidedAlsoBy(PlanError error, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) error.inputs.push_back(attributePath(name));
  return error;
}

void addPlanError(const PlanError& error, tf::Diagnostics& diagnostics) {
  if (error.path.IsRoot()) {
    diagnostics.AddError(error.summary, error.detail);
  } else {
    diagnostics.AddAttributeError(error.path, error.summary, error.detail);
  }
}

void addPlanErrorIfDecided(const PlanError& error, const tf::Value& config,
                           tf::Diagnostics& diagnostics) {
  if (!knownAlong(config, error.path)) return;
  for (const tf::AttributePath& input : error.inputs) {
    if (!knownAlong(config, input)) return;
  }
  PlanError located = error;
  located.path = writtenPart(config, error.path);
  addPlanError(located, diagnostics);
}

}  // namespace vantrel::resource

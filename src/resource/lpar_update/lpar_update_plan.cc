/*
 * Decides from the plan and prior values alone what an in-place update refuses and which
 * single-valued settings it sends, walking lparAttributeClasses row by row. refusedChanges keeps
 * the changed kNotInPlace rows. changedSettings keeps the changed rows of the requested scopes and
 * turns each planned value into a console string through consoleValue. aliasesOf lets a caller
 * record alias attributes next to the canonical one it sent.
 */
#include "resource/lpar_update/lpar_update_plan.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>

#include "common/go_format.h"
#include "resource/lpar_update/lpar_plan_review.h"

namespace vantrel::resource {
namespace {

// The suffix of the console attribute picks the number format. A proc_units value of 0.5 becomes
// 0.50, a procs value of 3.6 is rounded to 4, and other numbers keep the Number's own text.
std::string consoleValue(std::string_view attribute, const tf::Value& value) {
  switch (value.type().kind()) {
    case tf::Type::Kind::kBool:
      return value.AsBool() ? "1" : "0";
    case tf::Type::Kind::kString:
      return value.AsString();
    case tf::Type::Kind::kNumber: {
      const double number = value.AsNumber().ToDouble();
      if (attribute.ends_with("proc_units")) return FormatFixed(number, 2);
      if (attribute.ends_with("procs")) return FormatFixed(std::round(number), 0);
      return value.AsNumber().ToString();
    }
    default:
      return value.DebugString();
  }
}

}  // namespace

bool attributeChanged(const tf::Value& plan, const tf::Value& prior, std::string_view name) {
  return plan.Attribute(name) != prior.Attribute(name);
}

std::vector<std::string> refusedChanges(const tf::Value& plan, const tf::Value& prior) {
  std::vector<std::string> changed;
  for (const LPARAttributeClass& row : lparAttributeClasses()) {
    if (row.scope != ChangeScope::kNotInPlace) continue;
    if (attributeChanged(plan, prior, row.attribute)) changed.emplace_back(row.attribute);
  }
  return changed;
}

PlanError inPlaceUpdateRefusal(const std::vector<std::string>& refused) {
  return PlanError{
      .summary = "In-place update not supported",
      .detail = fmt::format("Modifying the following LPAR attributes is not supported on an "
                            "existing partition: {}. Please delete and recreate the LPAR to "
                            "change these values.",
                            fmt::join(refused, ", "))};
}

std::vector<SettingChange> changedSettings(const tf::Value& plan, const tf::Value& prior,
                                           std::initializer_list<ChangeScope> scopes) {
  std::vector<SettingChange> changes;
  for (const LPARAttributeClass& row : lparAttributeClasses()) {
    if (std::ranges::find(scopes, row.scope) == scopes.end()) continue;
    // Alias rows are skipped so that only the canonical row sends the value, once. The name row is
    // skipped because the update renames the partition separately.
    if (row.attribute == "name" || canonicalOf(row.attribute) || row.console_attribute.empty())
      continue;
    // A row with a list identity is an adapter or slot list, which the update diffs element by
    // element rather than sending as one attribute.
    if (!listIdentity(row.attribute).empty()) continue;
    const tf::Value& value = plan.Attribute(row.attribute);
    if (!value.IsKnown() || value.IsNull() || !attributeChanged(plan, prior, row.attribute))
      continue;
    changes.push_back(SettingChange{
        std::string(row.attribute),
        {std::string(row.console_attribute), consoleValue(row.console_attribute, value)}});
  }
  return changes;
}

std::vector<std::string_view> aliasesOf(std::string_view canonical) {
  std::vector<std::string_view> aliases;
  for (const AttributeAlias& alias : lparAttributeAliases()) {
    if (alias.canonical == canonical) aliases.push_back(alias.alias);
  }
  return aliases;
}

}  // namespace vantrel::resource

#ifndef VANTREL_RESOURCE_LPAR_UPDATE_LPAR_UPDATE_PLAN_H_
#define VANTREL_RESOURCE_LPAR_UPDATE_LPAR_UPDATE_PLAN_H_

// What an in-place update of `vantrel_lpar` sends, decided from the plan and the prior state
// alone, before any console command: the changes it must refuse, and the console attributes
// of the partition and of its profile that changed. "Changed" compares framework values, so
// null, unknown and known values differ from each other.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "consoleclient/lpar_changes/lpar_settings.h"
#include "resource/common/plan_error.h"
#include "resource/lpar_update/lpar_attribute_classes.h"
#include "tfplugin/values/value.h"

namespace vantrel::resource {

// Whether attribute `name` differs between the planned and the prior object.
[[nodiscard]] bool attributeChanged(const tf::Value& plan, const tf::Value& prior,
                                    std::string_view name);

// The changed attributes that no console changes on an existing partition, in table order;
// empty when the update may go ahead.
[[nodiscard]] std::vector<std::string> refusedChanges(const tf::Value& plan,
                                                      const tf::Value& prior);

// The error of an update that would change the attributes `refused`, the same whether Update
// meets it or the plan foresees it.
[[nodiscard]] PlanError inPlaceUpdateRefusal(const std::vector<std::string>& refused);

// One changed setting: the attribute of `vantrel_lpar` and what the console is sent.
struct SettingChange {
  std::string attribute;
  console::ConsoleAttribute console;
};

// The changed single-valued attributes (not the adapter and slot lists, not the aliases, not
// the name) of the scopes given whose planned value is known and not null, in table order,
// with their console values: numbers in decimal (processing units with two decimals,
// processors whole), flags as 1 or 0.
[[nodiscard]] std::vector<SettingChange> changedSettings(const tf::Value& plan,
                                                         const tf::Value& prior,
                                                         std::initializer_list<ChangeScope> scopes);

// The aliases of `canonical` ("mem" for "desired_mem" ...).
[[nodiscard]] std::vector<std::string_view> aliasesOf(std::string_view canonical);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_UPDATE_LPAR_UPDATE_PLAN_H_

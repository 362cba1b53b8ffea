#ifndef VANTREL_RESOURCE_LPAR_LPAR_CREATE_CONFIG_H_
#define VANTREL_RESOURCE_LPAR_LPAR_CREATE_CONFIG_H_

// Everything Create decides from the plan alone, before it sends anything: the checks of the
// settings against each other and against the partition environment, the derived memory and
// processor values, and the console's adapter specifications.

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "consoleclient/lpar_changes/lpar_create.h"
#include "resource/lpar_adapters/adapter_specs.h"
#include "resource/lpar/lpar_model.h"
#include "tfplugin/values/typed.h"

namespace vantrel::resource {

// What creating one partition takes: the console's configuration and the server adapters
// the Virtual I/O Servers must hold for its client adapters.
struct CreateLPARPlan {
  console::CreateLPARConfig Config;
  std::vector<fcAdapterVIOSInfo> FCAdapters;
  std::vector<scsiAdapterVIOSInfo> SCSIAdapters;
  // The virtual slot of each adapter, given or assigned, in list order.
  std::vector<std::int64_t> EthSlots;
  std::vector<std::int64_t> FCSlots;
  std::vector<std::int64_t> SCSISlots;
  std::vector<std::int64_t> SerialSlots;
  std::vector<std::int64_t> VnicSlots;
};

// The one known value among a setting and its aliases (canonical name first), or 0 when none
// is known. Errors: "only one of the aliases for <name> may be specified".
[[nodiscard]] Result<double> resolveFloat64(std::string_view name,
                                            const std::vector<tf::Float64>& values);

// The plan's configuration, or the first rule it breaks (summary and detail for the user).
[[nodiscard]] std::expected<CreateLPARPlan, PlanError> buildCreateLPARPlan(
    const lparResourceModel& plan);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_LPAR_CREATE_CONFIG_H_

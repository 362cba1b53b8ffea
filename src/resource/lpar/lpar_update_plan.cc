#include "resource/lpar/lpar_update_plan.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>

namespace vantrel::resource {
namespace {

// Attributes that an update never changes on the console, in the order the refusal lists
// them. `lpar_id` comes last: a partition keeps its ID for life, so a new one can only be had
// by recreating the partition, and accepting the plan would leave Terraform with a value the
// console does not have.
constexpr std::array<std::string_view, 57> kRefusedAttributes = {
    "profile_name",
    "lpar_env",
    "min_procs",
    "min_vcpus",
    "desired_procs",
    "procs",
    "vcpus",
    "max_procs",
    "max_vcpus",
    "min_proc_units",
    "desired_proc_units",
    "max_proc_units",
    "proc_mode",
    "sharing_mode",
    "uncapped_weight",
    "max_virtual_slots",
    "boot_mode",
    "conn_monitoring",
    "allow_perf_collection",
    "lpar_avail_priority",
    "msp",
    "time_ref",
    "suspend_capable",
    "simplified_remote_restart_capable",
    "vtpm_enabled",
    "vtpm_version",
    "vtpm_encryption",
    "os400_restricted_io_mode",
    "hardware_mem_encryption",
    "migration_disabled",
    "secure_boot",
    "description",
    "kvm_capable",
    "all_resources",
    "min_num_huge_pages",
    "desired_num_huge_pages",
    "max_num_huge_pages",
    "desired_io_entitled_mem",
    "affinity_group_id",
    "io_slots",
    "load_source_slot",
    "alt_restart_device_slot",
    "console_slot",
    "alt_console_slot",
    "op_console_slot",
    "virtual_eth_adapters",
    "virtual_fc_adapters",
    "virtual_scsi_adapters",
    "virtual_serial_adapters",
    "vnic_adapters",
    "redundant_err_path_reporting",
    "electronic_err_reporting",
    "lpar_proc_compat_mode",
    "sriov_eth_logical_ports",
    "sriov_roce_logical_ports",
    "shared_proc_pool_id",
    "lpar_id",
};

std::int64_t knownOrZero(const tf::Int64& value) {
  return value.IsKnown() ? value.ValueInt64() : 0;
}

}  // namespace

bool attributeChanged(const tf::Value& plan, const tf::Value& prior, std::string_view name) {
  return plan.Attribute(name) != prior.Attribute(name);
}

std::vector<std::string> refusedChanges(const tf::Value& plan, const tf::Value& prior) {
  std::vector<std::string> changed;
  for (const std::string_view name : kRefusedAttributes) {
    if (attributeChanged(plan, prior, name)) changed.emplace_back(name);
  }
  return changed;
}

std::vector<std::string> refusedChangesKnownAtPlan(const tf::Value& config, const tf::Value& plan,
                                                   const tf::Value& prior) {
  std::vector<std::string> refused = refusedChanges(plan, prior);
  std::erase_if(refused, [&](const std::string& name) {
    return !config.Attribute(name).IsWhollyKnown();
  });
  return refused;
}

PlanError inPlaceUpdateRefusal(const std::vector<std::string>& refused) {
  return PlanError{
      .summary = "In-place update not supported",
      .detail = fmt::format("Modifying the following LPAR attributes is not yet supported: {}. "
                            "Please delete and recreate the LPAR to change these values.",
                            fmt::join(refused, ", "))};
}

MemoryUpdate planMemoryUpdate(const lparResourceModel& plan, const tf::Value& plan_value,
                              const tf::Value& prior_value, std::string_view lpar_name) {
  MemoryUpdate update;
  update.DesiredChanged = attributeChanged(plan_value, prior_value, "mem") ||
                          attributeChanged(plan_value, prior_value, "desired_mem");
  update.LimitsChanged = attributeChanged(plan_value, prior_value, "min_mem") ||
                         attributeChanged(plan_value, prior_value, "max_mem");
  if (!update.Any()) return update;
  update.Desired = plan.Mem.IsKnown() ? plan.Mem.ValueInt64() : knownOrZero(plan.DesiredMem);
  update.Min = knownOrZero(plan.MinMem);
  update.Max = knownOrZero(plan.MaxMem);
  update.Profile = plan.ProfileName.ValueString().empty() ? std::string(lpar_name)
                                                          : plan.ProfileName.ValueString();
  return update;
}

}  // namespace vantrel::resource

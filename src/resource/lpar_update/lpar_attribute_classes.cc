/*
 * Holds one constant table that gives each configurable partition attribute its console attribute
 * and its change scope, and answers questions about it. The table is read in three ways: whole and
 * in order through lparAttributeClasses, one row by attribute name through findLPARAttributeClass,
 * and one scope as documentation text through changeScopeSentence. Aliases such as mem, procs and
 * vcpus have rows of their own that name the same console attribute and scope as their canonical
 * attribute, so a lookup by either name finds a row and both are judged alike. A row with an empty
 * console attribute, such as shutdown_on_destroy, sends nothing under that name.
 */
#include "resource/lpar_update/lpar_attribute_classes.h"

#include <algorithm>
#include <array>

namespace vantrel::resource {
namespace {

using enum ChangeScope;

// The console's chsyscfg and chhwres manual pages decide each row: the profile attributes
// are those of `chsyscfg -r prof`, the partition attributes those of `chsyscfg -r lpar`;
// dynamic reconfiguration (`chhwres -r mem|proc|virtualio`) changes memory, processors,
// processing units, the sharing mode, the uncapped weight and virtual Ethernet, SCSI and
// Fibre Channel adapters and physical I/O slots (chhwres -r io -l DRC-INDEX) of a running
// partition with an RMC connection. vNICs change on the profile only until the client sends
// the console's dynamic forms for them; SR-IOV logical ports are not changed by the client at
// all.
constexpr std::array kLPARAttributeClasses = {
    LPARAttributeClass{"name", "new_name", kPartition},
    LPARAttributeClass{"profile_name", "", kNotInPlace},
    LPARAttributeClass{"lpar_env", "lpar_env", kNotInPlace},
    LPARAttributeClass{"mem", "desired_mem", kProfileDynamic},
    LPARAttributeClass{"min_mem", "min_mem", kProfileNextActivation},
    LPARAttributeClass{"desired_mem", "desired_mem", kProfileDynamic},
    LPARAttributeClass{"max_mem", "max_mem", kProfileNextActivation},
    LPARAttributeClass{"min_procs", "min_procs", kProfileNextActivation},
    LPARAttributeClass{"min_vcpus", "min_procs", kProfileNextActivation},
    LPARAttributeClass{"desired_procs", "desired_procs", kProfileDynamic},
    LPARAttributeClass{"procs", "desired_procs", kProfileDynamic},
    LPARAttributeClass{"vcpus", "desired_procs", kProfileDynamic},
    LPARAttributeClass{"max_procs", "max_procs", kProfileNextActivation},
    LPARAttributeClass{"max_vcpus", "max_procs", kProfileNextActivation},
    LPARAttributeClass{"min_proc_units", "min_proc_units", kProfileNextActivation},
    LPARAttributeClass{"desired_proc_units", "desired_proc_units", kProfileDynamic},
    LPARAttributeClass{"max_proc_units", "max_proc_units", kProfileNextActivation},
    LPARAttributeClass{"proc_mode", "proc_mode", kProfileNextActivation},
    LPARAttributeClass{"sharing_mode", "sharing_mode", kProfileDynamic},
    LPARAttributeClass{"uncapped_weight", "uncap_weight", kProfileDynamic},
    LPARAttributeClass{"max_virtual_slots", "max_virtual_slots", kProfileNextActivation},
    LPARAttributeClass{"auto_start", "auto_start", kPartition},
    LPARAttributeClass{"boot_mode", "boot_mode", kProfileNextActivation},
    LPARAttributeClass{"conn_monitoring", "conn_monitoring", kProfileNextActivation},
    LPARAttributeClass{"allow_perf_collection", "allow_perf_collection", kPartition},
    LPARAttributeClass{"lpar_avail_priority", "lpar_avail_priority", kPartition},
    LPARAttributeClass{"msp", "msp", kPartition},
    LPARAttributeClass{"time_ref", "time_ref", kPartition},
    LPARAttributeClass{"suspend_capable", "suspend_capable", kPartitionWhenInactive},
    LPARAttributeClass{"simplified_remote_restart_capable", "simplified_remote_restart_capable",
                       kPartitionWhenInactive},
    LPARAttributeClass{"vtpm_enabled", "vtpm_enabled", kPartitionWhenInactive},
    LPARAttributeClass{"vtpm_version", "vtpm_version", kPartitionWhenInactive},
    LPARAttributeClass{"vtpm_encryption", "vtpm_encryption", kPartitionWhenInactive},
    LPARAttributeClass{"os400_restricted_io_mode", "os400_restricted_io_mode",
                       kPartitionWhenInactive},
    LPARAttributeClass{"hardware_mem_encryption", "hardware_mem_encryption",
                       kPartitionWhenInactive},
    LPARAttributeClass{"migration_disabled", "migration_disabled", kPartition},
    LPARAttributeClass{"secure_boot", "secure_boot", kPartitionWhenInactive},
    LPARAttributeClass{"description", "description", kPartition},
    LPARAttributeClass{"kvm_capable", "kvm_capable", kPartitionWhenInactive},
    LPARAttributeClass{"all_resources", "all_resources", kNotInPlace},
    LPARAttributeClass{"min_num_huge_pages", "min_num_huge_pages", kProfileNextActivation},
    LPARAttributeClass{"desired_num_huge_pages", "desired_num_huge_pages", kProfileNextActivation},
    LPARAttributeClass{"max_num_huge_pages", "max_num_huge_pages", kProfileNextActivation},
    LPARAttributeClass{"desired_io_entitled_mem", "desired_io_entitled_mem",
                       kProfileNextActivation},
    LPARAttributeClass{"affinity_group_id", "affinity_group_id", kProfileNextActivation},
    LPARAttributeClass{"io_slots", "io_slots", kProfileDynamic},
    LPARAttributeClass{"load_source_slot", "load_source_slot", kProfileNextActivation},
    LPARAttributeClass{"alt_restart_device_slot", "alt_restart_device_slot",
                       kProfileNextActivation},
    LPARAttributeClass{"console_slot", "console_slot", kProfileNextActivation},
    LPARAttributeClass{"alt_console_slot", "alt_console_slot", kProfileNextActivation},
    LPARAttributeClass{"op_console_slot", "op_console_slot", kProfileNextActivation},
    LPARAttributeClass{"virtual_eth_adapters", "virtual_eth_adapters", kProfileDynamic},
    LPARAttributeClass{"virtual_fc_adapters", "virtual_fc_adapters", kProfileDynamic},
    LPARAttributeClass{"virtual_scsi_adapters", "virtual_scsi_adapters", kProfileDynamic},
    LPARAttributeClass{"virtual_serial_adapters", "virtual_serial_adapters",
                       kProfileNextActivation},
    LPARAttributeClass{"vnic_adapters", "vnic_adapters", kProfileNextActivation},
    LPARAttributeClass{"redundant_err_path_reporting", "redundant_err_path_reporting",
                       kProfileNextActivation},
    LPARAttributeClass{"electronic_err_reporting", "electronic_err_reporting",
                       kProfileNextActivation},
    LPARAttributeClass{"lpar_proc_compat_mode", "lpar_proc_compat_mode", kProfileNextActivation},
    LPARAttributeClass{"sriov_eth_logical_ports", "sriov_eth_logical_ports", kNotInPlace},
    LPARAttributeClass{"sriov_roce_logical_ports", "sriov_roce_logical_ports", kNotInPlace},
    LPARAttributeClass{"shared_proc_pool_id", "shared_proc_pool_id", kProfileNextActivation},
    LPARAttributeClass{"shutdown_on_destroy", "", kProvider},
    LPARAttributeClass{"allow_live_removal", "", kProvider},
    LPARAttributeClass{"lpar_id", "lpar_id", kNotInPlace},
};

}  // namespace

// The span views the namespace-scope constexpr array, so it stays valid for the whole program and
// keeps the table's row order, which reviewUpdatePlan follows when it collects attribute names for
// its messages.
std::span<const LPARAttributeClass> lparAttributeClasses() { return kLPARAttributeClasses; }

// Searches the rows one by one for an exact, case-sensitive name match. A name with no row, such
// as system_name or a misspelt attribute, gives nullptr, so callers must test the pointer before
// reading it.
const LPARAttributeClass* findLPARAttributeClass(std::string_view attribute) {
  // The projection compares each row's attribute field with the argument. The first equal row
  // wins, and no two rows in the table share an attribute name.
  const auto* found =
      std::ranges::find(kLPARAttributeClasses, attribute, &LPARAttributeClass::attribute);
  // The end iterator is turned into nullptr, so the result is either null or a plain pointer into
  // the static array that stays valid for the program's life.
  return found == kLPARAttributeClasses.end() ? nullptr : found;
}

// Each enumerator has its own case and every case returns, so the text depends on the scope alone.
std::string changeScopeSentence(ChangeScope scope) {
  switch (scope) {
    case kProfileDynamic:
      // The sentence names RMC because, without an active RMC connection, a dynamic change reaches
      // only the profile, which reviewUpdatePlan reports as a next-activation warning.
      return "Changed in place: at once on a running partition with an RMC connection, and in "
             "the profile.";
    case kProfileNextActivation:
      return "Changed in place in the profile; a running partition takes it at its next "
             "activation.";
    case kPartition:
      return "Changed in place on the partition.";
    case kPartitionWhenInactive:
      // reviewUpdatePlan fails the plan for attributes of this scope whenever the prior state
      // shows the partition activated.
      return "Changed in place only while the partition is not activated.";
    case kProvider:
      // A provider setting never reaches the console, so there is no console behaviour to describe
      // and the empty string is returned.
      return "";
    case kNotInPlace:
      return "Cannot be changed on an existing partition.";
  }
  // Reached only for a value outside the six enumerators, such as one made by a cast, since each
  // case above returns first.
  return "";
}

}  // namespace vantrel::resource

#include "consoleclient/lpar_changes/lpar_create.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <optional>
#include <utility>
#include <vector>

#include "common/go_format.h"
#include "consoleclient/lpar_changes/attribute_value.h"
#include "consoleclient/readers/quote.h"

namespace vantrel::console {
namespace {

// The attributes of the `-i` list in the order they are added, and the first text value
// that the list could not carry.
//
// Values that the console would read as separators or quoting are refused rather than sent
// (attribute_value.h).
class LparCreateAttributeList {
 public:
  // `attribute` exactly as given.
  void Add(std::string attribute) { attributes_.push_back(std::move(attribute)); }

  // "<name>=<value>" with `value` escaped for the shell's double quotes; nothing when
  // `value` is empty.
  void Text(std::string_view name, std::string_view value) {
    if (value.empty() || !Accepts(name, value, /*commas_allowed=*/false)) return;
    Add(fmt::format("{}={}", name, escapeForDoubleQuotes(value)));
  }

  // "<name>=<value>" when `when` holds.
  void Number(std::string_view name, std::int64_t value, bool when) {
    if (when) Add(fmt::format("{}={}", name, value));
  }

  // "<name>=<value>" with `precision` decimals, ties to even, when `value` is above 0.
  void Fixed(std::string_view name, double value, int precision) {
    if (value > 0) Add(fmt::format("{}={}", name, FormatFixed(value, precision)));
  }

  // "<name>=1" or "<name>=0" when the value was given.
  void Flag(std::string_view name, bool value, bool set) {
    if (set) Add(fmt::format("{}={}", name, value ? 1 : 0));
  }

  // The slot list as one quoted attribute: its commas separate slots inside the quotes, so
  // only a double quote would break it.
  void Slots(std::string_view value) {
    if (value.empty() || !Accepts("io_slots", value, /*commas_allowed=*/true)) return;
    Add(fmt::format(R"(\"io_slots={}\")", escapeForDoubleQuotes(value)));
  }

  // The attributes joined by ",", or the first refusal.
  [[nodiscard]] Result<std::string> Joined() const {
    if (refusal_) return std::unexpected(*refusal_);
    return fmt::format("{}", fmt::join(attributes_, ","));
  }

 private:
  // Whether `value` can stand in the list; records the first refusal otherwise.
  bool Accepts(std::string_view name, std::string_view value, bool commas_allowed) {
    if (refusal_) return false;
    if (Status checked = checkAttributeListValue(name, value, commas_allowed); !checked) {
      refusal_ = checked.error();
      return false;
    }
    return true;
  }

  std::vector<std::string> attributes_;
  std::optional<Error> refusal_;
};

Error nameRequired() { return Error::New("LPAR name is required"); }

}  // namespace

Result<std::string> buildCreateLPARAttributes(const CreateLPARConfig& c) {
  if (c.Name.empty()) return std::unexpected(nameRequired());
  LparCreateAttributeList list;
  list.Text("name", c.Name);
  list.Number("lpar_id", c.LPARId, c.LPARId > 0);
  list.Text("profile_name", c.ProfileName.empty() ? "default_profile" : c.ProfileName);
  list.Text("lpar_env", c.LPAREnv.empty() ? "aixlinux" : c.LPAREnv);
  list.Number("min_mem", c.MinMemory, c.MinMemory > 0);
  list.Number("desired_mem", c.DesiredMemory, c.DesiredMemory > 0);
  list.Number("max_mem", c.MaxMemory, c.MaxMemory > 0);
  list.Fixed("min_procs", c.MinProcessors, 0);
  list.Fixed("desired_procs", c.DesiredProcessors, 0);
  list.Fixed("max_procs", c.MaxProcessors, 0);
  list.Fixed("min_proc_units", c.MinProcUnits, 2);
  list.Fixed("desired_proc_units", c.DesiredProcUnits, 2);
  list.Fixed("max_proc_units", c.MaxProcUnits, 2);
  list.Text("proc_mode", c.ProcMode);
  list.Text("sharing_mode", c.SharingMode);
  list.Number("uncap_weight", c.UncappedWeight, c.UncappedWeight > 0);
  list.Number("shared_proc_pool_id", c.SharedProcPoolID, c.SharedProcPoolIDSet);
  list.Number("max_virtual_slots", c.MaxVirtualSlots, c.MaxVirtualSlots > 0);
  // auto_start, conn_monitoring and all_resources are sent only to switch them on; off is
  // the console's default.
  if (c.AutoStart) list.Add("auto_start=1");
  list.Text("boot_mode", c.BootMode);
  if (c.ConnMonitorEnabled) list.Add("conn_monitoring=1");
  list.Flag("allow_perf_collection", c.AllowPerfCollection, true);
  list.Number("lpar_avail_priority", c.LparAvailPriority, c.LparAvailPriority >= 0);
  list.Flag("msp", c.MSP, c.MSPSet);
  list.Flag("time_ref", c.TimeRef, c.TimeRefSet);
  list.Flag("suspend_capable", c.SuspendCapable, c.SuspendCapableSet);
  list.Flag("simplified_remote_restart_capable", c.SimplifiedRemoteRestartCapable,
            c.SimplifiedRemoteRestartCapableSet);
  list.Flag("vtpm_enabled", c.VtpmEnabled, c.VtpmEnabledSet);
  list.Text("vtpm_version", c.VtpmVersion);
  list.Text("vtpm_encryption", c.VtpmEncryption);
  list.Flag("os400_restricted_io_mode", c.OS400RestrictedIOMode, c.OS400RestrictedIOModeSet);
  list.Flag("hardware_mem_encryption", c.HardwareMemEncryption, c.HardwareMemEncryptionSet);
  list.Flag("migration_disabled", c.MigrationDisabled, c.MigrationDisabledSet);
  list.Number("secure_boot", c.SecureBoot, c.SecureBootSet);
  list.Text("description", c.Description);
  list.Flag("kvm_capable", c.KVMCapable, c.KVMCapableSet);
  if (c.AllResources) list.Add("all_resources=1");
  list.Number("min_num_huge_pages", c.MinNumHugePages, c.MinNumHugePagesSet);
  list.Number("desired_num_huge_pages", c.DesiredNumHugePages, c.DesiredNumHugePagesSet);
  list.Number("max_num_huge_pages", c.MaxNumHugePages, c.MaxNumHugePagesSet);
  list.Text("desired_io_entitled_mem", c.DesiredIOEntitledMem);
  list.Text("affinity_group_id", c.AffinityGroupID);
  list.Slots(c.IOSlots);
  // The adapter and port lists arrive with their inner quoting in place. The console reads
  // "attr=""a"",""b""" as a list whose entries may themselves hold commas.
  if (!c.VirtualEthAdapters.empty()) {
    list.Add(fmt::format(R"(\"virtual_eth_adapters=\"\"{}\"\"\")", c.VirtualEthAdapters));
  }
  if (!c.VirtualFCAdapters.empty()) {
    list.Add(fmt::format(R"(\"virtual_fc_adapters=\"\"{}\"\"\")", c.VirtualFCAdapters));
  }
  if (!c.VirtualSCSIAdapters.empty()) {
    list.Add(fmt::format(R"(\"virtual_scsi_adapters=\"\"{}\"\"\")", c.VirtualSCSIAdapters));
  }
  if (!c.VirtualSerialAdapters.empty()) {
    list.Add(
        fmt::format(R"(\"virtual_serial_adapters=\"\"{}\"\"\")", c.VirtualSerialAdapters));
  }
  list.Flag("redundant_err_path_reporting", c.RedundantErrPathReporting,
            c.RedundantErrPathReportingSet);
  list.Text("lpar_proc_compat_mode", c.LPARProcCompatMode);
  if (!c.SriovEthLogicalPorts.empty()) {
    list.Add(fmt::format(R"(sriov_eth_logical_ports=\"{}\")", c.SriovEthLogicalPorts));
  }
  if (!c.SriovRoceLogicalPorts.empty()) {
    list.Add(fmt::format(R"(sriov_roce_logical_ports=\"{}\")", c.SriovRoceLogicalPorts));
  }
  list.Flag("electronic_err_reporting", c.ElectronicErrReporting,
            c.ElectronicErrReportingSet);
  if (!c.VnicAdapters.empty()) list.Add(fmt::format(R"(vnic_adapters=\"{}\")", c.VnicAdapters));
  list.Text("load_source_slot", c.LoadSourceSlot);
  list.Text("alt_restart_device_slot", c.AltRestartDeviceSlot);
  list.Text("console_slot", c.ConsoleSlot);
  list.Text("alt_console_slot", c.AltConsoleSlot);
  list.Text("op_console_slot", c.OpConsoleSlot);
  return list.Joined();
}

Status CreateLPAR(const Client& client, std::string_view system_name,
                  const CreateLPARConfig& config) {
  if (config.Name.empty()) return std::unexpected(nameRequired());
  const std::string prefix =
      fmt::format("failed to create LPAR {} on {}", config.Name, system_name);
  const Result<std::string> attributes = buildCreateLPARAttributes(config);
  if (!attributes) return std::unexpected(Error::Wrap(prefix, attributes.error()));
  const Result<std::string> output = client.Run(
      fmt::format("mksyscfg -r lpar -m {} -i \"{}\"", quoteArg(system_name), *attributes));
  if (!output) return std::unexpected(Error::Wrap(prefix, output.error()));
  return Ok();
}

}  // namespace vantrel::console

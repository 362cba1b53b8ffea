/*
 * Turns a planned lparResourceModel into a console::CreateLPARConfig, plus the VIOS server-side
 * adapter lists and slot numbers kept in CreateLPARPlan, checking the configuration's rules on the
 * way. buildCreateLPARPlan runs a fixed order: memory and processors (both skipped under
 * all_resources), general settings, adapter lists, error-reporting flags, compatibility mode,
 * SR-IOV ports, and finally a trial build of the console's attribute list. Each step returns at
 * its first broken rule as a PlanError naming the attribute to change and the other attributes it
 * read. A value that is not known in the plan is treated as not given.
 */
#include "resource/lpar/lpar_create_config.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace vantrel::resource {
namespace {

constexpr const char* kLparCreateConfigMissing = kMissingAttribute;
constexpr const char* kLparCreateConfigConflicting = kConflictingAttributes;
constexpr const char* kLparCreateConfigInvalidValue = kInvalidAttributeValue;
constexpr const char* kLparCreateConfigInvalidCombination = kInvalidAttributeCombination;

// The rule broken at top-level `attribute`, also decided by the attributes `inputs`.
std::unexpected<PlanError> Fail(const char* summary, std::string detail, std::string_view attribute,
                                std::initializer_list<std::string_view> inputs = {}) {
  // The error points at `attribute`, and each name in `inputs` becomes an extra path through
  // decidedAlsoBy; validation then holds the error back while any of them is unknown. For example,
  // Fail(..., "msp", {"lpar_env"}) points at msp and depends on lpar_env.
  return std::unexpected(decidedAlsoBy(
      PlanError{.summary = summary, .detail = std::move(detail), .path = attributePath(attribute)},
      inputs));
}

// Exact, case-sensitive comparison; an empty `allowed` list matches nothing.
bool IsOneOf(std::string_view value, std::initializer_list<std::string_view> allowed) {
  for (const std::string_view candidate : allowed)
    if (value == candidate) return true;
  return false;
}

// Checks that only `allowed` environments set a known `field` (the attribute `name`), then
// stores it with its flag.
std::expected<void, PlanError> SetRestrictedFlag(std::string_view name, const tf::Bool& field,
                                                 std::string_view env,
                                                 std::initializer_list<std::string_view> allowed,
                                                 const char* detail, bool& value, bool& set) {
  // An unset or still unknown flag passes and leaves `value` and `set` untouched, so the console
  // only receives flags the user gave.
  if (!field.IsKnown()) return {};
  // The environment is checked only for a known flag, so an unset flag never fails under any
  // environment.
  if (!IsOneOf(env, allowed))
    return Fail(kLparCreateConfigInvalidCombination, detail, name, {"lpar_env"});
  value = field.ValueBool();
  set = true;
  return {};
}

// A derived value that a double cannot hold (twice a huge count) is refused, not sent.
// `attribute` names the value in the message, `given` is the attribute the user set it with,
// and `maximum` the one whose absence asks for the doubling.
std::expected<double, PlanError> Twice(double value, std::string_view attribute,
                                       std::string_view given,
                                       std::initializer_list<std::string_view> maximum) {
  const double doubled = value * 2;
  // Only a doubling that overflows to infinity, or a NaN input, is refused. For example, 0.5
  // doubles to 1.0, while 1e308 doubles to infinity and fails.
  if (!std::isfinite(doubled)) {
    return Fail(kLparCreateConfigInvalidValue,
                fmt::format("{} is too large: twice its value does not fit a number.", attribute),
                given, maximum);
  }
  return doubled;
}

// One setting that may be given under any of several names, the canonical one first.
struct Alias {
  std::string_view name;
  // A reference into the plan; an Alias is valid only while the model it was built from lives,
  // which here is one ResolveAliases call.
  const tf::Float64& value;
};

// The setting's value (0 when no alias is known) and the alias the user gave it with (the
// canonical name when none), or the conflict, pointed at the second alias given.
struct ResolvedAlias {
  double value = 0;
  std::string_view given;
};

// Requires at least one alias, since the canonical name is read from the first element unchecked.
// For example, with only min_vcpus=3 known the result is {3, "min_vcpus"}. With none known it is
// {0, "min_procs"}. With min_procs=2 and min_vcpus=3 both known it is a conflict pointed at
// min_vcpus, listing both names as inputs.
std::expected<ResolvedAlias, PlanError> ResolveAliases(std::initializer_list<Alias> aliases) {
  const std::string_view canonical = aliases.begin()->name;
  std::vector<tf::Float64> values;
  ResolvedAlias resolved{.value = 0, .given = canonical};
  std::string_view last_known;
  for (const Alias& alias : aliases) {
    values.push_back(alias.value);
    if (!alias.value.IsKnown()) continue;
    // An empty `last_known` means no known alias has been seen yet, so the first known alias
    // becomes `given` and later ones do not replace it.
    if (last_known.empty()) resolved.given = alias.name;
    last_known = alias.name;
  }
  // Checks the count of known values; when exactly one is known its value is returned, and 0 when
  // none is.
  auto value = resolveFloat64(canonical, values);
  if (!value) {
    // The path is the last known alias, which with two given is the second one in list order; the
    // loop below adds every alias as an input.
    PlanError error{.summary = kLparCreateConfigConflicting,
                    .detail = value.error().message(),
                    .path = attributePath(last_known)};
    for (const Alias& alias : aliases) error.inputs.push_back(attributePath(alias.name));
    return std::unexpected(std::move(error));
  }
  resolved.value = *value;
  return resolved;
}

std::expected<void, PlanError> FillMemory(const lparResourceModel& plan,
                                          console::CreateLPARConfig& config) {
  // Exactly one of mem and desired_mem must be known. Both failures point at desired_mem and read
  // mem, so validation waits until both are settled.
  if (!plan.Mem.IsKnown() && !plan.DesiredMem.IsKnown()) {
    return Fail(kLparCreateConfigMissing,
                "One of 'mem' or 'desired_mem' must be specified when all_resources is not set.",
                "desired_mem", {"mem"});
  }
  if (plan.Mem.IsKnown() && plan.DesiredMem.IsKnown()) {
    return Fail(kLparCreateConfigConflicting,
                "Only one of 'mem' or 'desired_mem' may be specified, not both.", "desired_mem",
                {"mem"});
  }
  const std::int64_t desired =
      plan.Mem.IsKnown() ? plan.Mem.ValueInt64() : plan.DesiredMem.ValueInt64();
  std::int64_t maximum = 0;
  // Without max_mem the maximum defaults to desired plus half of it in integer arithmetic: 4096
  // gives 6144 and 1025 gives 1537. The checked add turns a sum past the int64 range into an error
  // instead of wrapping.
  if (plan.MaxMem.IsKnown()) {
    maximum = plan.MaxMem.ValueInt64();
  } else if (__builtin_add_overflow(desired, desired / 2, &maximum)) {
    // The error points at whichever memory attribute the user set, and depends on all three memory
    // attributes.
    return Fail(kLparCreateConfigInvalidValue,
                fmt::format("Desired memory {} MB is too large: the default maximum memory of "
                            "1.5 times the desired memory does not fit a 64-bit integer. Set "
                            "max_mem explicitly.",
                            desired),
                plan.Mem.IsKnown() ? "mem" : "desired_mem", {"max_mem", "mem", "desired_mem"});
  }
  config.MinMemory = plan.MinMem.ValueInt64();
  config.DesiredMemory = desired;
  config.MaxMemory = maximum;
  return {};
}

std::expected<void, PlanError> FillProcessors(const lparResourceModel& plan,
                                              console::CreateLPARConfig& config) {
  // Only "ded" and "shared" are recognised; an empty or any other mode leaves both flags false.
  // Later steps treat the empty mode like shared, and treat any other mode as neither.
  const std::string& mode = plan.ProcMode.ValueString();
  const bool dedicated = mode == "ded";
  const bool shared = mode == "shared";

  // With no min_proc_units given, the minimum is 0.1 units.
  config.MinProcUnits = plan.MinProcUnits.IsKnown() ? plan.MinProcUnits.ValueFloat64() : 0.1;
  config.DesiredProcUnits = plan.DesiredProcUnits.ValueFloat64();
  if (plan.MaxProcUnits.IsKnown()) {
    config.MaxProcUnits = plan.MaxProcUnits.ValueFloat64();
  } else if (config.DesiredProcUnits > 0) {
    auto doubled = Twice(config.DesiredProcUnits, "desired_proc_units", "desired_proc_units",
                         {"max_proc_units"});
    if (!doubled) return std::unexpected(doubled.error());
    config.MaxProcUnits = *doubled;
  }
  config.ProcMode = mode;

  // Resolve returns 0 both when no alias is given and when 0 is given, so an explicit 0 also falls
  // to the defaults. Dedicated mode gets 1; otherwise the minimum units are rounded up, so 0.1
  // gives 1 and 1.5 gives 2.
  const auto minimum = ResolveAliases({{"min_procs", plan.MinProcs}, {"min_vcpus", plan.MinVcpus}});
  if (!minimum) return std::unexpected(minimum.error());
  if (minimum->value > 0) {
    config.MinProcessors = minimum->value;
  } else if (dedicated) {
    config.MinProcessors = 1;
  } else if (config.MinProcUnits > 0) {
    config.MinProcessors = std::ceil(config.MinProcUnits);
  }
  const auto desired = ResolveAliases(
      {{"desired_procs", plan.DesiredProcs}, {"procs", plan.Procs}, {"vcpus", plan.Vcpus}});
  if (!desired) return std::unexpected(desired.error());
  // A desired count of 0 is not written, leaving the config's own value.
  if (desired->value > 0) config.DesiredProcessors = desired->value;
  const auto maximum = ResolveAliases({{"max_procs", plan.MaxProcs}, {"max_vcpus", plan.MaxVcpus}});
  if (!maximum) return std::unexpected(maximum.error());
  if (maximum->value > 0) {
    config.MaxProcessors = maximum->value;
  } else if (config.DesiredProcessors > 0) {
    // The size error points at the alias the user actually wrote the desired count with (for
    // example vcpus), and depends on both maximum aliases.
    auto doubled = Twice(config.DesiredProcessors, "desired_procs", desired->given,
                         {"max_procs", "max_vcpus"});
    if (!doubled) return std::unexpected(doubled.error());
    config.MaxProcessors = *doubled;
  }

  // This runs after the processor maximum is derived. Given only desired_procs=4, MaxProcessors
  // becomes 8 and DesiredProcUnits 0.4 (0.1 per processor); if MaxProcUnits is still 0 it becomes
  // 8, one unit per processor.
  if (shared || mode.empty()) {
    if (config.DesiredProcUnits == 0 && config.DesiredProcessors > 0)
      config.DesiredProcUnits = config.DesiredProcessors * 0.1;
    if (config.MaxProcUnits == 0 && config.MaxProcessors > 0)
      config.MaxProcUnits = config.MaxProcessors;
  }

  if (plan.SharingMode.IsKnown()) {
    const std::string& sharing = plan.SharingMode.ValueString();
    // The allowed sharing modes depend on proc_mode. Every mode other than "ded", including the
    // empty one, must use cap or uncap.
    if (dedicated) {
      if (!IsOneOf(sharing, {"keep_idle_procs", "share_idle_procs", "share_idle_procs_active",
                             "share_idle_procs_always"})) {
        return Fail(kLparCreateConfigInvalidValue,
                    "When proc_mode is ded, sharing_mode must be one of: keep_idle_procs, "
                    "share_idle_procs, share_idle_procs_active, share_idle_procs_always.",
                    "sharing_mode", {"proc_mode"});
      }
    } else if (!IsOneOf(sharing, {"cap", "uncap"})) {
      return Fail(kLparCreateConfigInvalidValue,
                  "When proc_mode is shared, sharing_mode must be one of: cap, uncap.",
                  "sharing_mode", {"proc_mode"});
    }
    config.SharingMode = sharing;
  } else if (shared) {
    config.SharingMode = "uncap";
  } else if (dedicated) {
    config.SharingMode = "keep_idle_procs";
  }

  if (plan.UncappedWeight.IsKnown()) {
    // This also catches sharing_mode cap given explicitly, which was stored just above. The
    // default weight of 128 applies to any uncap, including the default uncap for shared mode.
    if (dedicated || config.SharingMode == "cap") {
      return Fail(kLparCreateConfigInvalidCombination,
                  "uncapped_weight cannot be set when proc_mode is ded or sharing_mode is cap.",
                  "uncapped_weight", {"proc_mode", "sharing_mode"});
    }
    config.UncappedWeight = plan.UncappedWeight.ValueInt64();
  } else if (config.SharingMode == "uncap") {
    config.UncappedWeight = 128;
  }

  // Every non-dedicated mode sends a pool id and marks it set, even when shared_proc_pool_id was
  // not given. Dedicated mode refuses a known non-zero id, while a known 0 passes and is not sent.
  if (!dedicated) {
    config.SharedProcPoolID = plan.SharedProcPoolID.ValueInt64();
    config.SharedProcPoolIDSet = true;
  } else if (plan.SharedProcPoolID.IsKnown() && plan.SharedProcPoolID.ValueInt64() != 0) {
    return Fail(kLparCreateConfigInvalidCombination,
                "shared_proc_pool_id cannot be set when proc_mode is ded.", "shared_proc_pool_id",
                {"proc_mode"});
  }
  return {};
}

// Steps after the processors up to the adapter lists: modes, flags and IBM i slots.
std::expected<void, PlanError> FillSettings(const lparResourceModel& plan, std::string_view env,
                                            console::CreateLPARConfig& config) {
  if (plan.MaxVirtualSlots.IsKnown()) config.MaxVirtualSlots = plan.MaxVirtualSlots.ValueInt64();
  if (plan.AutoStart.IsKnown()) config.AutoStart = plan.AutoStart.ValueBool();
  if (plan.BootMode.IsKnown()) {
    // boot_mode is only allowed under aixlinux or vioserver.
    if (!IsOneOf(env, {"aixlinux", "vioserver"})) {
      return Fail(kLparCreateConfigInvalidCombination,
                  "boot_mode can only be set when lpar_env is aixlinux or vioserver.", "boot_mode",
                  {"lpar_env"});
    }
    config.BootMode = plan.BootMode.ValueString();
  }
  if (plan.ConnMonitoring.IsKnown()) config.ConnMonitorEnabled = plan.ConnMonitoring.ValueBool();
  config.AllowPerfCollection = plan.AllowPerfCollection.ValueBool();
  config.LparAvailPriority =
      plan.LparAvailPriority.IsKnown() ? plan.LparAvailPriority.ValueInt64() : -1;

  if (plan.Msp.IsKnown()) {
    // msp is only allowed under vioserver, where it defaults to true. MSPSet is therefore false
    // for every other environment that leaves msp out, and nothing is sent for it.
    if (env != "vioserver") {
      return Fail(kLparCreateConfigInvalidCombination,
                  "msp can only be set when lpar_env is vioserver.", "msp", {"lpar_env"});
    }
    config.MSP = plan.Msp.ValueBool();
  } else if (env == "vioserver") {
    config.MSP = true;
  }
  config.MSPSet = plan.Msp.IsKnown() || env == "vioserver";
  if (plan.TimeRef.IsKnown()) {
    config.TimeRef = plan.TimeRef.ValueBool();
    config.TimeRefSet = true;
  }

  using Result = std::expected<void, PlanError>;
  // All three calls run while the array is built, so any valid flags among them are already stored
  // when the loop returns the first failure, taken in this order.
  for (Result step : std::array<Result, 3>{
           SetRestrictedFlag("suspend_capable", plan.SuspendCapable, env, {"aixlinux", "os400"},
                             "suspend_capable can only be set when lpar_env is aixlinux or os400.",
                             config.SuspendCapable, config.SuspendCapableSet),
           SetRestrictedFlag(
               "simplified_remote_restart_capable", plan.SimplifiedRemoteRestartCapable, env,
               {"aixlinux", "os400"},
               "simplified_remote_restart_capable can only be set when lpar_env is aixlinux or "
               "os400.",
               config.SimplifiedRemoteRestartCapable, config.SimplifiedRemoteRestartCapableSet),
           SetRestrictedFlag("vtpm_enabled", plan.VtpmEnabled, env, {"aixlinux", "os400"},
                             "vtpm_enabled can only be set when lpar_env is aixlinux or os400.",
                             config.VtpmEnabled, config.VtpmEnabledSet)}) {
    if (!step) return step;
  }
  if (plan.VtpmVersion.IsKnown()) config.VtpmVersion = plan.VtpmVersion.ValueString();
  // An encryption of "none" is not sent.
  if (plan.VtpmEncryption.IsKnown() && plan.VtpmEncryption.ValueString() != "none")
    config.VtpmEncryption = plan.VtpmEncryption.ValueString();

  if (Result step =
          SetRestrictedFlag("os400_restricted_io_mode", plan.OS400RestrictedIOMode, env, {"os400"},
                            "os400_restricted_io_mode can only be set when lpar_env is os400.",
                            config.OS400RestrictedIOMode, config.OS400RestrictedIOModeSet);
      !step) {
    return step;
  }
  if (plan.HardwareMemEncryption.IsKnown()) {
    config.HardwareMemEncryption = plan.HardwareMemEncryption.ValueBool();
    config.HardwareMemEncryptionSet = true;
  }
  if (Result step = SetRestrictedFlag(
          "migration_disabled", plan.MigrationDisabled, env, {"aixlinux", "os400"},
          "migration_disabled can only be set when lpar_env is aixlinux or os400.",
          config.MigrationDisabled, config.MigrationDisabledSet);
      !step) {
    return step;
  }
  if (plan.SecureBoot.IsKnown()) {
    const std::int64_t level = plan.SecureBoot.ValueInt64();
    // The range is checked before the environment, so an out-of-range value under the wrong
    // environment reports the range.
    if (level < 0 || level > 9)
      return Fail(kLparCreateConfigInvalidValue, "secure_boot must be between 0 and 9.",
                  "secure_boot");
    if (!IsOneOf(env, {"aixlinux", "vioserver"})) {
      return Fail(kLparCreateConfigInvalidCombination,
                  "secure_boot can only be set when lpar_env is aixlinux or vioserver.",
                  "secure_boot", {"lpar_env"});
    }
    config.SecureBoot = level;
    config.SecureBootSet = true;
  }
  if (plan.Description.IsKnown()) config.Description = plan.Description.ValueString();
  if (Result step = SetRestrictedFlag("kvm_capable", plan.KVMCapable, env, {"aixlinux"},
                                      "kvm_capable can only be set when lpar_env is aixlinux.",
                                      config.KVMCapable, config.KVMCapableSet);
      !step) {
    return step;
  }

  const struct {
    const char* name;
    const tf::Int64& field;
    std::int64_t& value;
    bool& set;
  } huge_pages[] = {
      {"min_num_huge_pages", plan.MinNumHugePages, config.MinNumHugePages,
       config.MinNumHugePagesSet},
      {"desired_num_huge_pages", plan.DesiredNumHugePages, config.DesiredNumHugePages,
       config.DesiredNumHugePagesSet},
      {"max_num_huge_pages", plan.MaxNumHugePages, config.MaxNumHugePages,
       config.MaxNumHugePagesSet},
  };
  // All three huge-page attributes are checked before any is stored, so a failure leaves the
  // config's huge-page fields untouched.
  for (const auto& pages : huge_pages) {
    if (pages.field.IsKnown() && env != "aixlinux") {
      return Fail(kLparCreateConfigInvalidCombination,
                  fmt::format("{} can only be set when lpar_env is aixlinux.", pages.name),
                  pages.name, {"lpar_env"});
    }
  }
  for (const auto& pages : huge_pages) {
    if (!pages.field.IsKnown()) continue;
    pages.value = pages.field.ValueInt64();
    pages.set = true;
  }

  if (plan.DesiredIOEntitledMem.IsKnown())
    config.DesiredIOEntitledMem = plan.DesiredIOEntitledMem.ValueString();
  if (plan.AffinityGroupID.IsKnown()) config.AffinityGroupID = plan.AffinityGroupID.ValueString();

  const struct {
    const char* name;
    const tf::String& field;
    std::string& value;
  } ibmi_slots[] = {
      {"load_source_slot", plan.LoadSourceSlot, config.LoadSourceSlot},
      {"alt_restart_device_slot", plan.AltRestartDeviceSlot, config.AltRestartDeviceSlot},
      {"console_slot", plan.ConsoleSlot, config.ConsoleSlot},
      {"alt_console_slot", plan.AltConsoleSlot, config.AltConsoleSlot},
      {"op_console_slot", plan.OpConsoleSlot, config.OpConsoleSlot},
  };
  // Each slot is checked and stored in turn; the first known slot under an environment other than
  // os400 fails.
  for (const auto& slot : ibmi_slots) {
    if (!slot.field.IsKnown()) continue;
    if (env != "os400") {
      return Fail(kLparCreateConfigInvalidCombination,
                  fmt::format("{} can only be set when lpar_env is os400.", slot.name), slot.name,
                  {"lpar_env"});
    }
    slot.value = slot.field.ValueString();
  }
  return {};
}

}  // namespace

// Counts the known candidates. Two or more is an error naming `name`; otherwise the result is the
// one known value, or 0 when none is known. For example, {unknown, 2.0} gives 2.0.
Result<double> resolveFloat64(std::string_view name, const std::vector<tf::Float64>& values) {
  double value = 0;
  int known = 0;
  for (const tf::Float64& candidate : values) {
    if (!candidate.IsKnown()) continue;
    value = candidate.ValueFloat64();
    ++known;
  }
  if (known >= 2) {
    return std::unexpected(
        Error::New(fmt::format("only one of the aliases for {} may be specified", name)));
  }
  return value;
}

std::expected<CreateLPARPlan, PlanError> buildCreateLPARPlan(const lparResourceModel& plan) {
  CreateLPARPlan result;
  console::CreateLPARConfig& config = result.Config;
  const std::string& env = plan.LPAREnv.ValueString();
  // An unknown all_resources counts as false, so memory and processors are still built and
  // checked.
  const bool all_resources = plan.AllResources.IsKnown() && plan.AllResources.ValueBool();

  config.Name = plan.Name.ValueString();
  config.ProfileName = plan.ProfileName.ValueString();
  config.LPAREnv = env;

  // Memory and processors are checked only when the partition does not take everything.
  const auto unlessAllResources = [](const PlanError& error) {
    // Memory and processor errors also depend on all_resources, since setting it would skip them;
    // validation waits while it is unknown.
    return std::unexpected(decidedAlsoBy(error, {"all_resources"}));
  };
  if (all_resources) {
    config.AllResources = true;
  } else if (auto memory = FillMemory(plan, config); !memory) {
    return unlessAllResources(memory.error());
  }
  if (plan.LparID.IsKnown()) config.LPARId = plan.LparID.ValueInt64();
  if (!all_resources) {
    if (auto processors = FillProcessors(plan, config); !processors)
      return unlessAllResources(processors.error());
  }
  if (auto settings = FillSettings(plan, env, config); !settings)
    return std::unexpected(settings.error());

  // The console-side lists go into the config; the VIOS server adapters and per-list slot numbers
  // stay in the result for the steps after creation.
  auto lists = encodeAdapterLists(plan, env);
  if (!lists) return std::unexpected(lists.error());
  config.IOSlots = std::move(lists->IOSlots);
  config.VirtualEthAdapters = std::move(lists->VirtualEthAdapters);
  config.VirtualFCAdapters = std::move(lists->VirtualFCAdapters);
  config.VirtualSCSIAdapters = std::move(lists->VirtualSCSIAdapters);
  config.VirtualSerialAdapters = std::move(lists->VirtualSerialAdapters);
  config.VnicAdapters = std::move(lists->VnicAdapters);
  result.FCAdapters = std::move(lists->fcVIOS);
  result.SCSIAdapters = std::move(lists->scsiVIOS);
  result.EthSlots = std::move(lists->ethSlots);
  result.FCSlots = std::move(lists->fcSlots);
  result.SCSISlots = std::move(lists->scsiSlots);
  result.SerialSlots = std::move(lists->serialSlots);
  result.VnicSlots = std::move(lists->vnicSlots);

  if (plan.RedundantErrPathReporting.IsKnown()) {
    config.RedundantErrPathReporting = plan.RedundantErrPathReporting.ValueBool();
    config.RedundantErrPathReportingSet = true;
  }
  if (plan.ElectronicErrReporting.IsKnown()) {
    // electronic_err_reporting is only allowed under os400.
    if (env != "os400") {
      return Fail(kLparCreateConfigInvalidCombination,
                  "electronic_err_reporting can only be set when lpar_env is os400.",
                  "electronic_err_reporting", {"lpar_env"});
    }
    config.ElectronicErrReporting = plan.ElectronicErrReporting.ValueBool();
    config.ElectronicErrReportingSet = true;
  }
  if (plan.LPARProcCompatMode.IsKnown()) {
    const std::string& compat = plan.LPARProcCompatMode.ValueString();
    // The check is exact and case-sensitive, so "power9" is refused.
    if (!IsOneOf(compat, {"default", "POWER6", "POWER6+", "POWER6_enhanced", "POWER7", "POWER8",
                          "POWER9", "POWER9_base", "POWER10", "POWER11"})) {
      return Fail(kLparCreateConfigInvalidValue,
                  "lpar_proc_compat_mode must be one of: default, POWER6, POWER6+, "
                  "POWER6_enhanced, POWER7, POWER8, POWER9, POWER9_base, POWER10, POWER11.",
                  "lpar_proc_compat_mode");
    }
    config.LPARProcCompatMode = compat;
  }

  auto eth_ports = encodeSriovEthLogicalPorts(plan);
  if (!eth_ports) return std::unexpected(eth_ports.error());
  config.SriovEthLogicalPorts = std::move(*eth_ports);
  auto roce_ports = encodeSriovRoceLogicalPorts(plan);
  if (!roce_ports) return std::unexpected(roce_ports.error());
  config.SriovRoceLogicalPorts = std::move(*roce_ports);
  // What the console reads from the list: a value that would split it (a comma in a name)
  // is refused here, before any partition of the same apply is created.
  if (auto attributes = console::buildCreateLPARAttributes(config); !attributes) {
    // The built attribute list is dropped; only its failure matters here. The error has the root
    // path, so it is reported against the whole block rather than one attribute.
    return std::unexpected(PlanError{.summary = kLparCreateConfigInvalidValue,
                                     .detail = attributes.error().message()});
  }
  return result;
}

}  // namespace vantrel::resource

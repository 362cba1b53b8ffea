/*
 * Implements `vantrel_managed_system`. Read decodes the configuration and finds one managed system
 * by name or by MTMS. It builds a model with the processor, memory and adapter fields null, then
 * fills those in with three more queries made under the system's console-reported name. A failed
 * lookup stops the read with an error. Failed processor or memory queries leave their figures null
 * without a diagnostic, and a failed adapter listing gives a warning and an empty list.
 */
#include "datasource/managed_system_data_source.h"

#include <fmt/format.h>

#include <optional>
#include <vector>

#include "common/go_format.h"
#include "consoleclient/system/managed_systems.h"
#include "datasource/console_figures.h"

namespace vantrel::datasource {
namespace {

const tf::ModelSchema<ioAdapterModel>& IOAdapterSchema() {
  using M = ioAdapterModel;
  // Built once on first use and then shared. It carries no description, since io_adapters, where
  // it is nested, has one.
  static const tf::ModelSchema<M> schema =
      tf::ModelSchema<M>()
          .Add("drc_index", &M::DRCIndex, tf::Computed().Description("DRC index of the slot."))
          .Add("drc_name", &M::DRCName, tf::Computed().Description("DRC name of the slot."))
          .Add("description", &M::Description,
               tf::Computed().Description("Description of the adapter."))
          .Add("physical_location", &M::PhysicalLocation,
               tf::Computed().Description("Physical location code."))
          .Add("feature_code", &M::FeatureCode, tf::Computed().Description("Feature code."))
          .Add("lpar_name", &M::LPARName,
               tf::Computed().Description(
                   "Name of the LPAR using this slot (empty if unassigned)."))
          .Add("lpar_id", &M::LPARId,
               tf::Computed().Description("ID of the LPAR using this slot (0 if unassigned)."));
  return schema;
}

// The system the configuration names, or nullopt after adding the error diagnostic. The
// summaries say "not found" whatever failed; the detail carries the real cause.
std::optional<console::ManagedSystem> LookUpSystem(const console::Client& client,
                                                   const std::string& name,
                                                   const std::string& mtms,
                                                   tf::Diagnostics& diagnostics) {
  // Name takes precedence: when it is set, mtms is never consulted, even if it names a different
  // system.
  if (!name.empty()) {
    auto system = console::GetManagedSystem(client, name);
    if (system) return std::move(*system);
    // A wrong name is reported as such; the MTMS is not tried as a fallback.
    diagnostics.AddError(fmt::format("Managed system {} not found", GoQuote(name)),
                         fmt::format("Could not read managed system with name {}: {}",
                                     GoQuote(name), system.error().message()));
    return std::nullopt;
  }
  if (!mtms.empty()) {
    // Used only when no name is given; the name this returns then drives every later query of the
    // read.
    auto system = console::GetManagedSystemByMTMS(client, mtms);
    if (system) return std::move(*system);
    diagnostics.AddError(fmt::format("Managed system with MTMS {} not found", GoQuote(mtms)),
                         fmt::format("Could not read managed system with MTMS {}: {}",
                                     GoQuote(mtms), system.error().message()));
    return std::nullopt;
  }
  // Both strings empty leaves nothing to search by, which the schema alone does not prevent.
  diagnostics.AddError("Missing required argument",
                       "At least one of 'name' or 'mtms' must be specified.");
  return std::nullopt;
}

// The id is the MTMS, so it does not change when the system is renamed. name and mtms are
// overwritten with the console's values, whichever of the two the user gave.
managedSystemDataSourceModel ManagedSystemDataSourceModelOf(const console::ManagedSystem& system) {
  return managedSystemDataSourceModel{
      .ID = tf::String::Known(system.MTMS),
      .Name = tf::String::Known(system.Name),
      .MTMS = tf::String::Known(system.MTMS),
      .MachineType = tf::String::Known(system.MachineType),
      .Model = tf::String::Known(system.Model),
      .SerialNumber = tf::String::Known(system.SerialNumber),
      .State = tf::String::Known(system.State),
      .IPAddress = tf::String::Known(system.IPAddress),
      .PrimaryIPAddress = tf::String::Known(system.PrimaryIPAddress),
      .SecondaryIPAddress = tf::String::Known(system.SecondaryIPAddress),
      .SystemType = tf::String::Known(system.SystemType),
      .ServicePartition = tf::String::Known(system.ServicePartition),
      .RMCState = tf::String::Known(system.RMCState),
      .RMCIPAddress = tf::String::Known(system.RMCIPAddress),
      // The figures and adapters come from queries of their own, made afterwards.
      .InstalledSysProcUnits = tf::Float64::Null(),
      .ConfigurableSysProcUnits = tf::Float64::Null(),
      .AvailableSysProcUnits = tf::Float64::Null(),
      .InstalledSysMem = tf::Int64::Null(),
      .ConfigurableSysMem = tf::Int64::Null(),
      .AvailableSysMem = tf::Int64::Null(),
      .MemRegionSize = tf::Int64::Null(),
      .IOAdapters = tf::NestedList<ioAdapterModel>::Null(),
  };
}

// The processor and memory figures are extras: when the console cannot give them they stay
// null and the read goes on.
void AddProcessorFigures(const console::Client& client, const std::string& system_name,
                         managedSystemDataSourceModel& model) {
  // A failed query returns before touching the model, so all three processor figures stay null
  // together.
  const auto processors = console::GetSystemProcessorInfo(client, system_name);
  if (!processors) return;
  // Each attribute is read on its own, so one unreadable value such as "null" makes only that
  // figure null. "curr_avail_sys_proc_units" feeds the available field.
  model.InstalledSysProcUnits = Float64Attribute(*processors, "installed_sys_proc_units");
  model.ConfigurableSysProcUnits = Float64Attribute(*processors, "configurable_sys_proc_units");
  model.AvailableSysProcUnits = Float64Attribute(*processors, "curr_avail_sys_proc_units");
}

void AddMemoryFigures(const console::Client& client, const std::string& system_name,
                      managedSystemDataSourceModel& model) {
  // As with processors, a failed query leaves all four memory figures null.
  const auto memory = console::GetSystemMemoryInfo(client, system_name);
  if (!memory) return;
  // Read as int64, so a memory value printed with a fraction, such as "1.5", becomes null rather
  // than being truncated.
  model.InstalledSysMem = Int64Attribute(*memory, "installed_sys_mem");
  model.ConfigurableSysMem = Int64Attribute(*memory, "configurable_sys_mem");
  model.AvailableSysMem = Int64Attribute(*memory, "curr_avail_sys_mem");
  model.MemRegionSize = Int64Attribute(*memory, "mem_region_size");
}

// A failed listing is only a warning, with a known empty list; a system without slots gets
// a null list.
void AddIOAdapters(const console::Client& client, const std::string& system_name,
                   managedSystemDataSourceModel& model, tf::Diagnostics& diagnostics) {
  // Unlike the other two extras, a failure here is visible, as a warning.
  const auto adapters = console::ListIOAdapters(client, system_name);
  if (!adapters) {
    diagnostics.AddWarning("Failed to get I/O adapters", adapters.error().message());
    // A failed listing gets a known empty list, not null, so it can be told apart from a system
    // without slots, which gets null.
    model.IOAdapters = tf::NestedList<ioAdapterModel>::Known({});
    return;
  }
  model.IOAdapters = NestedListOrNull<ioAdapterModel>(
      *adapters, [](const console::IOAdapterInfo& adapter) {
        // LPARName and LPARId are copied as given, so an unassigned slot keeps whatever the
        // console reports for it.
        return ioAdapterModel{
            .DRCIndex = tf::String::Known(adapter.DRCIndex),
            .DRCName = tf::String::Known(adapter.DRCName),
            .Description = tf::String::Known(adapter.Description),
            .PhysicalLocation = tf::String::Known(adapter.PhysicalLocation),
            .FeatureCode = tf::String::Known(adapter.FeatureCode),
            .LPARName = tf::String::Known(adapter.LPARName),
            .LPARId = tf::Int64::Known(adapter.LPARId),
        };
      });
}

}  // namespace

const tf::ModelSchema<managedSystemDataSourceModel>& ManagedSystemDataSourceSchema() {
  using M = managedSystemDataSourceModel;
  // name and mtms are optional inputs that the read fills in; requiring one of them is left to
  // LookUpSystem.
  static const tf::ModelSchema<M> schema =
      tf::ModelSchema<M>()
          .Description("Retrieves information about a single managed system (server) on the HMC.")
          .Add("name", &M::Name,
               tf::OptionalComputed().Description(
                   "Name of the managed system. At least one of name or mtms must be "
                   "specified."))
          .Add("mtms", &M::MTMS,
               tf::OptionalComputed().Description(
                   "Machine Type-Model-Serial of the managed system. At least one of name or "
                   "mtms must be specified."))
          .Add("id", &M::ID, tf::Computed().Description("Managed system identifier."))
          .Add("machine_type", &M::MachineType, tf::Computed().Description("Machine type."))
          .Add("model", &M::Model, tf::Computed().Description("Machine model."))
          .Add("serial_number", &M::SerialNumber, tf::Computed().Description("Serial number."))
          .Add("state", &M::State,
               tf::Computed().Description("Current state of the managed system."))
          .Add("ip_address", &M::IPAddress,
               tf::Computed().Description("IP address of the managed system."))
          .Add("primary_ip_address", &M::PrimaryIPAddress,
               tf::Computed().Description("Primary IP address."))
          .Add("secondary_ip_address", &M::SecondaryIPAddress,
               tf::Computed().Description("Secondary IP address."))
          .Add("system_type", &M::SystemType, tf::Computed().Description("System type."))
          .Add("service_partition", &M::ServicePartition,
               tf::Computed().Description("Service partition name."))
          .Add("rmc_state", &M::RMCState,
               tf::Computed().Description("RMC (Resource Monitoring and Control) state."))
          .Add("rmc_ip_address", &M::RMCIPAddress, tf::Computed().Description("RMC IP address."))
          .Add("installed_sys_proc_units", &M::InstalledSysProcUnits,
               tf::Computed().Description("Total installed processor units."))
          .Add("configurable_sys_proc_units", &M::ConfigurableSysProcUnits,
               tf::Computed().Description("Configurable processor units."))
          .Add("available_sys_proc_units", &M::AvailableSysProcUnits,
               tf::Computed().Description("Currently available processor units."))
          .Add("installed_sys_mem", &M::InstalledSysMem,
               tf::Computed().Description("Total installed memory in MB."))
          .Add("configurable_sys_mem", &M::ConfigurableSysMem,
               tf::Computed().Description("Configurable memory in MB."))
          .Add("available_sys_mem", &M::AvailableSysMem,
               tf::Computed().Description("Currently available memory in MB."))
          .Add("mem_region_size", &M::MemRegionSize,
               tf::Computed().Description("Memory region size in MB."))
          .AddNestedList("io_adapters", &M::IOAdapters, IOAdapterSchema(),
                         tf::Computed().Description(
                             "List of I/O adapters (physical slots) on the system."));
  return schema;
}

std::string managedSystemDataSource::TypeName(std::string_view provider_type_name) const {
  // With provider type name "vantrel", this gives "vantrel_managed_system".
  return std::string(provider_type_name) + "_managed_system";
}

void managedSystemDataSource::Read(const tf::DataSourceReadRequest& request,
                                   tf::DataSourceReadResponse& response) {
  tf::Diagnostics& diagnostics = response.diagnostics;
  const provider::Data* data = ConfiguredData(diagnostics);
  // Without configured provider data there is no client, and no state is set.
  if (data == nullptr) return;
  const auto config = ManagedSystemDataSourceSchema().Decode(request.config, diagnostics);
  // A configuration that fails to decode ends the read before any console query.
  if (!config) return;

  const console::Client& client = *data->Client;
  const auto system = LookUpSystem(client, config->Name.ValueString(),
                                   config->MTMS.ValueString(), diagnostics);
  // Any error has already been added by LookUpSystem; the read ends without state.
  if (!system) return;

  // Later queries use the name as the console reported it, not as the user spelled it.
  managedSystemDataSourceModel model = ManagedSystemDataSourceModelOf(*system);
  // The three fill-ins run in this order against the same name. Only the adapter step can add a
  // diagnostic, and only a warning, so the read still sets state.
  AddProcessorFigures(client, system->Name, model);
  AddMemoryFigures(client, system->Name, model);
  AddIOAdapters(client, system->Name, model, diagnostics);
  // Figures that were not filled in are encoded as null attributes.
  response.state = ManagedSystemDataSourceSchema().Encode(model);
}

std::unique_ptr<tf::DataSource> NewManagedSystemDataSource() {
  return std::make_unique<managedSystemDataSource>();
}

}  // namespace vantrel::datasource

// Create of `vantrel_lpar`.

#include "consoleclient/lpar_changes/lpar_create.h"

#include <fmt/format.h>

#include <string>

#include "consoleclient/lpar/lpar_profiles.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/session/errors.h"
#include "resource/lpar/lpar_create_config.h"
#include "resource/lpar/lpar_import.h"
#include "resource/lpar/lpar_resource.h"
#include "resource/lpar/lpar_schema.h"
#include "resource/lpar/lpar_state.h"
#include "resource/lpar_update/lpar_update_state.h"
#include "resource/lpar_adapters/vios_provisioning.h"

namespace vantrel::resource {
namespace {

void KnownIfUnknown(tf::String& field) {
  if (field.IsUnknown()) field = tf::String::Known("");
}

// The state of a partition that exists on the console although the creation failed after
// `mksyscfg`: what the plan asked for, with the attributes the console would have reported
// made known, so that Terraform keeps the partition (as tainted) instead of forgetting it.
lparResourceModel CreatedButUnread(lparResourceModel model, const console::CreateLPARConfig& config,
                                   std::string_view system_name) {
  model.ID = tf::String::Known(fmt::format("{}/{}", system_name, config.Name));
  if (model.LparID.IsUnknown())
    model.LparID = tf::Int64::Known(config.LPARId > 0 ? config.LPARId : 0);
  for (tf::String* field : {&model.State, &model.OSVersion, &model.RMCState, &model.RMCIPAddress,
                            &model.LogicalSerialNumber, &model.DefaultProfile,
                            &model.CurrentProfile, &model.PartitionType, &model.KeylockPosition,
                            &model.MemoryMode, &model.Environment, &model.IPAddress}) {
    KnownIfUnknown(*field);
  }
  return model;
}

// The planned values that stay unknown until the partition exists: the processing-unit
// minimum that create worked out, and the profile name.
void KnowPlannedValues(lparResourceModel& plan, const console::CreateLPARConfig& config) {
  if (!plan.MinProcUnits.IsKnown()) plan.MinProcUnits = tf::Float64::Known(config.MinProcUnits);
  plan.ProfileName = tf::String::Known(plan.ProfileName.ValueString());
}

// The slots create gave the adapters the configuration left unnumbered.
template <typename Model>
void KnowSlots(tf::NestedList<Model>& list, const std::vector<std::int64_t>& slots) {
  if (!list.IsKnown()) return;
  std::vector<Model> elements = list.Elements();
  for (std::size_t i = 0; i < elements.size() && i < slots.size(); ++i) {
    if (!elements[i].VirtualSlotNumber.IsKnown())
      elements[i].VirtualSlotNumber = tf::Int64::Known(slots[i]);
  }
  list = tf::NestedList<Model>::Known(std::move(elements));
}

void KnowCreatedSlots(lparResourceModel& plan, const CreateLPARPlan& built) {
  KnowSlots(plan.VirtualEthAdapters, built.EthSlots);
  KnowSlots(plan.VirtualFCAdapters, built.FCSlots);
  KnowSlots(plan.VirtualSCSIAdapters, built.SCSISlots);
  KnowSlots(plan.VirtualSerialAdapters, built.SerialSlots);
  KnowSlots(plan.VnicAdapters, built.VnicSlots);
}

// `planned` with each root attribute that is unknown taken from `read`.
tf::Value TakeUnknownFrom(const tf::Value& planned, const tf::Value& read) {
  tf::Value::NamedValues values = planned.Entries();
  for (auto& [name, value] : values) {
    if (value.IsUnknown()) value = read.Attribute(name);
  }
  return tf::Value::Object(std::move(values));
}

}  // namespace

void lparResource::Create(const tf::CreateRequest& request, tf::CreateResponse& response) {
  tf::Diagnostics& diagnostics = response.diagnostics;
  auto plan = LPARResourceSchema().Decode(request.plan, diagnostics);
  if (!plan) return;
  const auto built = buildCreateLPARPlan(*plan);
  if (!built) {
    addPlanError(built.error(), diagnostics);
    return;
  }
  const provider::Data* data = ConfiguredData(diagnostics);
  if (data == nullptr) return;
  const console::Client& client = *data->Client;
  const std::string& system = plan->SystemName.ValueString();
  const console::CreateLPARConfig& config = built->Config;

  if (auto created = console::CreateLPAR(client, system, config); !created) {
    if (!Is(created.error(), console::ErrCommandOutcomeUnknown())) {
      diagnostics.AddError("Failed to create LPAR", created.error().message());
      return;
    }
    // The connection was lost after mksyscfg was sent: the partition may exist. Only a
    // lookup tells, and a partition that exists must be recorded, or Terraform would create
    // it a second time on the next apply.
    const auto found = console::GetLPAR(client, system, config.Name);
    if (!found) {
      diagnostics.AddError(
          "Failed to create LPAR",
          partitionIsGone(found.error(), system, config.Name)
              ? created.error().message()
              : fmt::format("{}. Whether the LPAR {} exists could not be read either ({}); "
                            "check the console and import it if it does.",
                            created.error().message(), config.Name, found.error().message()));
      return;
    }
    diagnostics.AddError("Failed to create LPAR",
                         fmt::format("{}. The LPAR exists on the console and is recorded as "
                                     "tainted.",
                                     created.error().message()));
    KnowPlannedValues(*plan, config);
    mapLPARToState(*plan, *found, system);
    response.state = nullUnknowns(LPARResourceSchema().Encode(*plan));
    return;
  }
  // From here on the partition exists: every failure still records it, so that Terraform
  // marks it tainted and replaces or destroys it instead of creating a duplicate.
  KnowPlannedValues(*plan, config);

  const auto partition = console::GetLPAR(client, system, config.Name);
  if (!partition) {
    diagnostics.AddError("Failed to read LPAR after creation",
                         fmt::format("The LPAR was created but could not be read back; it is "
                                     "recorded as tainted. {}",
                                     partition.error().message()));
    response.state =
        nullUnknowns(LPARResourceSchema().Encode(CreatedButUnread(*plan, config, system)));
    return;
  }
  mapLPARToState(*plan, *partition, system);
  KnowCreatedSlots(*plan, *built);
  // What the configuration left to the console (derived limits, generated WWPNs, the
  // console's own defaults) is read back from the new profile.
  const auto profile =
      console::GetLPARProfileAttributes(client, system, config.Name, config.ProfileName);
  if (profile) {
    lparResourceModel read = *plan;
    applyProfileToImportedModel(*profile, read);
    applyGeneratedAdapterValues(*profile, *plan);
    response.state = nullUnknowns(
        TakeUnknownFrom(LPARResourceSchema().Encode(*plan), LPARResourceSchema().Encode(read)));
  } else {
    diagnostics.AddWarning("LPAR profile not read after creation",
                           fmt::format("The LPAR was created, but its profile could not be read "
                                       "for the values the console chose; they stay empty in "
                                       "the state: {}",
                                       profile.error().message()));
    response.state = nullUnknowns(LPARResourceSchema().Encode(*plan));
  }

  if (built->FCAdapters.empty() && built->SCSIAdapters.empty()) return;
  if (auto provisioned = addVIOSServerAdapters(client, *data->VIOSLocks, system, partition->ID,
                                               built->FCAdapters, built->SCSIAdapters);
      !provisioned) {
    diagnostics.AddError(
        "Failed to configure VIOS server adapters",
        fmt::format("LPAR created but VIOS server adapters were not configured: {}",
                    provisioned.error().message()));
  }
}

}  // namespace vantrel::resource

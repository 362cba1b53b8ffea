// Create of `vantrel_lpar`.

#include "consoleclient/lpar_changes/lpar_create.h"

#include <fmt/format.h>

#include <string>

#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/session/errors.h"
#include "resource/lpar/lpar_create_config.h"
#include "resource/lpar/lpar_resource.h"
#include "resource/lpar/lpar_schema.h"
#include "resource/lpar/lpar_state.h"
#include "resource/lpar/vios_provisioning.h"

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
    response.state = LPARResourceSchema().Encode(*plan);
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
    response.state = LPARResourceSchema().Encode(CreatedButUnread(*plan, config, system));
    return;
  }
  mapLPARToState(*plan, *partition, system);
  response.state = LPARResourceSchema().Encode(*plan);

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

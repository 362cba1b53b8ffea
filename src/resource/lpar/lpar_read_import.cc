// Read and import of `vantrel_lpar`.

#include <fmt/format.h>

#include <string>

#include "consoleclient/lpar/lpar_profiles.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "resource/lpar/lpar_import.h"
#include "resource/lpar/lpar_resource.h"
#include "resource/lpar/lpar_schema.h"
#include "resource/lpar/lpar_state.h"

namespace vantrel::resource {

void lparResource::Read(const tf::ReadRequest& request, tf::ReadResponse& response) {
  tf::Diagnostics& diagnostics = response.diagnostics;
  auto model = LPARResourceSchema().Decode(request.state, diagnostics);
  if (!model) return;
  const auto id = parseID(model->ID.ValueString());
  if (!id) {
    diagnostics.AddError("Invalid resource ID", id.error().message());
    return;
  }
  const provider::Data* data = ConfiguredData(diagnostics);
  if (data == nullptr) return;

  const auto partition = console::GetLPAR(*data->Client, id->SystemName, id->LPARName);
  if (partition) {
    // Only what the console reports about the running partition is refreshed; the
    // configured settings keep their prior values.
    mapLPARToState(*model, *partition, id->SystemName);
    response.state = LPARResourceSchema().Encode(*model);
    return;
  }
  if (partitionIsGone(partition.error(), id->SystemName, id->LPARName)) {
    response.state = tf::Value::Null(LPARResourceSchema().ObjectType());
    return;
  }
  diagnostics.AddError("Failed to read LPAR", partition.error().message());
}

void lparResource::ImportState(const tf::ImportStateRequest& request,
                               tf::ImportStateResponse& response) {
  tf::Diagnostics& diagnostics = response.diagnostics;
  const auto id = parseID(request.id);
  if (!id) {
    diagnostics.AddError(
        "Invalid import ID",
        fmt::format("Expected format: system_name/lpar_name, got: {}", request.id));
    return;
  }
  const provider::Data* data = ConfiguredData(diagnostics);
  if (data == nullptr) return;
  const console::Client& client = *data->Client;

  const auto partition = console::GetLPAR(client, id->SystemName, id->LPARName);
  if (!partition) {
    diagnostics.AddError("Failed to import LPAR", partition.error().message());
    return;
  }
  lparResourceModel model{};
  mapLPARToState(model, *partition, id->SystemName);
  model.ProfileName = tf::String::Known(partition->DefaultProfile);
  model.LPAREnv = tf::String::Known(partition->Environment);
  model.AutoStart = tf::Bool::Known(false);
  model.ShutdownOnDestroy = tf::Bool::Known(true);
  model.AllowLiveRemoval = tf::Bool::Known(false);
  // The console prints this setting with the partition, not in its profile.
  model.AllowPerfCollection = tf::Bool::Known(partition->AllowPerfCollection == "1");

  // The settings a configuration states live in the profile the partition starts with; read
  // them so that a configuration matching the console plans no change.
  if (!partition->DefaultProfile.empty()) {
    const auto profile = console::GetLPARProfileAttributes(client, id->SystemName, partition->Name,
                                                           partition->DefaultProfile);
    if (!profile) {
      diagnostics.AddError("Failed to import LPAR", profile.error().message());
      return;
    }
    applyProfileToImportedModel(*profile, model);
  }
  response.state = LPARResourceSchema().Encode(model);
}

}  // namespace vantrel::resource

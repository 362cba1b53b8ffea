// Everything of `vantrel_lpar_action` but its creation: schema, configure, the wait for a
// state, and read, update and delete, which never send a change to the console.

#include "resource/lpar_action/lpar_action_resource.h"

#include <fmt/format.h>

#include "consoleclient/lpar/lpar_queries.h"
#include "resource/common/configured_data.h"
#include "resource/common/partition_wait.h"
#include "resource/lpar/lpar_state.h"
#include "resource/lpar_action/lpar_action_checks.h"
#include "resource/lpar_action/lpar_action_schema.h"
#include "tfplugin/framework/planner.h"

namespace vantrel::resource {

// E.g. "vantrel" gives "vantrel_lpar_action".
std::string lparActionResource::TypeName(std::string_view provider_type_name) const {
  return std::string(provider_type_name) + "_lpar_action";
}

tf::Schema lparActionResource::GetSchema() const { return LPARActionResourceSchema().schema(); }

// Applies the schema's defaults first, so the model sees timeout 300 when it is unset, then runs
// the same checks as Create.
void lparActionResource::ValidateConfig(const tf::Value& config,
                                        tf::Diagnostics& diagnostics) const {
  const auto defaulted = tf::ConfigWithDefaults(LPARActionResourceSchema().schema(), config);
  // A configuration the defaults cannot be applied to gets no diagnostic here.
  if (!defaulted) return;
  // A configuration that does not decode is reported by the schema's own checks.
  const auto model = LPARActionResourceSchema().Decode(*defaulted);
  if (!model) return;
  if (const auto broken = checkLPARAction(*model)) {
    // Takes the raw configuration, so a rule whose settings are not yet known reports nothing, as
    // the test's unknown cases show; Create checks again.
    addPlanErrorIfDecided(*broken, config, diagnostics);
  }
}

// An empty result leaves data_ as it was.
void lparActionResource::Configure(const tf::ProviderData& data, tf::Diagnostics& diagnostics) {
  if (auto received = provider::DataFromProvider(data, provider::Consumer::kResource, diagnostics))
    data_ = std::move(received);
}

// Maps the poll's outcome to a Status. data_ must be set, so call this only after configuredData
// succeeded, as Create does.
Status lparActionResource::waitForState(std::string_view system_name,
                                        std::string_view lpar_name,
                                        std::string_view desired_state,
                                        std::chrono::nanoseconds timeout,
                                        const std::stop_token& stop) const {
  // The poll also takes the stop token, so a stop request ends the wait before the limit.
  const WaitOutcome waited = waitForPartitionState(*data_->Client, *data_->Environment,
                                                   {.SystemName = std::string(system_name),
                                                    .LPARName = std::string(lpar_name),
                                                    .DesiredState = std::string(desired_state),
                                                    .Limit = timeout,
                                                    .Interval = kStatePollInterval},
                                                   stop);
  switch (waited.End) {
    case WaitEnd::kReached:
      return Ok();
    case WaitEnd::kQueryFailed:
      // kQueryFailed is taken to carry QueryError, which is dereferenced without a check.
      return std::unexpected(Error::Wrap("failed to get LPAR state", *waited.QueryError));
    case WaitEnd::kTimedOut:
      // LastState is the state seen last, so the message shows how far the partition got.
      return std::unexpected(
          Error::New(fmt::format("timeout waiting for LPAR {} to reach state '{}' (current: '{}')",
                                 lpar_name, desired_state, waited.LastState)));
    case WaitEnd::kStopped:
      return std::unexpected(Error::New(
          fmt::format("stopped waiting for LPAR {} to reach state '{}' (current: '{}'): "
                      "Terraform asked the provider to stop",
                      lpar_name, desired_state, waited.LastState)));
  }
  // Reached only if End holds a value outside the four cases.
  return Ok();
}

// Refreshes only State from the console; the other attributes keep their stored values.
void lparActionResource::Read(const tf::ReadRequest& request, tf::ReadResponse& response) {
  tf::Diagnostics& diagnostics = response.diagnostics;
  auto state = LPARActionResourceSchema().Decode(request.state, diagnostics);
  if (!state || diagnostics.HasError()) return;
  const provider::Data* data = configuredData(data_.get(), diagnostics);
  if (data == nullptr) return;
  const std::string& system = state->SystemName.ValueString();
  const std::string& lpar = state->Name.ValueString();
  const auto current = console::GetLPARState(*data->Client, system, lpar);
  if (!current) {
    // Only a partition that is gone takes the action with it: after a lost connection the
    // action must stay recorded, or the next apply would run it (a restart, a power-off)
    // again.
    if (partitionIsGone(current.error(), system, lpar)) {
      // A null state drops the resource from Terraform's state.
      response.state = tf::Value::Null(request.state.type());
      return;
    }
    diagnostics.AddError("Failed to read LPAR state", current.error().message());
    return;
  }
  if (current->empty()) {
    // The console listed nothing for the name: no such partition.
    response.state = tf::Value::Null(request.state.type());
    return;
  }
  state->State = tf::String::Known(*current);
  response.state = LPARActionResourceSchema().Encode(*state);
}

// Changes to attributes without RequiresReplace (force, wait_for_state, timeout, the network boot
// settings) reach here. Their new values are stored but nothing is sent, and ID and State keep the
// prior values.
void lparActionResource::Update(const tf::UpdateRequest& request, tf::UpdateResponse& response) {
  tf::Diagnostics& diagnostics = response.diagnostics;
  auto plan = LPARActionResourceSchema().Decode(request.plan, diagnostics);
  auto prior = LPARActionResourceSchema().Decode(request.prior_state, diagnostics);
  if (!plan || !prior || diagnostics.HasError()) return;
  plan->ID = prior->ID;
  plan->State = prior->State;
  response.state = LPARActionResourceSchema().Encode(*plan);
}

void lparActionResource::Delete(const tf::DeleteRequest& /*request*/,
                                tf::DeleteResponse& /*response*/) {
  // The action happened; forgetting it must not touch the partition.
}

// Each call gives a resource with no provider data until Configure runs.
std::unique_ptr<tf::Resource> NewLPARActionResource() {
  return std::make_unique<lparActionResource>();
}

}  // namespace vantrel::resource

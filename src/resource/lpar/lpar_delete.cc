// Delete of `vantrel_lpar`: power the partition off unless told not to, wait until the
// console reports it down, delete it, then remove the server adapters the Virtual I/O
// Servers held for it. The partition goes first: were the adapters removed first and the
// delete then refused, the partition would be left without its storage paths.

#include <fmt/format.h>

#include <chrono>
#include <string>

#include "common/go_format.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/lpar_changes/lpar_power.h"
#include "consoleclient/session/errors.h"
#include "resource/common/partition_wait.h"
#include "resource/lpar/lpar_resource.h"
#include "resource/lpar/lpar_schema.h"
#include "resource/lpar/lpar_state.h"
#include "resource/lpar_adapters/vios_provisioning.h"

namespace vantrel::resource {
namespace {

// Powers the partition off when it is active and waits until it is down; false with an
// error diagnostic when it could not.
bool shutDownForDelete(const provider::Data& data, const LPARResourceID& id,
                       const std::stop_token& stop, tf::Diagnostics& diagnostics) {
  const console::Client& client = *data.Client;
  const auto state = console::GetLPARState(client, id.SystemName, id.LPARName);
  if (!state) {
    diagnostics.AddError("Failed to get LPAR state", state.error().message());
    return false;
  }
  // A partition already shutting down (an earlier destroy stopped while waiting) needs no
  // power-off, but the console deletes it only once it is down.
  const bool shutting_down = *state == "Shutting Down";
  if (!isActivePartitionState(*state) && !shutting_down) return true;
  if (!shutting_down) {
    // A power-off whose outcome is unknown is not sent again: the wait below tells whether
    // it took effect.
    const Status off = console::PowerOffLPAR(client, id.SystemName, id.LPARName);
    if (!off && !Is(off.error(), console::ErrCommandOutcomeUnknown())) {
      diagnostics.AddError("Failed to shut down LPAR before deletion", off.error().message());
      return false;
    }
  }
  const WaitOutcome waited = waitForPartitionState(client, *data.Environment,
                                                   {.SystemName = id.SystemName,
                                                    .LPARName = id.LPARName,
                                                    .DesiredState = "Not Activated",
                                                    .Limit = kPowerOffWaitLimit,
                                                    .Interval = kStatePollInterval},
                                                   stop);
  switch (waited.End) {
    case WaitEnd::kReached:
      return true;
    case WaitEnd::kQueryFailed:
      diagnostics.AddError("Failed to get LPAR state while waiting for shutdown",
                           waited.QueryError->message());
      return false;
    case WaitEnd::kTimedOut:
      diagnostics.AddError(
          "Timeout waiting for LPAR shutdown",
          fmt::format("LPAR {} did not reach 'Not Activated' state within {} (current: {})",
                      id.LPARName, GoDuration(kPowerOffWaitLimit), waited.LastState));
      return false;
    case WaitEnd::kStopped:
      diagnostics.AddError(
          "Stopped waiting for LPAR shutdown",
          fmt::format("Terraform asked the provider to stop while LPAR {} was powering off "
                      "(current: {}). The LPAR was not deleted.",
                      id.LPARName, waited.LastState));
      return false;
  }
  return false;
}

// Whether a delete whose outcome is unknown (the connection was lost after rmsyscfg was
// sent) took effect after all: the console then no longer knows the partition. Only a read
// tells; the delete itself is not sent again.
bool deletedAfterAll(const console::Client& client, const LPARResourceID& id,
                     const Error& failure) {
  if (!Is(failure, console::ErrCommandOutcomeUnknown())) return false;
  const auto found = console::GetLPAR(client, id.SystemName, id.LPARName);
  return !found && partitionIsGone(found.error(), id.SystemName, id.LPARName);
}

}  // namespace

void lparResource::Delete(const tf::DeleteRequest& request, tf::DeleteResponse& response) {
  tf::Diagnostics& diagnostics = response.diagnostics;
  auto prior = LPARResourceSchema().Decode(request.prior_state, diagnostics);
  if (!prior || diagnostics.HasError()) return;
  const auto id = parseID(prior->ID.ValueString());
  if (!id) {
    diagnostics.AddError("Invalid resource ID", id.error().message());
    return;
  }
  const provider::Data* data = ConfiguredData(diagnostics);
  if (data == nullptr) return;

  // A state that never recorded the setting (an import) takes its default, true.
  const bool shut_down =
      !prior->ShutdownOnDestroy.IsKnown() || prior->ShutdownOnDestroy.ValueBool();
  if (shut_down && !shutDownForDelete(*data, *id, request.stop, diagnostics)) return;

  if (auto deleted = console::DeleteLPAR(*data->Client, id->SystemName, id->LPARName);
      !deleted && !deletedAfterAll(*data->Client, *id, deleted.error())) {
    diagnostics.AddError("Failed to delete LPAR", deleted.error().message());
    return;
  }
  // Best effort: a server adapter left behind must not keep a deleted partition in state.
  const auto& fc = prior->VirtualFCAdapters.Elements();
  const auto& scsi = prior->VirtualSCSIAdapters.Elements();
  if (!fc.empty() || !scsi.empty()) {
    removeVIOSServerAdapters(*data->Client, *data->VIOSLocks, id->SystemName, fc, scsi);
  }
}

}  // namespace vantrel::resource

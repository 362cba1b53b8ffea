// Create of `vantrel_lpar_action`: the one time the action is performed. What is done
// depends on the action and on whether the partition is active now; where the partition is
// already where the action would take it, the create warns and sends nothing.

#include <fmt/format.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "common/saturating.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/lpar_changes/lpar_power.h"
#include "resource/common/configured_data.h"
#include "resource/common/partition_wait.h"
#include "resource/lpar_action/lpar_action_checks.h"
#include "resource/lpar_action/lpar_action_resource.h"
#include "resource/lpar_action/lpar_action_schema.h"

namespace vantrel::resource {
namespace {

// The boots that power an active partition off first when forced, with their wording.
struct ForcedBoot {
  std::string_view warning_summary;
  std::string_view warning_detail;   // formatted with the partition name
  std::string_view failure_summary;  // when the power-off is refused
  std::string_view skip_detail;      // formatted with the name and state, when not forced
};

// These texts are used through fmt::runtime, so a wrong placeholder count shows up only when the
// text is formatted, at run time. warning_detail needs one placeholder and skip_detail needs two.
constexpr ForcedBoot kOpenFirmwareBoot = {
    "Forcing Open Firmware boot", "LPAR {} is running. Shutting down before Open Firmware boot.",
    "Failed to shut down LPAR for Open Firmware boot",
    "LPAR {} is already in state '{}'. Use force=true to shut down and boot to Open Firmware."};
constexpr ForcedBoot kSMSBoot = {
    "Forcing SMS boot", "LPAR {} is running. Shutting down before SMS boot.",
    "Failed to shut down LPAR for SMS boot",
    "LPAR {} is already in state '{}'. Use force=true to shut down and boot to SMS."};

}  // namespace

// Runs the checks, then reads the partition's state once. From the action and that state it picks
// at most one console command, optionally waits for wait_for_state, and records the state it read
// last. A skipped action still succeeds and records the resource.
void lparActionResource::Create(const tf::CreateRequest& request, tf::CreateResponse& response) {
  tf::Diagnostics& diagnostics = response.diagnostics;
  auto plan = LPARActionResourceSchema().Decode(request.plan, diagnostics);
  if (!plan || diagnostics.HasError()) return;
  const std::string system = plan->SystemName.ValueString();
  const std::string lpar = plan->Name.ValueString();
  const std::string action = plan->Action.ValueString();
  const std::string profile = plan->ProfileName.ValueString();
  // A force that is not known counts as false, so an unknown value never powers a partition off.
  const bool force = plan->Force.IsKnown() && plan->Force.ValueBool();

  // Repeated here because validation leaves to Create any setting that was not yet known then.
  if (const auto broken = checkLPARAction(*plan)) {
    addPlanError(*broken, diagnostics);
    return;
  }
  const provider::Data* data = configuredData(data_.get(), diagnostics);
  if (data == nullptr) return;
  const console::Client& client = *data->Client;

  // Read before any command: it decides which branch below runs and fills the skip messages.
  const auto current = console::GetLPARState(client, system, lpar);
  if (!current) {
    diagnostics.AddError("Failed to get LPAR state", current.error().message());
    return;
  }
  const bool active = isActivePartitionState(*current);

  // Once a command changed the partition, every way out records the resource, so that
  // Terraform knows the action (or its forced power-off) happened.
  bool changed = false;
  // Sets the ID as system/lpar/action (e.g. sys1/web/start) and sets the given state. Until this
  // runs, the response carries no state.
  const auto saveState = [&](std::string state) {
    plan->ID = tf::String::Known(fmt::format("{}/{}/{}", system, lpar, action));
    plan->State = tf::String::Known(std::move(state));
    response.state = LPARActionResourceSchema().Encode(*plan);
  };
  // Before `changed` is set, an error leaves no state, so nothing is recorded and the next apply
  // tries again. After it, the resource is saved with state "unknown".
  const auto failAfterChange = [&](std::string summary, const Error& error) {
    diagnostics.AddError(std::move(summary), error.message());
    if (changed) saveState("unknown");
  };
  // Only a warning: `command` stays empty, so the create goes on to the wait and the final read
  // and succeeds.
  const auto skip = [&](std::string_view summary, std::string detail) {
    diagnostics.AddWarning(std::string(summary), std::move(detail));
  };
  // With no profile_name the partition is activated without naming a profile.
  const auto start = [&] {
    return profile.empty() ? console::ActivateLPAR(client, system, lpar)
                           : console::ActivateLPARWithProfile(client, system, lpar, profile);
  };
  // Powers the active partition off and waits until it is down, for a forced boot.
  const auto forceShutdown = [&](const ForcedBoot& boot) {
    diagnostics.AddWarning(std::string(boot.warning_summary),
                           fmt::format(fmt::runtime(boot.warning_detail), lpar));
    // A refused power-off comes before `changed` is set, so nothing is recorded.
    if (auto off = console::PowerOffLPAR(client, system, lpar); !off) {
      failAfterChange(std::string(boot.failure_summary), off.error());
      return false;
    }
    // Set as soon as the power-off succeeded, so a failed wait below, or a failed boot command
    // after it, still saves the resource with state "unknown".
    changed = true;
    // Waits for "Not Activated" within kPowerOffWaitLimit, not the plan's timeout; that timeout
    // belongs to wait_for_state.
    if (auto down = waitForState(system, lpar, "Not Activated", kPowerOffWaitLimit,
                                 request.stop);
        !down) {
      // The stop token tells a stop request from a timeout; the detail is waitForState's own
      // message.
      failAfterChange(request.stop.stop_requested() ? "Stopped waiting for LPAR to shut down"
                                                    : "Timeout waiting for LPAR to shut down",
                      down.error());
      return false;
    }
    return true;
  };
  // The action's one console command; nullopt when the action was skipped.
  std::optional<Status> command;
  // The checks above saw all four addresses of a network boot.
  if (action == "netboot") {
    // There is no branch on `active` here: the network boot command is sent whatever state the
    // partition is in.
    const console::NetbootLPARConfig config = {
        .SystemName = system,
        .LPARName = lpar,
        .ProfileName = profile,
        .ServerIP = plan->NetbootServerIP.ValueString(),
        .GatewayIP = plan->NetbootGatewayIP.ValueString(),
        .ClientIP = plan->NetbootClientIP.ValueString(),
        .SubnetMask = plan->NetbootSubnetMask.ValueString(),
        .MACAddress = plan->NetbootMACAddress.ValueString(),
        .PhysicalLocationCode = plan->NetbootPhysicalLoc.ValueString(),
        .Speed = plan->NetbootSpeed.ValueString(),
        .Duplex = plan->NetbootDuplex.ValueString()};
    command = console::NetbootLPAR(client, config);
  } else if (action == "start") {
    if (active) {
      skip("LPAR already running",
           fmt::format("LPAR {} is already in state '{}'. No action taken.", lpar, *current));
    } else {
      command = start();
    }
  } else if (action == "of" || action == "sms") {
    // `boot` supplies only the wording; `activate` chooses the command itself.
    const ForcedBoot& boot = action == "of" ? kOpenFirmwareBoot : kSMSBoot;
    const auto activate = [&] {
      if (action == "of") return console::ActivateLPARToOpenFirmware(client, system, lpar);
      return console::ActivateLPARToSMS(client, system, lpar);
    };
    // Inactive: boot at once. Active and not forced: warn and send nothing. Active and forced:
    // power off, wait for "Not Activated", then boot.
    if (!active) {
      command = activate();
    } else if (!force) {
      skip("LPAR already running", fmt::format(fmt::runtime(boot.skip_detail), lpar, *current));
    } else if (!forceShutdown(boot)) {
      return;
    } else {
      command = activate();
    }
  } else if (action == "restart") {
    // An inactive partition is started instead (with the profile, if one is given), and the
    // warning says so.
    if (active) {
      command = console::ShutdownLPARAndRestart(client, system, lpar);
    } else {
      skip("LPAR not running",
           fmt::format("LPAR {} is in state '{}'. Starting instead of restarting.", lpar,
                       *current));
      command = start();
    }
  } else {  // shutdown, hard_shutdown
    // Either kind of shutdown on an inactive partition only warns.
    if (!active) {
      skip("LPAR already stopped",
           fmt::format("LPAR {} is already in state '{}'. No action taken.", lpar, *current));
    } else if (action == "shutdown") {
      command = console::ShutdownLPAR(client, system, lpar);
    } else {
      // hard_shutdown sends the same immediate power-off that a forced boot uses.
      command = console::PowerOffLPAR(client, system, lpar);
    }
  }
  // A command was sent and failed. `changed` is still false unless a forced power-off came first,
  // so usually nothing is recorded.
  if (command && !*command) {
    failAfterChange(fmt::format("Failed to perform action '{}'", action), command->error());
    return;
  }
  // From here on, every exit saves the resource.
  if (command) changed = true;

  // The wait runs even after a skipped action. E.g. start on a running partition with
  // wait_for_state "Running" normally ends at the first reading.
  if (const std::string& wanted = plan->WaitForState.ValueString(); !wanted.empty()) {
    // timeout is in seconds, and is 300 when left unset, by the schema's default.
    if (auto reached = waitForState(system, lpar, wanted,
                                    SaturatingSeconds(plan->Timeout.ValueInt64()), request.stop);
        !reached) {
      failAfterChange(request.stop.stop_requested() ? "Stopped waiting for state"
                                                    : "Timeout waiting for state",
                      reached.error());
      return;
    }
  }

  // A failed final read is only a warning: the action is done, so the resource is saved with state
  // "unknown" rather than lost.
  auto final_state = console::GetLPARState(client, system, lpar);
  if (!final_state) {
    diagnostics.AddWarning("Failed to get final LPAR state", final_state.error().message());
    final_state = std::string("unknown");
  }
  saveState(*final_state);
}

}  // namespace vantrel::resource

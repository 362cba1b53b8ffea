// Update of `vantrel_lpar`: a new name, auto start and memory are changed on the console;
// every other change is refused before anything is sent. The steps run one after another,
// each ending the update when it fails. Once the console has changed something, a failure
// still hands Terraform the state of what was changed (above all the new name, by which
// the next refresh must look the partition up), together with the error.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/lpar_changes/lpar_dlpar.h"
#include "consoleclient/lpar_changes/lpar_settings.h"
#include "consoleclient/readers/text_util.h"
#include "consoleclient/session/errors.h"
#include "resource/lpar/lpar_resource.h"
#include "resource/lpar/lpar_schema.h"
#include "resource/lpar/lpar_state.h"
#include "resource/lpar/lpar_update_plan.h"

namespace vantrel::resource {
namespace {

// The prior state with the changes that reached the console so far.
class AppliedChanges {
 public:
  explicit AppliedChanges(lparResourceModel prior) : state_(std::move(prior)) {}

  void Renamed(std::string_view system_name, const std::string& new_name) {
    state_.Name = tf::String::Known(new_name);
    state_.ID = tf::String::Known(fmt::format("{}/{}", system_name, new_name));
    any_ = true;
  }
  void AutoStartSet(const tf::Bool& planned) {
    state_.AutoStart = planned;
    any_ = true;
  }
  void DesiredMemorySet(const lparResourceModel& plan) {
    state_.Mem = plan.Mem;
    state_.DesiredMem = plan.DesiredMem;
    any_ = true;
  }
  void LimitsSet(const lparResourceModel& plan) {
    state_.MinMem = plan.MinMem;
    state_.MaxMem = plan.MaxMem;
    any_ = true;
  }

  // Every change the plan asked for, the settings that are only recorded included.
  void AllRequested(const lparResourceModel& plan) {
    AutoStartSet(plan.AutoStart);
    DesiredMemorySet(plan);
    LimitsSet(plan);
    state_.ShutdownOnDestroy = plan.ShutdownOnDestroy;
  }

  // Writes the state reached into `response` when the console changed anything; otherwise
  // the response keeps the prior state the framework put there.
  void WriteTo(tf::UpdateResponse& response) const {
    if (any_) response.state = LPARResourceSchema().Encode(state_);
  }

 private:
  lparResourceModel state_;
  bool any_ = false;
};

}  // namespace

void lparResource::Update(const tf::UpdateRequest& request, tf::UpdateResponse& response) {
  tf::Diagnostics& diagnostics = response.diagnostics;
  auto plan = LPARResourceSchema().Decode(request.plan, diagnostics);
  auto prior = LPARResourceSchema().Decode(request.prior_state, diagnostics);
  if (!plan || !prior || diagnostics.HasError()) return;

  const auto id = parseID(prior->ID.ValueString());
  if (!id) {
    diagnostics.AddError("Invalid resource ID", id.error().message());
    return;
  }
  if (const auto refused = refusedChanges(request.plan, request.prior_state); !refused.empty()) {
    addPlanError(inPlaceUpdateRefusal(refused), diagnostics);
    return;
  }
  const provider::Data* data = ConfiguredData(diagnostics);
  if (data == nullptr) return;
  const console::Client& client = *data->Client;
  const std::string& system = id->SystemName;
  AppliedChanges applied(*prior);
  const auto fail = [&](std::string summary, const Error& error) {
    diagnostics.AddError(std::move(summary), error.message());
    applied.WriteTo(response);
  };

  std::string lpar_name = id->LPARName;
  if (const std::string& new_name = plan->Name.ValueString(); new_name != lpar_name) {
    if (auto renamed = console::RenameLPAR(client, system, lpar_name, new_name); !renamed) {
      // A rename whose outcome is unknown is not sent again; if the partition answers to its
      // new name, the state must say so, or the next refresh would find the old name gone and
      // drop a partition that exists.
      if (Is(renamed.error(), console::ErrCommandOutcomeUnknown()) &&
          console::GetLPAR(client, system, new_name)) {
        applied.Renamed(system, new_name);
      }
      return fail("Failed to rename LPAR", renamed.error());
    }
    lpar_name = new_name;
    applied.Renamed(system, lpar_name);
  }

  if (attributeChanged(request.plan, request.prior_state, "auto_start")) {
    const bool enabled = plan->AutoStart.IsKnown() && plan->AutoStart.ValueBool();
    if (auto set = console::SetLPARAutoStart(client, system, lpar_name, enabled); !set) {
      return fail("Failed to update LPAR auto_start", set.error());
    }
    applied.AutoStartSet(plan->AutoStart);
  }

  const MemoryUpdate memory =
      planMemoryUpdate(*plan, request.plan, request.prior_state, lpar_name);
  if (memory.Any()) {
    const auto state = console::GetLPARState(client, system, lpar_name);
    if (!state) return fail("Failed to get LPAR state for memory update", state.error());
    const bool running = console::equalsIgnoringCase(*state, "Running");

    if (memory.DesiredChanged) {
      bool profile_follows = false;
      if (running) {
        if (auto set = console::SetLPARMemory(client, system, lpar_name, memory.Desired); !set) {
          return fail("Failed to update LPAR memory", set.error());
        }
        const auto sync = console::GetLPARProfileSync(client, system, lpar_name);
        if (!sync) return fail("Failed to get LPAR profile sync status", sync.error());
        // The console itself writes the running configuration into that profile.
        profile_follows = sync->SyncEnabled && sync->CurrentProfile == memory.Profile;
      }
      if (!profile_follows) {
        if (auto set = console::SetLPARProfileMemory(client, system, lpar_name, memory.Profile,
                                                     memory.Desired, 0, 0);
            !set) {
          return fail("Failed to update LPAR profile memory", set.error());
        }
      }
      applied.DesiredMemorySet(*plan);
    }
    if (memory.LimitsChanged) {
      if (auto set = console::SetLPARProfileMemory(client, system, lpar_name, memory.Profile, 0,
                                                   memory.Min, memory.Max);
          !set) {
        return fail("Failed to update LPAR profile min/max memory", set.error());
      }
      applied.LimitsSet(*plan);
    }
  }

  const auto partition = console::GetLPAR(client, system, lpar_name);
  if (!partition) {
    // Everything asked for is on the console; the plan (with what the prior state knew of
    // the console's own attributes) is the best record of it.
    applied.AllRequested(*plan);
    return fail("Failed to read LPAR after update", partition.error());
  }
  mapLPARToState(*plan, *partition, system);
  if (!prior->ProfileName.IsNull()) plan->ProfileName = prior->ProfileName;
  response.state = LPARResourceSchema().Encode(*plan);
}

}  // namespace vantrel::resource

// Update of `vantrel_lpar`. The plan has already been judged (lpar_modify_plan.cc); Update
// sends it in an order that keeps the partition consistent at every step:
//   1. the new name, then the partition's own attributes in one chsyscfg -r lpar;
//   2. adapters and slots the plan removes (a running partition with RMC first, then its
//      profile), so that their slots are free;
//   3. processors, processing units, sharing mode, weight and memory of a running partition
//      with RMC (within its running limits; beyond them only the profile changes), then
//      every changed profile attribute in one chsyscfg -r prof;
//   4. added adapters and slots (running partition, profile, then the VIOS server side),
//      each entering the state only once all of it exists;
//   5. VIOS server adapters of removed client adapters, once their client is gone and no
//      virtual target device uses them; otherwise they wait in pending_vios_removals.
// Each step that fails ends the update with the state of what reached the console before
// it, so the next plan shows only the rest. A command whose outcome is unknown is not sent
// again: the state follows what a read of the console shows.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "consoleclient/dlpar/dlpar_adapters.h"
#include "consoleclient/dlpar/dlpar_queries.h"
#include "consoleclient/dlpar/dlpar_resources.h"
#include "consoleclient/lpar/lpar_profiles.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/lpar_changes/attribute_value.h"
#include "consoleclient/lpar_changes/lpar_dlpar.h"
#include "consoleclient/lpar_changes/lpar_settings.h"
#include "consoleclient/profile_changes/profile_adapters.h"
#include "consoleclient/readers/text_util.h"
#include "consoleclient/session/errors.h"
#include "resource/lpar/lpar_resource.h"
#include "resource/lpar/lpar_schema.h"
#include "resource/lpar/lpar_state.h"
#include "resource/lpar_adapters/adapter_specs.h"
#include "resource/lpar_update/lpar_plan_review.h"
#include "resource/lpar_update/lpar_update_plan.h"
#include "resource/lpar_update/lpar_update_state.h"
#include "resource/lpar_update/lpar_update_steps.h"

namespace vantrel::resource {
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
  AppliedState applied(request.prior_state);
  const auto fail = [&](std::string summary, const Error& error) {
    diagnostics.AddError(std::move(summary), error.message());
    applied.WriteTo(response);
  };

  // 1. The name and the partition's own attributes.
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
  const std::vector<SettingChange> partition_settings =
      changedSettings(request.plan, request.prior_state,
                      {ChangeScope::kPartition, ChangeScope::kPartitionWhenInactive});
  if (!partition_settings.empty()) {
    std::vector<console::ConsoleAttribute> attributes;
    for (const SettingChange& change : partition_settings) attributes.push_back(change.console);
    if (auto set = console::SetLPARAttributes(client, system, lpar_name, attributes); !set) {
      return fail("Failed to update LPAR settings", set.error());
    }
    for (const SettingChange& change : partition_settings) {
      applied.Take(change.attribute, request.plan.Attribute(change.attribute));
    }
  }
  // Settings the configuration stops giving, and settings of the provider, are recorded.
  applied.TakeUnsentSettings(request.plan, request.prior_state);

  // What the rest works on: the partition's state and the list changes.
  std::vector<ListChange> list_changes;
  for (const std::string_view list : lparListAttributes()) {
    const tf::Value& planned = request.plan.Attribute(list);
    if (!planned.IsKnown() || planned == request.prior_state.Attribute(list)) continue;
    list_changes.push_back(
        ListChange{std::string(list),
                   diffList(planned, request.prior_state.Attribute(list), listIdentity(list))});
  }
  const std::vector<SettingChange> profile_settings =
      changedSettings(request.plan, request.prior_state,
                      {ChangeScope::kProfileDynamic, ChangeScope::kProfileNextActivation});
  const bool pending_retry = !prior->PendingVIOSRemovals.Elements().empty();
  if (list_changes.empty() && profile_settings.empty() && !pending_retry) {
    return finishUpdate(client, system, lpar_name, applied, request.plan, {}, response);
  }

  const auto partition = console::GetLPAR(client, system, lpar_name);
  if (!partition) return fail("Failed to read LPAR for update", partition.error());
  const bool activated = partitionActivated(partition->State);
  const bool dynamic = activated && console::equalsIgnoringCase(partition->RMCState, "active");
  const std::string profile =
      prior->ProfileName.ValueString().empty() ? lpar_name : prior->ProfileName.ValueString();
  UpdateContext context{client,        *data->VIOSLocks, system,  lpar_name, profile,
                        partition->ID, activated,        dynamic, *plan,     request.plan};

  // 2. Removals, so that their slots are free for what is added.
  std::vector<std::string> pending = applied.PendingRemovals();
  for (const ListChange& change : list_changes) {
    const tf::Value& before = request.prior_state.Attribute(change.list);
    std::vector<std::size_t> going = change.changes.removed;
    going.insert(going.end(), change.changes.replaced_prior.begin(),
                 change.changes.replaced_prior.end());
    for (const std::size_t j : going) {
      const tf::Value& element = before.Elements()[j];
      if (auto removed = removeListElement(context, change.list, element); !removed) {
        return fail("Failed to remove adapter from the LPAR", removed.error());
      }
      applied.RemoveElement(change.list, listIdentity(change.list), element);
      if (const auto server = serverAdapterOf(change.list, element)) {
        pending.push_back(formatPendingRemoval(*server));
      }
    }
  }

  // 3. Processors, units, sharing and memory of the running partition, then the profile.
  if (dynamic) {
    std::vector<std::string> deferred;
    if (auto changed = changeRunningResources(context, request.prior_state, deferred); !changed) {
      return fail("Failed to change the running LPAR", changed.error());
    }
    if (!deferred.empty()) {
      diagnostics.AddWarning(
          fmt::format("Changes to LPAR {} wait for its next activation", lpar_name),
          fmt::format("The running partition's limits do not allow {}; the profile holds the "
                      "new values, which the partition takes when it is next activated.",
                      fmt::join(deferred, ", ")));
    }
  }
  if (!profile_settings.empty()) {
    std::vector<console::ConsoleAttribute> attributes;
    for (const SettingChange& change : profile_settings) attributes.push_back(change.console);
    if (auto set =
            console::SetLPARProfileAttributes(client, system, lpar_name, profile, attributes);
        !set) {
      return fail("Failed to update LPAR profile", set.error());
    }
    for (const SettingChange& change : profile_settings) {
      applied.Take(change.attribute, request.plan.Attribute(change.attribute));
      for (const std::string_view alias : aliasesOf(change.attribute)) {
        applied.Take(alias, request.plan.Attribute(alias));
      }
    }
  }

  // 4. Additions, each recorded once all of it exists.
  if (std::ranges::any_of(list_changes, [](const ListChange& c) {
        return !c.changes.added.empty() || !c.changes.replaced.empty();
      })) {
    auto slots = SlotAllocator::Read(context, request.plan);
    if (!slots) return fail("Failed to read the LPAR's virtual slots", slots.error());
    for (const ListChange& change : list_changes) {
      std::vector<std::size_t> coming = change.changes.added;
      coming.insert(coming.end(), change.changes.replaced.begin(), change.changes.replaced.end());
      std::ranges::sort(coming);
      for (const std::size_t i : coming) {
        auto added = addListElement(context, change.list, i, *slots);
        if (!added) return fail("Failed to add adapter to the LPAR", added.error());
        applied.AddElement(change.list, listIdentity(change.list), *added);
      }
    }
  }

  // 5. Server adapters of removed client adapters, and those an earlier update left.
  std::vector<std::string> still_pending = removeServerAdapters(context, pending);
  applied.SetPendingRemovals(still_pending);
  if (!still_pending.empty()) {
    diagnostics.AddWarning(
        fmt::format("VIOS server adapters of LPAR {} are kept for now", lpar_name),
        fmt::format("These VIOS server adapters still serve a client adapter or a virtual "
                    "target device, or could not be checked: {}. The next apply tries their "
                    "removal again.",
                    fmt::join(still_pending, ", ")));
  }
  finishUpdate(client, system, lpar_name, applied, request.plan,
               std::vector<std::string>(still_pending), response);
}

}  // namespace vantrel::resource

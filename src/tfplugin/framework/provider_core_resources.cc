// The provider core's resource handlers: plan, apply, read and import.

#include <utility>

#include "tfplugin/framework/planner.h"
#include "tfplugin/framework/provider_core.h"
#include "tfplugin/framework/request_values.h"

namespace vantrel::tf {
namespace {

// Calls the resource's own ModifyPlan, when it has one, on the schema-driven plan.
void RunModifyPlan(Resource& resource, const Value& config, const Value& prior, PlanOutputs& plan,
                   std::string& planned_private) {
  // Only resources that also derive from ResourceWithModifyPlan get the hook; for all others the
  // plan and private data stay as they are.
  auto* modifier = dynamic_cast<ResourceWithModifyPlan*>(&resource);
  if (modifier == nullptr) return;
  // The response starts as a copy of the current plan and private data, so a hook that sets
  // nothing leaves both unchanged.
  ModifyPlanResponse modified{plan.planned_state, {}, planned_private, {}};
  modifier->ModifyPlan(ModifyPlanRequest{config, plan.planned_state, prior, planned_private},
                       modified);
  plan.planned_state = std::move(modified.plan);
  plan.diagnostics.Append(modified.diagnostics);
  // Paths are appended without merging; duplicates are collapsed later by the caller.
  plan.requires_replace.insert(plan.requires_replace.end(), modified.requires_replace.begin(),
                               modified.requires_replace.end());
  // The hook's private data overwrites the caller's string, which is how it reaches the
  // PlanResourceChange response.
  planned_private = std::move(modified.private_state);
}

}  // namespace

PlanResourceChangeResponse ProviderCore::PlanResourceChange(
    const PlanResourceChangeRequest& request) const {
  PlanResourceChangeResponse response;
  Diagnostics& diagnostics = response.diagnostics;
  // Each early return below hands back only the diagnostics gathered so far, with no planned
  // state.
  const ResourceType* type = FindResource(request.type_name, diagnostics);
  if (type == nullptr) return response;
  const auto config =
      DecodeRequestValue(request.config, type->type, ValueRole::kConfiguration, diagnostics);
  const auto prior =
      DecodeRequestValue(request.prior_state, type->type, ValueRole::kState, diagnostics);
  const auto proposed =
      DecodeRequestValue(request.proposed_new_state, type->type, ValueRole::kPlan, diagnostics);
  // All three decodes run before this check, so one request reports every malformed value at once.
  if (!config || !prior || !proposed) return response;
  const auto resource = NewResource(*type, diagnostics);
  if (resource == nullptr) return response;

  // The schema-driven plan comes first and ModifyPlan then sees and may override it, so the hook
  // always has the last word.
  PlanOutputs plan = PlanChange(type->schema, PlanInputs{*config, *prior, *proposed});
  diagnostics.Append(plan.diagnostics);
  if (plan.diagnostics.HasError()) return response;
  // Private data is carried over from prior state by default, so it survives a plan whose hook
  // leaves it alone.
  response.planned_private = request.prior_private;
  // These diagnostics were already appended above, and clearing them stops the second Append from
  // adding them twice.
  plan.diagnostics = {};
  RunModifyPlan(*resource, *config, *prior, plan, response.planned_private);
  diagnostics.Append(plan.diagnostics);
  // Duplicates from the schema pass and the hook are collapsed here. In the tests, name requested
  // twice and tags requested twice come out as one path each.
  response.requires_replace = NormaliseRequiresReplace(std::move(plan.requires_replace));

  // A null proposed state means destroy. A hook that turns it into a non-null plan is rejected,
  // and no plan is returned.
  if (proposed->IsNull() && !plan.planned_state.IsNull()) {
    diagnostics.AddError(
        "Unexpected Planned Resource State on Destroy",
        "The Terraform Provider unexpectedly returned resource state data when the resource was "
        "planned for destruction. This is always an issue in the Terraform Provider and should "
        "be reported to the provider developers.\n\nEnsure all resource plan modifiers do not "
        "attempt to change resource plan data from being a null value if the request plan is a "
        "null value.");
    return response;
  }
  // The plan is encoded only when its type matches the resource type; otherwise
  // CheckReturnedType's diagnostics are the whole answer.
  if (CheckReturnedType(plan.planned_state, type->type, "plan", diagnostics)) {
    response.planned_state = EncodeDynamicValue(plan.planned_state);
  }
  return response;
}

ApplyResourceChangeResponse ProviderCore::ApplyResourceChange(
    const ApplyResourceChangeRequest& request) const {
  ApplyResourceChangeResponse response;
  Diagnostics& diagnostics = response.diagnostics;
  const ResourceType* type = FindResource(request.type_name, diagnostics);
  if (type == nullptr) return response;
  const auto config =
      DecodeRequestValue(request.config, type->type, ValueRole::kConfiguration, diagnostics);
  const auto prior =
      DecodeRequestValue(request.prior_state, type->type, ValueRole::kState, diagnostics);
  const auto planned =
      DecodeRequestValue(request.planned_state, type->type, ValueRole::kPlan, diagnostics);
  if (!config || !prior || !planned) return response;
  const auto resource = NewResource(*type, diagnostics);
  if (resource == nullptr) return response;

  // The branch depends only on nullness: a null prior creates, a null plan deletes, and anything
  // else updates. A null prior with a null plan therefore goes to Create.
  Value new_state = *prior;
  if (prior->IsNull()) {
    // Create starts from a typed null, so a Create that sets nothing yields null state.
    CreateResponse created{Value::Null(type->type), {}, {}};
    // The token comes from stop_, so a StopProvider call can reach a running Create, as the
    // wait-for-stop test shows.
    resource->Create(CreateRequest{*config, *planned, stop_.get_token()}, created);
    diagnostics.Append(created.diagnostics);
    // Null state adds an error only when Create reported none itself; a failing Create keeps just
    // its own diagnostics.
    if (!created.diagnostics.HasError() && created.state.IsNull()) {
      std::string detail =
          "The Terraform Provider unexpectedly returned no resource state after having no errors "
          "in the resource creation. This is always an issue in the Terraform Provider and "
          "should be reported to the provider developers.\n\nThe resource may have been "
          "successfully created, but Terraform is not tracking it. Applying the configuration "
          "again with no other action may result in duplicate resource errors.";
      // The import hint is appended only for resources that can be imported.
      if (dynamic_cast<ResourceWithImportState*>(resource.get()) != nullptr) {
        detail +=
            " Import the resource if the resource was actually created and Terraform "
            "should be tracking it.";
      }
      diagnostics.AddError("Missing Resource State After Create", std::move(detail));
    }
    new_state = std::move(created.state);
    response.private_state = std::move(created.private_state);
  } else if (planned->IsNull()) {
    DeleteResponse deleted;
    resource->Delete(DeleteRequest{*prior, request.planned_private, stop_.get_token()}, deleted);
    diagnostics.Append(deleted.diagnostics);
    // On failure new_state keeps the prior value, so the object stays tracked.
    if (deleted.diagnostics.HasError()) {
      response.private_state = request.planned_private;  // the object is still there
    } else {
      // A typed null of the resource type is what the destroy test reads back as the null state.
      new_state = Value::Null(type->type);
    }
  } else {
    // Update is seeded with the prior state and planned private data, so an Update that writes
    // nothing returns those.
    UpdateResponse updated{*prior, request.planned_private, {}};
    resource->Update(
        UpdateRequest{*config, *planned, *prior, request.planned_private, stop_.get_token()},
        updated);
    diagnostics.Append(updated.diagnostics);
    if (!updated.diagnostics.HasError() && updated.state.IsNull()) {
      diagnostics.AddError(
          "Missing Resource State After Update",
          "The Terraform Provider unexpectedly returned no resource state after having no errors "
          "in the resource update. This is always an issue in the Terraform Provider and should "
          "be reported to the provider developers.");
    }
    new_state = std::move(updated.state);
    response.private_state = std::move(updated.private_state);
  }
  // As in planning, state of the wrong type is never encoded.
  if (CheckReturnedType(new_state, type->type, "state", diagnostics)) {
    response.new_state = EncodeDynamicValue(new_state);
  }
  return response;
}

ReadResourceResponse ProviderCore::ReadResource(const ReadResourceRequest& request) const {
  ReadResourceResponse response;
  Diagnostics& diagnostics = response.diagnostics;
  const ResourceType* type = FindResource(request.type_name, diagnostics);
  if (type == nullptr) return response;
  const auto current =
      DecodeRequestValue(request.current_state, type->type, ValueRole::kState, diagnostics);
  if (!current) return response;
  const auto resource = NewResource(*type, diagnostics);
  if (resource == nullptr) return response;

  // Read is seeded with the current state and private data. A Read that sets state to null, as for
  // a vanished object, gets that null encoded with no extra error.
  ReadResponse read{*current, request.private_state, {}};
  resource->Read(ReadRequest{*current, request.private_state, stop_.get_token()}, read);
  diagnostics.Append(read.diagnostics);
  // Private data is passed back even when Read reported errors.
  response.private_state = std::move(read.private_state);
  if (CheckReturnedType(read.state, type->type, "state", diagnostics)) {
    response.new_state = EncodeDynamicValue(read.state);
  }
  return response;
}

ImportResourceStateResponse ProviderCore::ImportResourceState(
    const ImportResourceStateRequest& request) const {
  ImportResourceStateResponse response;
  Diagnostics& diagnostics = response.diagnostics;
  const ResourceType* type = FindResource(request.type_name, diagnostics);
  if (type == nullptr) return response;
  const auto resource = NewResource(*type, diagnostics);
  if (resource == nullptr) return response;
  auto* importer = dynamic_cast<ResourceWithImportState*>(resource.get());
  if (importer == nullptr) {
    diagnostics.AddError("Resource Import Not Implemented",
                         "This resource does not support import. Please contact the provider "
                         "developer for additional information.");
    return response;
  }

  // The seed is an object whose attributes are all null. An importer that leaves the state equal
  // to it counts as having returned nothing.
  const Value empty = type->schema.NullAttributesObject();
  ImportStateResponse imported{empty, {}, {}};
  importer->ImportState(ImportStateRequest{request.id}, imported);
  diagnostics.Append(imported.diagnostics);
  if (imported.diagnostics.HasError()) return response;
  // Equality with the seed is checked only after the importer's own errors, so a failing import
  // keeps just its own diagnostics.
  if (imported.state == empty) {
    diagnostics.AddError(
        "Missing Resource Import State",
        "An unexpected error was encountered when importing the resource. This is always a "
        "problem with the provider. Please give the following information to the provider "
        "developer:\n\nResource ImportState method returned no State in response. If import is "
        "intentionally not supported, remove the Resource type ImportState method or return an "
        "error.");
    return response;
  }
  if (!CheckReturnedType(imported.state, type->type, "imported state", diagnostics))
    return response;
  // On success exactly one resource is returned, under the requested type name.
  response.imported_resources.push_back(ImportedResource{
      request.type_name, EncodeDynamicValue(imported.state), std::move(imported.private_state)});
  return response;
}

}  // namespace vantrel::tf

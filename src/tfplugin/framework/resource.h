#ifndef VANTREL_TFPLUGIN_FRAMEWORK_RESOURCE_H_
#define VANTREL_TFPLUGIN_FRAMEWORK_RESOURCE_H_

// The interface a managed resource implements, modelled on terraform-plugin-framework's
// resource.Resource. The framework creates a fresh instance for every request and calls
// Configure on it first, so an instance serves one request on one thread and needs no
// locking of its own.
//
// Every operation gets a request and fills a response whose fields start as the framework
// starts them (noted per field), and reports problems as diagnostics.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "tfplugin/values/attribute_path.h"
#include "tfplugin/framework/diagnostics.h"
#include "tfplugin/framework/provider_data.h"
#include "tfplugin/framework/schema.h"
#include "tfplugin/values/value.h"

namespace vantrel::tf {

// Create: make the object described by `plan`.
struct CreateRequest {
  Value config;
  // The planned state: what the configuration asks for, unknown where Terraform waits for
  // the provider to fill in values.
  Value plan;
  // Requested when Terraform is interrupted (StopProvider); long waits should give up.
  std::stop_token stop;
};
struct CreateResponse {
  // Starts null; must be set to the created object, wholly known.
  Value state;
  std::string private_state;
  Diagnostics diagnostics;
};

// Read: refresh `state` from the remote system.
struct ReadRequest {
  Value state;
  std::string private_state;
  std::stop_token stop;
};
struct ReadResponse {
  // Starts as the request's state; set it to a null value when the object is gone.
  Value state;
  // Starts as the request's private state.
  std::string private_state;
  Diagnostics diagnostics;
};

// Update: change the object from `prior_state` to `plan`.
struct UpdateRequest {
  Value config;
  Value plan;
  Value prior_state;
  std::string private_state;
  std::stop_token stop;
};
struct UpdateResponse {
  // Starts as the prior state, so a failed update keeps what was there.
  Value state;
  // Starts as the planned private state.
  std::string private_state;
  Diagnostics diagnostics;
};

// Delete: remove the object in `prior_state`.
struct DeleteRequest {
  Value prior_state;
  std::string private_state;
  std::stop_token stop;
};
struct DeleteResponse {
  // Without an error the framework records the object as gone; with one it keeps the prior
  // state.
  Diagnostics diagnostics;
};

// ImportState: turn a user-given identifier into a (partial) state that Read then fills.
struct ImportStateRequest {
  std::string id;
};
struct ImportStateResponse {
  // Starts as an object with every attribute null.
  Value state;
  std::string private_state;
  Diagnostics diagnostics;
};

// ModifyPlan: the resource's last word on a plan, after defaults, unknown marking and the
// attributes' plan modifiers. Also called for a destroy, where `plan` is null.
struct ModifyPlanRequest {
  Value config;
  Value plan;
  Value prior_state;
  std::string private_state;
};
struct ModifyPlanResponse {
  // Starts as the request's plan.
  Value plan;
  // Paths to add to those the plan modifiers found.
  std::vector<AttributePath> requires_replace;
  // Starts as the request's private state.
  std::string private_state;
  Diagnostics diagnostics;
};

// UpgradeState: rewrite a state stored with an older schema version for the current one.
struct UpgradeStateRequest {
  // The schema version the state was written with.
  std::int64_t version = 0;
  // The stored attributes as JSON, in that version's shape.
  std::string raw_json;
  // The stored state decoded with the upgrader's prior schema, when it declares one.
  std::optional<Value> prior_state;
};
struct UpgradeStateResponse {
  // Starts null; must be set to an object of the current schema, wholly known.
  Value state;
  Diagnostics diagnostics;
};

// How to upgrade a state from one older schema version.
struct StateUpgrader {
  // When set, the raw state is decoded with this schema (attributes it lacks are ignored)
  // into UpgradeStateRequest::prior_state before `upgrade` runs.
  std::optional<Schema> prior_schema;
  std::function<void(const UpgradeStateRequest&, UpgradeStateResponse&)> upgrade;
};

// A managed resource type. The optional abilities (import, a plan hook, state upgrades) are
// the separate interfaces below, which a resource inherits alongside this one, as the
// framework's ResourceWith... interfaces.
class Resource {
 public:
  virtual ~Resource() = default;

  // The full type name, usually `provider_type_name` + "_suffix".
  [[nodiscard]] virtual std::string TypeName(std::string_view provider_type_name) const = 0;
  [[nodiscard]] virtual Schema GetSchema() const = 0;

  // Receives what the provider's Configure produced; empty before the provider is
  // configured, which is not an error. Does nothing by default.
  virtual void Configure(const ProviderData& data, Diagnostics& diagnostics);

  // Extra configuration checks beyond the schema's, run by ValidateResourceConfig. Does
  // nothing by default.
  virtual void ValidateConfig(const Value& config, Diagnostics& diagnostics) const;

  virtual void Create(const CreateRequest& request, CreateResponse& response) = 0;
  virtual void Read(const ReadRequest& request, ReadResponse& response) = 0;
  virtual void Update(const UpdateRequest& request, UpdateResponse& response) = 0;
  virtual void Delete(const DeleteRequest& request, DeleteResponse& response) = 0;
};

// A resource that can be imported; without it import reports "Resource Import Not
// Implemented". Most implement ImportState with ImportStatePassthroughId.
class ResourceWithImportState {
 public:
  virtual ~ResourceWithImportState() = default;
  virtual void ImportState(const ImportStateRequest& request, ImportStateResponse& response) = 0;
};

// A resource with its own last step of planning.
class ResourceWithModifyPlan {
 public:
  virtual ~ResourceWithModifyPlan() = default;
  virtual void ModifyPlan(const ModifyPlanRequest& request, ModifyPlanResponse& response) = 0;
};

// A resource whose schema version went up and which can upgrade older states.
class ResourceWithUpgradeState {
 public:
  virtual ~ResourceWithUpgradeState() = default;
  // One upgrader per older version, each going straight to the current schema.
  [[nodiscard]] virtual std::map<std::int64_t, StateUpgrader> StateUpgraders() const = 0;
};

// Makes a new, unconfigured instance of one resource type.
using ResourceFactory = std::function<std::unique_ptr<Resource>()>;

// The framework's ImportStatePassthroughID: sets the string attribute at `path` of the
// imported state to the identifier, leaving everything else null for Read to fill.
void ImportStatePassthroughId(const AttributePath& path, const ImportStateRequest& request,
                              ImportStateResponse& response);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_FRAMEWORK_RESOURCE_H_

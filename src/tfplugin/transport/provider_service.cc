/*
 * Adapts the tfplugin6 gRPC Provider service to the framework core. Each handler copies the
 * protobuf request into a plain request struct, calls the matching core_ method, and copies the
 * result back. Every handler returns grpc::Status::OK, so failures reach Terraform only as
 * diagnostics or, for StopProvider, as an error string. The anonymous-namespace ToProto overloads
 * convert values, attribute paths, diagnostics and schemas outward, and FromProto carries both
 * encodings of a dynamic value inward. Each handler builds an RpcTrace before anything else, so
 * the trace's destructor logs the duration after the response is filled.
 */
#include "tfplugin/transport/provider_service.h"

#include <chrono>
#include <string>
#include <variant>

namespace vantrel::tf {
namespace {

// Overload set for std::visit.
template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};

// Both the msgpack and the JSON encoding are carried inward; the core decides which one it reads.
DynamicValue FromProto(const tfplugin6::DynamicValue& value) {
  return DynamicValue{value.msgpack(), value.json()};
}

void ToProto(const DynamicValue& value, tfplugin6::DynamicValue* out) {
  // Only msgpack goes out: Terraform reads it everywhere, JSON answers are not guaranteed.
  out->set_msgpack(value.msgpack);
}

// Steps are converted in order, one protobuf step per framework step, so an empty path adds no
// steps. std::visit selects the lambda that matches the step's alternative, and each lambda sets
// one field of the step's oneof: attribute name, string key or integer index.
void ToProto(const AttributePath& path, tfplugin6::AttributePath* out) {
  for (const auto& step : path.steps()) {
    auto* proto_step = out->add_steps();
    std::visit(Overloaded{
                   [&](const AttributePath::AttributeName& s) { proto_step->set_attribute_name(s.name); },
                   [&](const AttributePath::ElementKey& s) { proto_step->set_element_key_string(s.key); },
                   [&](const AttributePath::ElementIndex& s) { proto_step->set_element_key_int(s.index); },
               },
               step);
  }
}

// A template, so that any repeated protobuf field with Add() works; the handlers pass each
// response type's mutable_diagnostics(). Only kError maps to ERROR, and every other severity is
// sent as WARNING.
template <typename RepeatedDiagnostics>
void ToProto(const Diagnostics& diagnostics, RepeatedDiagnostics* out) {
  for (const Diagnostic& diagnostic : diagnostics) {
    auto* proto = out->Add();
    proto->set_severity(diagnostic.severity == Severity::kError
                            ? tfplugin6::Diagnostic::ERROR
                            : tfplugin6::Diagnostic::WARNING);
    proto->set_summary(diagnostic.summary);
    proto->set_detail(diagnostic.detail);
    // An absent or root path leaves the attribute field unset; only a path with at least one step
    // is written.
    if (diagnostic.path && !diagnostic.path->IsRoot()) ToProto(*diagnostic.path, proto->mutable_attribute());
  }
}

// Every enumerator has its case. The return after the switch covers a value outside them, such as
// one cast from an integer, and yields INVALID.
tfplugin6::Schema::Object::NestingMode ToProto(NestingMode mode) {
  switch (mode) {
    case NestingMode::kSingle: return tfplugin6::Schema::Object::SINGLE;
    case NestingMode::kList: return tfplugin6::Schema::Object::LIST;
    case NestingMode::kSet: return tfplugin6::Schema::Object::SET;
    case NestingMode::kMap: return tfplugin6::Schema::Object::MAP;
  }
  return tfplugin6::Schema::Object::INVALID;
}

// Nested attributes recurse through this same function, so nesting of any depth is written. An
// attribute with a nested type gets no type JSON, even when type is also set. The description kind
// is always PLAIN.
void ToProto(const Attribute& attribute, tfplugin6::Schema::Attribute* out) {
  out->set_name(attribute.name);
  if (attribute.nested) {
    auto* nested = out->mutable_nested_type();
    nested->set_nesting(ToProto(attribute.nested->nesting));
    for (const Attribute& inner : attribute.nested->attributes) ToProto(inner, nested->add_attributes());
  } else if (attribute.type) {
    out->set_type(attribute.type->ToJson());
  }
  out->set_description(attribute.description);
  out->set_description_kind(tfplugin6::PLAIN);
  out->set_required(attribute.required);
  out->set_optional(attribute.optional);
  out->set_computed(attribute.computed);
  out->set_sensitive(attribute.sensitive);
  // The deprecated flag is derived from a non-empty message, so an attribute cannot be marked
  // deprecated without text.
  if (!attribute.deprecation_message.empty()) {
    out->set_deprecated(true);
    out->set_deprecation_message(attribute.deprecation_message);
  }
}

// Every schema carries a block, even an empty one: Terraform refuses schemas without.
void ToProto(const Schema& schema, tfplugin6::Schema* out) {
  // The version is copied unchanged; the same number arrives back as UpgradeResourceState's
  // version for states stored under this schema.
  out->set_version(schema.version);
  auto* block = out->mutable_block();
  block->set_description(schema.description);
  block->set_description_kind(tfplugin6::PLAIN);
  if (!schema.deprecation_message.empty()) {
    block->set_deprecated(true);
    block->set_deprecation_message(schema.deprecation_message);
  }
  // Only attributes are written into the block, so nested structure travels as nested attribute
  // types rather than nested blocks.
  for (const Attribute& attribute : schema.attributes) ToProto(attribute, block->add_attributes());
}

// Logs one RPC: the diagnostics it returns (errors at ERROR, warnings at WARN) and, when it
// ends, its name and duration at TRACE. Requests and responses are never logged: the
// configure request carries the console's password and key, and states can be large.
class RpcTrace {
 public:
  // The start time is taken here. rpc is kept as a string_view, so it must outlive the trace; the
  // handlers pass string literals.
  RpcTrace(const Logger& log, std::string_view rpc)
      : log_(log), rpc_(rpc), started_(std::chrono::steady_clock::now()) {}
  RpcTrace(const RpcTrace&) = delete;
  RpcTrace& operator=(const RpcTrace&) = delete;
  // Runs when the handler returns, after the response has been filled, so the logged duration
  // covers the core call and the conversions both ways.
  ~RpcTrace() {
    log_.Trace("plugin RPC",
               {{"rpc", rpc_}, {"duration", std::chrono::steady_clock::now() - started_}});
  }

  // Logs each diagnostic separately: the summary is the message, and the RPC name and detail are
  // fields. An empty list logs nothing.
  void Report(const Diagnostics& diagnostics) const {
    for (const Diagnostic& diagnostic : diagnostics) {
      log_.Log(diagnostic.severity == Severity::kError ? LogLevel::kError : LogLevel::kWarn,
               diagnostic.summary, {{"rpc", rpc_}, {"detail", diagnostic.detail}});
    }
  }

 private:
  // A reference, so the logger must outlive the trace; the handlers pass their own member log_.
  const Logger& log_;
  std::string_view rpc_;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace

// core_ takes ownership of the provider. log_ is a logger derived from log under the name
// "plugin", and every trace writes through it.
ProviderService::ProviderService(std::unique_ptr<Provider> provider, Logger log)
    : core_(std::move(provider)), log_(log.Named("plugin")) {}

grpc::Status ProviderService::GetProviderSchema(grpc::ServerContext* /*context*/,
                                                const tfplugin6::GetProviderSchema::Request* /*request*/,
                                                tfplugin6::GetProviderSchema::Response* response) {
  // Created first in the handler so that its destructor runs last, after the response is complete.
  const RpcTrace trace(log_, "GetProviderSchema");
  const auto result = core_.GetProviderSchema();
  ToProto(result.provider, response->mutable_provider());
  for (const auto& [name, schema] : result.resource_schemas) {
    // Indexing the protobuf map inserts an empty Schema under name, and ToProto then fills it in
    // place.
    ToProto(schema, &(*response->mutable_resource_schemas())[name]);
  }
  for (const auto& [name, schema] : result.data_source_schemas) {
    ToProto(schema, &(*response->mutable_data_source_schemas())[name]);
  }
  // Capabilities are copied field by field from the core's result, with no defaults added here.
  auto* capabilities = response->mutable_server_capabilities();
  capabilities->set_plan_destroy(result.server_capabilities.plan_destroy);
  capabilities->set_get_provider_schema_optional(
      result.server_capabilities.get_provider_schema_optional);
  capabilities->set_move_resource_state(result.server_capabilities.move_resource_state);
  capabilities->set_generate_resource_config(result.server_capabilities.generate_resource_config);
  // Diagnostics are serialised into the response and then logged; both use the same list.
  ToProto(result.diagnostics, response->mutable_diagnostics());
  trace.Report(result.diagnostics);
  return grpc::Status::OK;
}

grpc::Status ProviderService::ValidateProviderConfig(
    grpc::ServerContext* /*context*/, const tfplugin6::ValidateProviderConfig::Request* request,
    tfplugin6::ValidateProviderConfig::Response* response) {
  const RpcTrace trace(log_, "ValidateProviderConfig");
  const auto result = core_.ValidateProviderConfig({FromProto(request->config())});
  ToProto(result.diagnostics, response->mutable_diagnostics());
  trace.Report(result.diagnostics);
  return grpc::Status::OK;
}

grpc::Status ProviderService::ValidateResourceConfig(
    grpc::ServerContext* /*context*/, const tfplugin6::ValidateResourceConfig::Request* request,
    tfplugin6::ValidateResourceConfig::Response* response) {
  const RpcTrace trace(log_, "ValidateResourceConfig");
  const auto result = core_.ValidateResourceConfig({request->type_name(), FromProto(request->config())});
  ToProto(result.diagnostics, response->mutable_diagnostics());
  trace.Report(result.diagnostics);
  return grpc::Status::OK;
}

grpc::Status ProviderService::ValidateDataResourceConfig(
    grpc::ServerContext* /*context*/, const tfplugin6::ValidateDataResourceConfig::Request* request,
    tfplugin6::ValidateDataResourceConfig::Response* response) {
  const RpcTrace trace(log_, "ValidateDataResourceConfig");
  const auto result =
      core_.ValidateDataResourceConfig({request->type_name(), FromProto(request->config())});
  ToProto(result.diagnostics, response->mutable_diagnostics());
  trace.Report(result.diagnostics);
  return grpc::Status::OK;
}

grpc::Status ProviderService::UpgradeResourceState(
    grpc::ServerContext* /*context*/, const tfplugin6::UpgradeResourceState::Request* request,
    tfplugin6::UpgradeResourceState::Response* response) {
  const RpcTrace trace(log_, "UpgradeResourceState");
  // The stored state arrives raw, as JSON or as a flatmap, and is copied without decoding. Flatmap
  // entries are copied one by one into the request's own map.
  UpgradeResourceStateRequest upgrade;
  upgrade.type_name = request->type_name();
  upgrade.version = request->version();
  upgrade.raw_state.json = request->raw_state().json();
  for (const auto& [key, value] : request->raw_state().flatmap()) upgrade.raw_state.flatmap[key] = value;
  const auto result = core_.UpgradeResourceState(upgrade);
  // An empty msgpack means the core produced no state, and the field is then left unset instead of
  // being sent empty. The same rule applies to the read, plan, apply and data-source results
  // below.
  if (!result.upgraded_state.msgpack.empty()) {
    ToProto(result.upgraded_state, response->mutable_upgraded_state());
  }
  ToProto(result.diagnostics, response->mutable_diagnostics());
  trace.Report(result.diagnostics);
  return grpc::Status::OK;
}

grpc::Status ProviderService::ConfigureProvider(
    grpc::ServerContext* /*context*/, const tfplugin6::ConfigureProvider::Request* request,
    tfplugin6::ConfigureProvider::Response* response) {
  const RpcTrace trace(log_, "ConfigureProvider");
  // Passes Terraform's version string along with the configuration, unchanged.
  const auto result = core_.ConfigureProvider({request->terraform_version(), FromProto(request->config())});
  ToProto(result.diagnostics, response->mutable_diagnostics());
  trace.Report(result.diagnostics);
  return grpc::Status::OK;
}

grpc::Status ProviderService::ReadResource(grpc::ServerContext* /*context*/,
                                           const tfplugin6::ReadResource::Request* request,
                                           tfplugin6::ReadResource::Response* response) {
  const RpcTrace trace(log_, "ReadResource");
  // The private bytes pass through opaque in both directions; private_state is set even when it is
  // empty.
  const auto result = core_.ReadResource(
      {request->type_name(), FromProto(request->current_state()), request->private_()});
  if (!result.new_state.msgpack.empty()) ToProto(result.new_state, response->mutable_new_state());
  response->set_private_(result.private_state);
  ToProto(result.diagnostics, response->mutable_diagnostics());
  trace.Report(result.diagnostics);
  return grpc::Status::OK;
}

grpc::Status ProviderService::PlanResourceChange(grpc::ServerContext* /*context*/,
                                                 const tfplugin6::PlanResourceChange::Request* request,
                                                 tfplugin6::PlanResourceChange::Response* response) {
  const RpcTrace trace(log_, "PlanResourceChange");
  // Prior state, proposed new state and configuration are all converted. prior_private goes in
  // unchanged, and planned_private comes back from the core.
  PlanResourceChangeRequest plan;
  plan.type_name = request->type_name();
  plan.prior_state = FromProto(request->prior_state());
  plan.proposed_new_state = FromProto(request->proposed_new_state());
  plan.config = FromProto(request->config());
  plan.prior_private = request->prior_private();
  const auto result = core_.PlanResourceChange(plan);
  if (!result.planned_state.msgpack.empty()) {
    ToProto(result.planned_state, response->mutable_planned_state());
  }
  // Each path in requires_replace becomes its own AttributePath message, in the core's order.
  for (const AttributePath& path : result.requires_replace) {
    ToProto(path, response->add_requires_replace());
  }
  response->set_planned_private(result.planned_private);
  ToProto(result.diagnostics, response->mutable_diagnostics());
  trace.Report(result.diagnostics);
  return grpc::Status::OK;
}

grpc::Status ProviderService::ApplyResourceChange(
    grpc::ServerContext* /*context*/, const tfplugin6::ApplyResourceChange::Request* request,
    tfplugin6::ApplyResourceChange::Response* response) {
  const RpcTrace trace(log_, "ApplyResourceChange");
  ApplyResourceChangeRequest apply;
  apply.type_name = request->type_name();
  apply.prior_state = FromProto(request->prior_state());
  apply.planned_state = FromProto(request->planned_state());
  apply.config = FromProto(request->config());
  apply.planned_private = request->planned_private();
  const auto result = core_.ApplyResourceChange(apply);
  if (!result.new_state.msgpack.empty()) ToProto(result.new_state, response->mutable_new_state());
  response->set_private_(result.private_state);
  ToProto(result.diagnostics, response->mutable_diagnostics());
  trace.Report(result.diagnostics);
  return grpc::Status::OK;
}

grpc::Status ProviderService::ImportResourceState(
    grpc::ServerContext* /*context*/, const tfplugin6::ImportResourceState::Request* request,
    tfplugin6::ImportResourceState::Response* response) {
  const RpcTrace trace(log_, "ImportResourceState");
  // Import gets only the type name and the id string. Each imported resource becomes one entry
  // with its own type name, state and private data.
  const auto result = core_.ImportResourceState({request->type_name(), request->id()});
  for (const ImportedResource& imported : result.imported_resources) {
    auto* out = response->add_imported_resources();
    out->set_type_name(imported.type_name);
    ToProto(imported.state, out->mutable_state());
    out->set_private_(imported.private_state);
  }
  ToProto(result.diagnostics, response->mutable_diagnostics());
  trace.Report(result.diagnostics);
  return grpc::Status::OK;
}

grpc::Status ProviderService::ReadDataSource(grpc::ServerContext* /*context*/,
                                             const tfplugin6::ReadDataSource::Request* request,
                                             tfplugin6::ReadDataSource::Response* response) {
  const RpcTrace trace(log_, "ReadDataSource");
  const auto result = core_.ReadDataSource({request->type_name(), FromProto(request->config())});
  if (!result.state.msgpack.empty()) ToProto(result.state, response->mutable_state());
  ToProto(result.diagnostics, response->mutable_diagnostics());
  trace.Report(result.diagnostics);
  return grpc::Status::OK;
}

grpc::Status ProviderService::StopProvider(grpc::ServerContext* /*context*/,
                                           const tfplugin6::StopProvider::Request* /*request*/,
                                           tfplugin6::StopProvider::Response* response) {
  const RpcTrace trace(log_, "StopProvider");
  // Failure is reported through the response's error string rather than diagnostics, so this
  // handler has no Report call; the RPC itself still returns OK.
  response->set_error(core_.StopProvider().error);
  return grpc::Status::OK;
}

}  // namespace vantrel::tf

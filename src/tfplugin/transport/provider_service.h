/*
 * Declares the gRPC handler object between Terraform's tfplugin6 protocol and the provider
 * framework. Each overridden method receives a generated request message, works through the
 * ProviderCore member and fills the generated response. The class keeps no per-call state besides
 * core_ and log_, so anything one RPC leaves for a later one can only be held in core_.
 */
#ifndef VANTREL_TFPLUGIN_TRANSPORT_PROVIDER_SERVICE_H_
#define VANTREL_TFPLUGIN_TRANSPORT_PROVIDER_SERVICE_H_

// The tfplugin6.Provider gRPC service: copies fields between the generated protocol
// messages and ProviderCore's plain structs, and nothing else. RPCs our provider does not
// need are left to the generated base class, which answers UNIMPLEMENTED as Terraform
// expects of them.

#include <memory>

#include "common/log.h"
#include "proto/tfplugin6.grpc.pb.h"
#include "tfplugin/framework/provider.h"
#include "tfplugin/framework/provider_core.h"

namespace vantrel::tf {

// Overrides twelve RPCs with the synchronous gRPC API, so gRPC may run several of these handlers
// at once on its own threads, all sharing core_.
class ProviderService final : public tfplugin6::Provider::Service {
 public:
  // `log` receives each RPC's name and duration (TRACE) and the diagnostics it returns.
  explicit ProviderService(std::unique_ptr<Provider> provider, Logger log = {});

  // Terraform calls this first to learn the schemas; the configs and states in the other RPCs
  // arrive encoded against them.
  grpc::Status GetProviderSchema(grpc::ServerContext* context,
                                 const tfplugin6::GetProviderSchema::Request* request,
                                 tfplugin6::GetProviderSchema::Response* response) override;
  // The three Validate RPCs check a configuration before any change is planned; each response
  // carries only diagnostics.
  grpc::Status ValidateProviderConfig(
      grpc::ServerContext* context, const tfplugin6::ValidateProviderConfig::Request* request,
      tfplugin6::ValidateProviderConfig::Response* response) override;
  grpc::Status ValidateResourceConfig(
      grpc::ServerContext* context, const tfplugin6::ValidateResourceConfig::Request* request,
      tfplugin6::ValidateResourceConfig::Response* response) override;
  grpc::Status ValidateDataResourceConfig(
      grpc::ServerContext* context, const tfplugin6::ValidateDataResourceConfig::Request* request,
      tfplugin6::ValidateDataResourceConfig::Response* response) override;
  grpc::Status UpgradeResourceState(grpc::ServerContext* context,
                                    const tfplugin6::UpgradeResourceState::Request* request,
                                    tfplugin6::UpgradeResourceState::Response* response) override;
  grpc::Status ConfigureProvider(grpc::ServerContext* context,
                                 const tfplugin6::ConfigureProvider::Request* request,
                                 tfplugin6::ConfigureProvider::Response* response) override;
  grpc::Status ReadResource(grpc::ServerContext* context,
                            const tfplugin6::ReadResource::Request* request,
                            tfplugin6::ReadResource::Response* response) override;
  // Terraform plans a change here and later carries out that plan through ApplyResourceChange, in
  // that order.
  grpc::Status PlanResourceChange(grpc::ServerContext* context,
                                  const tfplugin6::PlanResourceChange::Request* request,
                                  tfplugin6::PlanResourceChange::Response* response) override;
  grpc::Status ApplyResourceChange(grpc::ServerContext* context,
                                   const tfplugin6::ApplyResourceChange::Request* request,
                                   tfplugin6::ApplyResourceChange::Response* response) override;
  grpc::Status ImportResourceState(grpc::ServerContext* context,
                                   const tfplugin6::ImportResourceState::Request* request,
                                   tfplugin6::ImportResourceState::Response* response) override;
  grpc::Status ReadDataSource(grpc::ServerContext* context,
                              const tfplugin6::ReadDataSource::Request* request,
                              tfplugin6::ReadDataSource::Response* response) override;
  // Asks in-flight operations to halt while other handlers may still be running; it does not end
  // the process, which GRPCController.Shutdown or a stop signal does.
  grpc::Status StopProvider(grpc::ServerContext* context,
                            const tfplugin6::StopProvider::Request* request,
                            tfplugin6::StopProvider::Response* response) override;

 private:
  // The only state the RPCs share; it is declared before log_, so it is constructed first.
  ProviderCore core_;
  // Fixed at construction; a caller that passes no Logger gets a default-constructed one.
  const Logger log_;
};

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_TRANSPORT_PROVIDER_SERVICE_H_

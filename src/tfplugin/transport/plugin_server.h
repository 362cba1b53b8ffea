#ifndef VANTREL_TFPLUGIN_TRANSPORT_PLUGIN_SERVER_H_
#define VANTREL_TFPLUGIN_TRANSPORT_PLUGIN_SERVER_H_

// Serving a gRPC provider service to Terraform: everything between Terraform launching the
// plugin binary and the provider's RPC handlers (go-plugin handshake, automatic mutual TLS,
// the side services Terraform's plugin client calls, shutdown, debug/reattach mode).

#include <grpcpp/impl/service_type.h>

#include <chrono>
#include <memory>
#include <string>

#include "common/env.h"

namespace vantrel::tf {

// How Serve runs.
struct ServeOptions {
  // The provider's source address as written in required_providers
  // ("registry.terraform.io/<namespace>/<type>"): the key of TF_REATTACH_PROVIDERS in debug mode.
  std::string provider_address;
  // The binary's -debug option: no cookie check, plain-text gRPC, reattach instructions on
  // stdout, and SIGINT stops the server as SIGTERM does.
  bool debug = false;
  // How long calls still running when the server stops may finish before gRPC cancels them.
  // Terraform kills the process 2 s after GRPCController.Shutdown, so keep this well below.
  std::chrono::milliseconds stop_grace{1000};
};

// Serves `provider` (a tfplugin6.Provider service; sync or callback API) until Terraform calls
// GRPCController.Shutdown, SIGTERM arrives, or in debug mode SIGINT arrives; returns the
// process's exit status: 0 after a clean stop, 1 when serving could not start (the reason is
// on stderr, nothing is written to stdout).
//
// Outside debug mode it checks TF_PLUGIN_MAGIC_COOKIE (a person starting the binary by hand
// gets an explanation) and PLUGIN_PROTOCOL_VERSIONS, and serves mutual TLS when
// PLUGIN_CLIENT_CERT is set. It listens on a fresh unix socket, writes the handshake line to
// stdout only once the server accepts connections, and removes the socket when it returns.
// Besides `provider` it serves grpc.health.v1.Health ("plugin" is SERVING),
// plugin.GRPCController, plugin.GRPCStdio and plugin.GRPCBroker, with 256 MiB message limits.
//
// Call it from main before starting any thread: it blocks SIGTERM (and SIGINT in debug mode)
// for the rest of the process and ignores SIGINT otherwise; threads that exist earlier would
// let those signals kill the process instead of stopping it.
[[nodiscard]] int Serve(const ServeOptions& options, std::unique_ptr<grpc::Service> provider,
                        const Env& env);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_TRANSPORT_PLUGIN_SERVER_H_

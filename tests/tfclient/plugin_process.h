#ifndef VANTREL_TESTS_TFCLIENT_PLUGIN_PROCESS_H_
#define VANTREL_TESTS_TFCLIENT_PLUGIN_PROCESS_H_

// A provider plugin started and connected the way Terraform does it: go-plugin's launch
// environment, the handshake line, automatic mutual TLS, the side streams go-plugin's client
// opens on connect, and Terraform's way of closing the plugin.

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "proto/grpc_broker.grpc.pb.h"
#include "proto/grpc_controller.grpc.pb.h"
#include "proto/grpc_stdio.grpc.pb.h"
#include "proto/tfplugin6.grpc.pb.h"
#include "tfclient/child_process.h"
#include "tfclient/client_certificate.h"
#include "tfclient/handshake_parse.h"

namespace vantrel::tfclient {

// Changes to an inherited environment: a value sets the variable, nullopt removes it.
using EnvOverrides = std::map<std::string, std::optional<std::string>>;

// The environment Terraform starts a plugin with: this process's own environment plus
// TF_PLUGIN_MAGIC_COOKIE, PLUGIN_PROTOCOL_VERSIONS=5,6, PLUGIN_MIN_PORT=10000,
// PLUGIN_MAX_PORT=25000 and, when `client_cert_pem` is given, PLUGIN_CLIENT_CERT; then
// `overrides`.
[[nodiscard]] std::vector<std::string> TerraformEnvironment(
    const std::optional<std::string>& client_cert_pem, const EnvOverrides& overrides = {});

// How long go-plugin's client waits for the handshake line.
inline constexpr std::chrono::seconds kHandshakeTimeout{60};
// How long Terraform waits for a plugin to exit after GRPCController.Shutdown before SIGKILL.
inline constexpr std::chrono::seconds kExitGrace{2};

// A started and connected plugin. Destruction never leaves the child running.
class PluginProcess {
 public:
  // Starts `binary_path` with `args` in TerraformEnvironment (with a fresh client certificate
  // from GenerateClientCertificate, unless `extra_env` removes PLUGIN_CLIENT_CERT, which is
  // what TF_DISABLE_PLUGIN_TLS does), reads and checks the handshake line, connects (mutual
  // TLS with the handshake's certificate as the only root, or plain text) and opens the
  // GRPCBroker and GRPCStdio streams as go-plugin's client does. Fails with the child's exit
  // status and stderr when it ends before the handshake.
  [[nodiscard]] static Result<std::unique_ptr<PluginProcess>> Start(
      const std::string& binary_path, const EnvOverrides& extra_env = {},
      const std::vector<std::string>& args = {});

  PluginProcess(const PluginProcess&) = delete;
  PluginProcess& operator=(const PluginProcess&) = delete;
  // Closes a still running plugin as Shutdown() does (SIGKILL after kExitGrace) and removes
  // its socket file if the plugin could not.
  ~PluginProcess();

  // The provider service over the connection; valid until Shutdown().
  [[nodiscard]] tfplugin6::Provider::Stub& provider() { return *provider_; }
  // go-plugin's controller over the connection, for a Shutdown call of the test's own.
  [[nodiscard]] plugin::GRPCController::Stub& controller() { return *controller_; }
  // The connection, for further stubs; keeping a copy keeps the connection open.
  [[nodiscard]] const std::shared_ptr<grpc::Channel>& channel() const { return channel_; }
  // The accepted handshake line.
  [[nodiscard]] const Handshake& handshake() const { return handshake_; }
  // The certificate passed in PLUGIN_CLIENT_CERT; nullopt for a plain-text plugin.
  [[nodiscard]] const std::optional<ClientCertificate>& client_certificate() const {
    return client_certificate_;
  }
  // The process itself: its pid, all of its stdout, signals, its exit.
  [[nodiscard]] ChildProcess& process() { return *child_; }
  // Everything the plugin wrote to stderr so far.
  [[nodiscard]] std::string Stderr() const { return child_->Stderr(); }

  // Half-closes the GRPCBroker stream as go-plugin's client does first when closing, and
  // returns the status the plugin ended the stream with (the plugin gets 5 s).
  [[nodiscard]] grpc::Status CloseBrokerStream();

  // Closes the plugin as Terraform does: broker stream closed, GRPCController.Shutdown called,
  // connection dropped, then up to kExitGrace for the process to exit before SIGKILL. Returns
  // the exit status; an error when the plugin had to be killed or the Shutdown call failed.
  [[nodiscard]] Result<int> Shutdown();

 private:
  PluginProcess() = default;
  Status Connect();
  void Disconnect();

  std::unique_ptr<ChildProcess> child_;
  Handshake handshake_;
  std::optional<ClientCertificate> client_certificate_;
  std::shared_ptr<grpc::Channel> channel_;
  std::unique_ptr<tfplugin6::Provider::Stub> provider_;
  std::unique_ptr<plugin::GRPCController::Stub> controller_;
  std::unique_ptr<plugin::GRPCBroker::Stub> broker_;
  std::unique_ptr<plugin::GRPCStdio::Stub> stdio_;
  // Each context outlives its stream. A context keeps its call, and the call the connection,
  // so both go when the connection is meant to close.
  std::unique_ptr<grpc::ClientContext> broker_context_;
  std::unique_ptr<grpc::ClientReaderWriter<plugin::ConnInfo, plugin::ConnInfo>> broker_stream_;
  std::optional<grpc::Status> broker_status_;
  std::unique_ptr<grpc::ClientContext> stdio_context_;
  std::unique_ptr<grpc::ClientReader<plugin::StdioData>> stdio_stream_;
};

}  // namespace vantrel::tfclient

#endif  // VANTREL_TESTS_TFCLIENT_PLUGIN_PROCESS_H_

#include "tfplugin/transport/plugin_server.h"

#include <grpc/grpc.h>
#include <grpcpp/grpcpp.h>
#include <grpcpp/health_check_service_interface.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <utility>

#include "tfplugin/transport/handshake.h"
#include "tfplugin/transport/reattach.h"
#include "tfplugin/transport/side_services.h"
#include "tfplugin/transport/socket_file.h"
#include "tfplugin/transport/stop_waiter.h"
#include "tfplugin/transport/tls_certificate.h"

namespace vantrel::tf {
namespace {

// terraform-plugin-go's limit both ways; gRPC C++ would otherwise refuse requests over 4 MiB.
constexpr int kMaxMessageSize = 256 << 20;
// go-plugin's health service name for the whole plugin.
constexpr const char* kHealthServiceName = "plugin";

// What the credentials are built from: Terraform's client certificate and our own.
struct MutualTls {
  std::string client_cert_pem;
  ServerCertificate server;
};

// The TLS material when Terraform asked for automatic mutual TLS, nullopt for plain text.
Result<std::optional<MutualTls>> PrepareTls(const ServeOptions& options, const Env& env) {
  if (options.debug) return std::nullopt;  // Terraform never uses TLS for reattached plugins.
  std::optional<std::string> client_pem = env.GetVariable("PLUGIN_CLIENT_CERT");
  if (!client_pem || client_pem->empty()) return std::nullopt;
  if (auto status = CheckClientCertificatePem(*client_pem); !status) {
    return std::unexpected(
        Error::Wrap("PLUGIN_CLIENT_CERT is not a usable certificate", status.error()));
  }
  auto server = GenerateServerCertificate();
  if (!server) {
    return std::unexpected(Error::Wrap("generating the server certificate", server.error()));
  }
  return MutualTls{.client_cert_pem = std::move(*client_pem), .server = std::move(*server)};
}

std::shared_ptr<grpc::ServerCredentials> Credentials(const std::optional<MutualTls>& tls) {
  if (!tls) return grpc::InsecureServerCredentials();
  grpc::SslServerCredentialsOptions ssl(GRPC_SSL_REQUEST_AND_REQUIRE_CLIENT_CERTIFICATE_AND_VERIFY);
  // Terraform's one-time certificate is the only client we trust; no system roots.
  ssl.pem_root_certs = tls->client_cert_pem;
  ssl.pem_key_cert_pairs.push_back({tls->server.key_pem, tls->server.cert_pem});
  return grpc::SslServerCredentials(ssl);
}

// Writes `text` to stdout and flushes it: the only output the process ever puts there.
Status WriteStdout(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return std::unexpected(Error::New("writing to stdout failed"));
  }
  return Ok();
}

// Keeps the gRPC library initialised for as long as it lives, so that gRPC's clean-up runs
// here, on the serving thread, once the server is gone. Without it the clean-up runs wherever
// the last gRPC object happens to die; on one of gRPC's own threads gRPC hands it to a
// detached thread, which then races the process's exit.
class GrpcLibraryScope {
 public:
  GrpcLibraryScope() { grpc_init(); }
  GrpcLibraryScope(const GrpcLibraryScope&) = delete;
  GrpcLibraryScope& operator=(const GrpcLibraryScope&) = delete;
  ~GrpcLibraryScope() { grpc_shutdown(); }
};

// The services next to the provider's; they must outlive the server they are registered with.
struct SideServices {
  explicit SideServices(const StopWaiter& stop) : controller([&stop] { stop.RequestStop(); }) {}
  ControllerService controller;
  StdioService stdio;
  BrokerService broker;
};

Status ServeUntilStopped(const ServeOptions& options, grpc::Service& provider, const Env& env) {
  if (options.debug && options.provider_address.empty()) {
    return std::unexpected(
        Error::New("debug mode needs the provider address for "
                   "TF_REATTACH_PROVIDERS"));
  }
  if (!options.debug) {
    if (auto status = CheckProtocolVersions(env.GetVariable("PLUGIN_PROTOCOL_VERSIONS")); !status) {
      return status;
    }
  }
  auto tls = PrepareTls(options, env);
  if (!tls) return std::unexpected(tls.error());
  // Before gRPC starts its threads, so that they inherit the blocked stop signals.
  auto stop = StopWaiter::Create(options.debug);
  if (!stop) return std::unexpected(stop.error());
  auto socket = SocketFile::Create(env);
  if (!socket) return std::unexpected(socket.error());

  // Declared before every gRPC object, so that it outlives them all.
  const GrpcLibraryScope grpc_library;
  SideServices side(**stop);
  grpc::EnableDefaultHealthCheckService(true);
  grpc::ServerBuilder builder;
  builder.AddListeningPort("unix:" + socket->path(), Credentials(*tls));
  builder.RegisterService(&provider);
  builder.RegisterService(&side.controller);
  builder.RegisterService(&side.stdio);
  builder.RegisterService(&side.broker);
  builder.SetMaxReceiveMessageSize(kMaxMessageSize);
  builder.SetMaxSendMessageSize(kMaxMessageSize);
  const std::unique_ptr<grpc::Server> server = builder.BuildAndStart();
  if (!server) {
    return std::unexpected(Error::New("cannot serve gRPC on unix socket " + socket->path() +
                                      " (gRPC's reason is logged above)"));
  }
  server->GetHealthCheckService()->SetServingStatus(kHealthServiceName, true);

  const std::string announcement =
      options.debug ? DebugInstructions({.provider_address = options.provider_address,
                                         .pid = static_cast<int>(::getpid()),
                                         .socket_path = socket->path()})
                    : HandshakeLine(socket->path(), *tls ? (*tls)->server.cert_der : std::string());
  Status outcome = WriteStdout(announcement);
  if (outcome) {
    if (auto reason = (*stop)->Wait(); !reason) outcome = std::unexpected(reason.error());
  }
  server->Shutdown(std::chrono::system_clock::now() + options.stop_grace);
  return outcome;
}

}  // namespace

int Serve(const ServeOptions& options, std::unique_ptr<grpc::Service> provider, const Env& env) {
  if (!options.debug) {
    if (auto status = CheckMagicCookie(env.GetVariable(std::string(kMagicCookieKey))); !status) {
      std::fprintf(stderr, "%s\n", status.error().message().c_str());
      return 1;
    }
  }
  if (!provider) {
    std::fprintf(stderr, "[ERROR] plugin server: no provider service to serve\n");
    return 1;
  }
  if (auto status = ServeUntilStopped(options, *provider, env); !status) {
    std::fprintf(stderr, "[ERROR] plugin server: %s\n", status.error().message().c_str());
    return 1;
  }
  return 0;
}

}  // namespace vantrel::tf

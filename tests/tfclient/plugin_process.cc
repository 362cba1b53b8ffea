/*
 * Runs a provider plugin as a child process and talks to it over gRPC as go-plugin's client does.
 * Start builds the environment, spawns the binary and reads and parses the handshake line. Connect
 * then opens the channel (mutual TLS when a client certificate was made), the protocol 6 provider
 * stub and the broker and stdio streams. Shutdown closes the broker stream, asks the plugin to
 * stop and waits for it to exit. Disconnect releases the gRPC state, and the destructor runs what
 * is still needed, kills the child and removes a unix socket.
 */
#include "tfclient/plugin_process.h"

#include <unistd.h>

#include <future>
#include <thread>

#include "tfclient/channel.h"

namespace vantrel::tfclient {
namespace {

constexpr const char* kMagicCookie =
    "d602bf8f470bc67ca7faa0386276bbdd4330efaf76d1a219cb4d6991ca9872b2";

// Finish() of a stream whose end depends on the plugin; cancels it when the plugin does not
// end it in time, so that a faulty plugin fails the test instead of hanging it.
template <typename Stream>
grpc::Status FinishWithin(grpc::ClientContext& context, Stream& stream,
                          std::chrono::milliseconds timeout) {
  // Finish runs on its own thread so the wait can be bounded. After a timeout, TryCancel makes the
  // pending Finish return and get() collects that status, so the referenced stream is not used
  // after this function returns.
  auto finished = std::async(std::launch::async, [&stream] { return stream.Finish(); });
  if (finished.wait_for(timeout) == std::future_status::timeout) context.TryCancel();
  return finished.get();
}

}  // namespace

std::vector<std::string> TerraformEnvironment(const std::optional<std::string>& client_cert_pem,
                                              const EnvOverrides& overrides) {
  std::map<std::string, std::string> variables;
  // Starts from the current environment. The map keeps names sorted, so the output is sorted and a
  // repeated name keeps its last value.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  // These replace inherited values, and the overrides are applied afterwards, so a test can change
  // or remove any of them.
  variables["TF_PLUGIN_MAGIC_COOKIE"] = kMagicCookie;
  variables["PLUGIN_PROTOCOL_VERSIONS"] = "5,6";
  variables["PLUGIN_MIN_PORT"] = "10000";
  variables["PLUGIN_MAX_PORT"] = "25000";
  if (client_cert_pem) variables["PLUGIN_CLIENT_CERT"] = *client_cert_pem;
  for (const auto& [name, value] : overrides) {
    // A name mapped to no value is removed rather than set to empty.
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
  std::vector<std::string> environment;
  environment.reserve(variables.size());
  for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
  return environment;
}

Result<std::unique_ptr<PluginProcess>> PluginProcess::Start(const std::string& binary_path,
                                                            const EnvOverrides& extra_env,
                                                            const std::vector<std::string>& args) {
  std::unique_ptr<PluginProcess> plugin(new PluginProcess());
  // Only the key's presence counts. Any override of PLUGIN_CLIENT_CERT, even one that removes it,
  // means no certificate is generated and Connect uses an insecure channel.
  if (!extra_env.contains("PLUGIN_CLIENT_CERT")) {
    auto certificate = GenerateClientCertificate();
    if (!certificate) return std::unexpected(certificate.error());
    plugin->client_certificate_ = std::move(*certificate);
  }
  const std::optional<std::string> client_pem =
      plugin->client_certificate_ ? std::optional(plugin->client_certificate_->cert_pem)
                                  : std::nullopt;
  auto child = ChildProcess::Spawn(binary_path, args, TerraformEnvironment(client_pem, extra_env));
  if (!child) return std::unexpected(child.error());
  plugin->child_ = std::move(*child);

  auto line = plugin->child_->ReadStdoutLine(kHandshakeTimeout);
  if (!line) {
    // A short wait tells a plugin that exited, whose status is reported, from one still running
    // silently; stderr is appended either way.
    const std::optional<int> status = plugin->child_->WaitForExit(kExitGrace);
    const std::string exit_text =
        status ? "plugin exited before we could connect (status " + std::to_string(*status) + ")"
               : "no handshake from the plugin";
    return std::unexpected(Error::New(exit_text + ": " + line.error().message() +
                                      "; stderr: " + plugin->child_->Stderr()));
  }
  auto handshake = ParseHandshakeLine(*line);
  if (!handshake) return std::unexpected(handshake.error());
  // The parser accepts 5 and 6, but the stubs made in Connect are tfplugin6 only.
  if (handshake->protocol_version != 6) {
    return std::unexpected(Error::New("this client speaks only protocol 6, the plugin chose " +
                                      std::to_string(handshake->protocol_version)));
  }
  plugin->handshake_ = std::move(*handshake);
  // handshake_ must be set first, since Connect reads its network, address and server certificate.
  if (auto status = plugin->Connect(); !status) return std::unexpected(status.error());
  return plugin;
}

Status PluginProcess::Connect() {
  std::shared_ptr<grpc::ChannelCredentials> credentials;
  if (client_certificate_) {
    // go-plugin's client with AutoMTLS has no root to verify against without the certificate.
    if (handshake_.server_cert_der.empty()) {
      return std::unexpected(
          Error::New("the handshake carries no server certificate although "
                     "PLUGIN_CLIENT_CERT was set"));
    }
    auto tls = MutualTlsCredentials(handshake_.server_cert_der, client_certificate_);
    if (!tls) return std::unexpected(tls.error());
    credentials = std::move(*tls);
  } else {
    credentials = grpc::InsecureChannelCredentials();
  }
  auto channel = Dial(handshake_, std::move(credentials));
  if (!channel) return std::unexpected(channel.error());
  channel_ = std::move(*channel);
  // All stubs share the one channel.
  provider_ = tfplugin6::Provider::NewStub(channel_);
  controller_ = plugin::GRPCController::NewStub(channel_);
  broker_ = plugin::GRPCBroker::NewStub(channel_);
  stdio_ = plugin::GRPCStdio::NewStub(channel_);
  broker_context_ = std::make_unique<grpc::ClientContext>();
  // Each stream is started with its own context, which is kept alongside it in a member.
  broker_stream_ = broker_->StartStream(broker_context_.get());
  stdio_context_ = std::make_unique<grpc::ClientContext>();
  stdio_stream_ = stdio_->StreamStdio(stdio_context_.get(), google::protobuf::Empty());
  return Ok();
}

grpc::Status PluginProcess::CloseBrokerStream() {
  if (!broker_stream_) return {grpc::StatusCode::FAILED_PRECONDITION, "not connected"};
  // broker_status_ caches the outcome, so repeated calls send WritesDone and call Finish only
  // once.
  if (!broker_status_) {
    broker_stream_->WritesDone();
    // WritesDone half-closes the stream, and the plugin must then end it within five seconds.
    broker_status_ = FinishWithin(*broker_context_, *broker_stream_, std::chrono::seconds(5));
  }
  return *broker_status_;
}

void PluginProcess::Disconnect() {
  // A broker stream still open is cancelled instead of closed gracefully, then finished to collect
  // its status.
  if (broker_stream_ && !broker_status_) {
    broker_context_->TryCancel();
    broker_status_ = broker_stream_->Finish();
  }
  if (stdio_stream_) {
    // What closing the connection does to the stream in go-plugin's client.
    stdio_context_->TryCancel();
    static_cast<void>(stdio_stream_->Finish());
  }
  // Streams are destroyed before the contexts they were started with, and stubs before the
  // channel.
  broker_stream_.reset();
  broker_context_.reset();
  stdio_stream_.reset();
  stdio_context_.reset();
  provider_.reset();
  controller_.reset();
  broker_.reset();
  stdio_.reset();
  channel_.reset();
}

Result<int> PluginProcess::Shutdown() {
  // Disconnect clears controller_, so a second Shutdown fails here instead of calling over a
  // closed connection.
  if (!controller_) return std::unexpected(Error::New("the plugin was already closed"));
  static_cast<void>(CloseBrokerStream());
  const grpc::Status call = [this] {
    // Scoped: a live context keeps its call, and so the connection, open.
    grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(5));
    plugin::Empty response;
    return controller_->Shutdown(&context, plugin::Empty(), &response);
  }();
  // The connection is dropped before waiting for the child to exit.
  Disconnect();
  const std::optional<int> status = child_->WaitForExit(kExitGrace);
  // A plugin that does not exit within kExitGrace is killed. That failure is reported in
  // preference to a failed RPC.
  if (!status) {
    const int killed = child_->Kill();
    return std::unexpected(Error::New("plugin failed to exit gracefully (killed, status " +
                                      std::to_string(killed) + ")"));
  }
  if (!call.ok()) {
    return std::unexpected(Error::New("GRPCController.Shutdown failed: " + call.error_message()));
  }
  // On success, returns the child's exit status.
  return *status;
}

// A zero-timeout WaitForExit that returns no status means the child is still running, and only
// then is Shutdown attempted.
PluginProcess::~PluginProcess() {
  // Closed as Terraform would, so that the plugin removes its socket; a test that already shut
  // it down or killed it has nothing left to close.
  if (controller_ && child_ && !child_->WaitForExit(std::chrono::milliseconds(0))) {
    static_cast<void>(Shutdown());
  }
  // Runs in every case, to release whatever gRPC state Shutdown did not reach.
  Disconnect();
  if (child_) static_cast<void>(child_->Kill());
  // A killed plugin cannot remove its socket; tests leave nothing behind in /tmp.
  if (handshake_.network == "unix" && !handshake_.address.empty()) {
    ::unlink(handshake_.address.c_str());
  }
}

}  // namespace vantrel::tfclient

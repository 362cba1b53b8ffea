/*
 * Builds the client side of a plugin connection. MutualTlsCredentials makes the handshake's DER
 * server certificate the only trusted root and can add a client key pair. Dial opens a unix-socket
 * channel with those credentials. CheckHealth sends a hand-encoded health-check call over that
 * channel. Credentials come before Dial, and CheckHealth needs a dialled channel; nothing is kept
 * between calls.
 */
#include "tfclient/channel.h"

#include <grpcpp/generic/generic_stub.h>
#include <openssl/pem.h>

#include <chrono>
#include <climits>
#include <future>

#include "tfplugin/transport/openssl_handles.h"

namespace vantrel::tfclient {
namespace {

Result<std::string> DerToPem(const std::string& der) {
  const auto* cursor = reinterpret_cast<const unsigned char*>(der.data());
  // d2i_X509 moves cursor past the bytes it parses. Empty or malformed input gives a null
  // certificate, which is reported with OpenSSL's queued error text.
  const tf::ssl::Certificate cert(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
  const tf::ssl::Bio bio(BIO_new(BIO_s_mem()));
  if (!cert || !bio || PEM_write_bio_X509(bio.get(), cert.get()) != 1) {
    return std::unexpected(Error::New("server certificate: " + tf::ssl::TakeErrorText()));
  }
  return tf::ssl::MemoryBioText(bio.get());
}

// Turns a failed call into its numeric code followed by its message, as "gRPC status <code>:
// <message>".
Error StatusError(const grpc::Status& status) {
  return Error::New("gRPC status " + std::to_string(status.error_code()) + ": " +
                    status.error_message());
}

}  // namespace

Result<std::shared_ptr<grpc::ChannelCredentials>> MutualTlsCredentials(
    const std::string& server_cert_der, const std::optional<ClientCertificate>& client) {
  auto root = DerToPem(server_cert_der);
  if (!root) return std::unexpected(root.error());
  grpc::SslCredentialsOptions options;
  options.pem_root_certs = std::move(*root);
  if (client) {
    options.pem_cert_chain = client->cert_pem;
    options.pem_private_key = client->key_pem;
  }
  return grpc::SslCredentials(options);
}

Result<std::shared_ptr<grpc::Channel>> Dial(const Handshake& handshake,
                                            std::shared_ptr<grpc::ChannelCredentials> credentials) {
  // Any other network, such as tcp, fails before a channel is made.
  if (handshake.network != "unix") {
    return std::unexpected(Error::New("only unix sockets are dialled, not " + handshake.network));
  }
  grpc::ChannelArguments arguments;
  // Hostname verification uses localhost, whatever the socket path is.
  arguments.SetSslTargetNameOverride("localhost");
  arguments.SetMaxReceiveMessageSize(INT_MAX);
  arguments.SetMaxSendMessageSize(INT_MAX);
  // A channel of its own per dial: tests compare credentials, which a shared subchannel
  // would blur.
  arguments.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
  return grpc::CreateCustomChannel("unix:" + handshake.address, std::move(credentials), arguments);
}

Result<int> CheckHealth(const std::shared_ptr<grpc::Channel>& channel, const std::string& service) {
  // HealthCheckRequest{string service = 1} by hand, to need no generated health stubs; a
  // one-byte length covers names under 128 bytes.
  if (service.size() >= 128) return std::unexpected(Error::New("service name too long"));
  // For example, service "plugin" becomes 0x0a, then 0x06, then the six name bytes. An empty name
  // gives just 0x0a 0x00.
  std::string request = {'\x0a', static_cast<char>(service.size())};
  request += service;
  const grpc::Slice request_slice(request);
  const grpc::ByteBuffer request_buffer(&request_slice, 1);
  grpc::GenericStub stub(channel);
  grpc::ClientContext context;
  context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10));
  grpc::ByteBuffer response;
  // The callback runs on a gRPC thread. Blocking on the future makes the asynchronous unary call
  // synchronous, bounded by the ten-second deadline. Capturing done by reference holds because
  // this frame waits for the callback.
  std::promise<grpc::Status> done;
  stub.UnaryCall(&context, "/grpc.health.v1.Health/Check", grpc::StubOptions(), &request_buffer,
                 &response, [&done](grpc::Status status) { done.set_value(std::move(status)); });
  const grpc::Status status = done.get_future().get();
  if (!status.ok()) return std::unexpected(StatusError(status));
  std::vector<grpc::Slice> slices;
  if (!response.Dump(&slices).ok()) return std::unexpected(Error::New("unreadable response"));
  std::string bytes;
  for (const grpc::Slice& slice : slices) {
    bytes.append(reinterpret_cast<const char*>(slice.begin()), slice.size());
  }
  // HealthCheckResponse{ServingStatus status = 1}: empty means 0 (UNKNOWN).
  if (bytes.empty()) return 0;
  // Only the two-byte form is accepted: the field-1 varint tag, then a status below 128. So 0x08
  // 0x01 returns 1.
  if (bytes.size() != 2 || bytes[0] != '\x08') {
    return std::unexpected(Error::New("unexpected health response"));
  }
  return static_cast<int>(bytes[1]);
}

}  // namespace vantrel::tfclient

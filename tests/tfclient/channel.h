#ifndef VANTREL_TESTS_TFCLIENT_CHANNEL_H_
#define VANTREL_TESTS_TFCLIENT_CHANNEL_H_

// Connecting to a plugin the way Terraform's gRPC client does, and the health check go-plugin
// clients use.

#include <grpcpp/grpcpp.h>

#include <memory>
#include <optional>
#include <string>

#include "common/error.h"
#include "tfclient/client_certificate.h"
#include "tfclient/handshake_parse.h"

namespace vantrel::tfclient {

// TLS credentials trusting only `server_cert_der` (the handshake's certificate), presenting
// `client` when given; without it the connection offers no client certificate at all.
[[nodiscard]] Result<std::shared_ptr<grpc::ChannelCredentials>> MutualTlsCredentials(
    const std::string& server_cert_der, const std::optional<ClientCertificate>& client);

// A channel to the handshake's address with `credentials`: server name "localhost" checked
// against the certificate, and Terraform's message limits (2^31-1 bytes both ways).
[[nodiscard]] Result<std::shared_ptr<grpc::Channel>> Dial(
    const Handshake& handshake, std::shared_ptr<grpc::ChannelCredentials> credentials);

// The serving status grpc.health.v1.Health/Check reports for `service` (1 = SERVING), or the
// failed call's status as an error.
[[nodiscard]] Result<int> CheckHealth(const std::shared_ptr<grpc::Channel>& channel,
                                      const std::string& service);

}  // namespace vantrel::tfclient

#endif  // VANTREL_TESTS_TFCLIENT_CHANNEL_H_

// Calls into the test server over the connection Terraform makes: mutual TLS on the unix
// socket from the handshake.

#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tfclient/channel.h"
#include "tfclient/client_certificate.h"
#include "tfclient/plugin_process.h"
#include "tfplugin/transport/transport_test_support.h"

namespace vantrel::tf {
namespace {

using tfclient::PluginProcess;

// The 60 s deadline turns a stalled server into a failed call instead of a hung test. The response
// is filled through a reference, so each concurrent caller writes only its own slot.
grpc::Status TransportTlsGetSchema(tfplugin6::Provider::Stub& stub,
                                   tfplugin6::GetProviderSchema::Response& response) {
  grpc::ClientContext context;
  context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(60));
  return stub.GetProviderSchema(&context, {}, &response);
}

// Each test gets a fresh server. A failed start is a fatal failure in SetUp, so gtest skips the
// test body instead of letting it use a null plugin_.
class TransportTlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto started = PluginProcess::Start(testing::TestServerPath());
    ASSERT_TRUE(started) << started.error().message();
    plugin_ = std::move(*started);
  }
  std::unique_ptr<PluginProcess> plugin_;
};

TEST_F(TransportTlsTest, ProviderServiceAnswersOverMutualTls) {
  tfplugin6::GetProviderSchema::Response response;
  const grpc::Status status = TransportTlsGetSchema(plugin_->provider(), response);
  ASSERT_TRUE(status.ok()) << status.error_message() << "\n" << plugin_->Stderr();
  ASSERT_EQ(response.provider().block().attributes_size(), 1);
  const tfplugin6::Schema::Attribute& attribute = response.provider().block().attributes(0);
  EXPECT_EQ(attribute.name(), "endpoint");
  EXPECT_EQ(attribute.type(), "\"string\"");
  EXPECT_TRUE(attribute.optional());
}

TEST_F(TransportTlsTest, HealthServiceReportsThePluginServing) {
  // Health is asked for the service name "plugin", the name go-plugin's client checks.
  const Result<int> status = tfclient::CheckHealth(plugin_->channel(), "plugin");
  ASSERT_TRUE(status) << status.error().message();
  EXPECT_EQ(*status, 1);  // SERVING
}

TEST_F(TransportTlsTest, ConnectionsWithoutTerraformsCertificateAreRefused) {
  auto stranger = tfclient::GenerateClientCertificate();
  ASSERT_TRUE(stranger);
  const std::string& server_cert = plugin_->handshake().server_cert_der;
  // This client trusts the server's certificate but presents no certificate of its own. The next
  // one presents a certificate the server was never given.
  auto no_certificate = tfclient::MutualTlsCredentials(server_cert, std::nullopt);
  auto other_certificate = tfclient::MutualTlsCredentials(server_cert, *stranger);
  ASSERT_TRUE(no_certificate && other_certificate);
  struct Case {
    const char* name;
    std::shared_ptr<grpc::ChannelCredentials> credentials;
  };
  const Case cases[] = {
      {"no client certificate", *no_certificate},
      {"another self-signed client certificate", *other_certificate},
      {"plain text", grpc::InsecureChannelCredentials()},
  };
  for (const Case& c : cases) {
    auto channel = tfclient::Dial(plugin_->handshake(), c.credentials);
    ASSERT_TRUE(channel);
    auto stub = tfplugin6::Provider::NewStub(*channel);
    tfplugin6::GetProviderSchema::Response response;
    const grpc::Status status = TransportTlsGetSchema(*stub, response);
    // Each refusal happens in the TLS handshake before any call is sent, so gRPC reports
    // UNAVAILABLE and the response stays empty.
    EXPECT_EQ(status.error_code(), grpc::StatusCode::UNAVAILABLE)
        << c.name << ": " << status.error_message();
    EXPECT_FALSE(response.has_provider()) << c.name;
  }
  // Refused handshakes leave the server serving Terraform.
  tfplugin6::GetProviderSchema::Response response;
  EXPECT_TRUE(TransportTlsGetSchema(plugin_->provider(), response).ok()) << plugin_->Stderr();
}

TEST_F(TransportTlsTest, RequestsLargerThanGrpcsDefaultLimitArrive) {
  // gRPC C++ refuses requests over 4 MiB unless the server raises its limit.
  const std::size_t size = 12u << 20;
  tfplugin6::ValidateProviderConfig::Request request;
  // The content does not matter, since the server only counts the bytes it receives.
  request.mutable_config()->set_msgpack(std::string(size, '\xc0'));
  tfplugin6::ValidateProviderConfig::Response response;
  grpc::ClientContext context;
  const grpc::Status status =
      plugin_->provider().ValidateProviderConfig(&context, request, &response);
  ASSERT_TRUE(status.ok()) << status.error_message();
  ASSERT_EQ(response.diagnostics_size(), 1);
  // The server puts its byte count in the detail, so "12582912" shows that the whole 12 MiB
  // arrived untruncated.
  EXPECT_EQ(response.diagnostics(0).detail(), std::to_string(size));
}

TEST(TransportConcurrencyTest, CallsRunInParallel) {
  // The server's handler completes only once all these calls are inside it at the same time.
  constexpr int kCalls = 10;
  auto plugin =
      PluginProcess::Start(testing::TestServerPath(), {}, {"--gather=" + std::to_string(kCalls)});
  ASSERT_TRUE(plugin) << plugin.error().message();
  std::vector<grpc::Status> statuses(kCalls);
  std::vector<tfplugin6::GetProviderSchema::Response> responses(kCalls);
  {
    // Each thread captures its own i. The jthreads join when this block ends, so every status and
    // response is written before the checks below read them.
    std::vector<std::jthread> callers;
    for (int i = 0; i < kCalls; ++i) {
      callers.emplace_back(
          [&, i] { statuses[i] = TransportTlsGetSchema((*plugin)->provider(), responses[i]); });
    }
  }
  for (int i = 0; i < kCalls; ++i) {
    EXPECT_TRUE(statuses[i].ok()) << i << ": " << statuses[i].error_message();
    EXPECT_EQ(responses[i].provider().block().attributes_size(), 1) << i;
  }
  // The server must still shut down cleanly after serving all the concurrent calls.
  testing::ExpectCleanShutdown(**plugin);
}

}  // namespace
}  // namespace vantrel::tf

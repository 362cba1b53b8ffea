// The test server in debug mode (-debug): started by a person, attached to by Terraform through
// TF_REATTACH_PROVIDERS, stopped with Ctrl-C.

#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tfclient/channel.h"
#include "tfclient/child_process.h"
#include "tfclient/client_certificate.h"
#include "tfclient/plugin_process.h"
#include "tfplugin/transport/transport_test_support.h"

namespace vantrel::tf {
namespace {

using std::chrono::seconds;

// The key the reattach JSON is looked up under; it is the provider_address the test server passes
// to Serve.
constexpr const char* kProviderAddress = "registry.terraform.io/vantrel/transporttest";

TEST(TransportDebugTest, PrintsReattachInstructionsServesPlainTextAndStopsOnInterrupt) {
  auto certificate = tfclient::GenerateClientCertificate();
  ASSERT_TRUE(certificate);
  // A person's shell: no cookie. A stray PLUGIN_CLIENT_CERT must not switch TLS on, since
  // Terraform never uses TLS for reattached providers.
  auto child = tfclient::ChildProcess::Spawn(
      testing::TestServerPath(), {"-debug"},
      tfclient::TerraformEnvironment(certificate->cert_pem,
                                     {{"TF_PLUGIN_MAGIC_COOKIE", std::nullopt}}));
  ASSERT_TRUE(child) << child.error().message();
  tfclient::ChildProcess& process = **child;

  std::string reattach_line;
  // Lines before the reattach instruction are skipped. From the matching line, only the text from
  // TF_REATTACH_PROVIDERS= onward is kept, so any prefix on that line stays out of the shell
  // script.
  while (reattach_line.empty()) {
    auto line = process.ReadStdoutLine(tfclient::kHandshakeTimeout);
    ASSERT_TRUE(line) << line.error().message() << "\nstderr: " << process.Stderr();
    if (const std::size_t at = line->find("TF_REATTACH_PROVIDERS="); at != std::string::npos) {
      reattach_line = line->substr(at);
    }
  }
  // The printed line runs in a real shell and the variable is then printed without a newline, so
  // the JSON checked here is what a person's shell holds after it undoes the line's quoting.
  const std::string json =
      testing::RunShell(reattach_line + "\nprintf %s \"$TF_REATTACH_PROVIDERS\"");
  // With exceptions off, bad JSON yields a discarded value instead of throwing, and the next
  // assertion reports the raw text.
  const nlohmann::json reattach = nlohmann::json::parse(json, nullptr, false);
  ASSERT_FALSE(reattach.is_discarded()) << json;
  ASSERT_TRUE(reattach.contains(kProviderAddress)) << json;
  const nlohmann::json& entry = reattach[kProviderAddress];
  // value() returns the given default when a key is missing, so an absent field fails its
  // comparison instead of throwing.
  EXPECT_EQ(entry.value("Protocol", ""), "grpc");
  EXPECT_EQ(entry.value("ProtocolVersion", 0), 6);
  EXPECT_EQ(entry.value("Pid", 0), process.pid());
  EXPECT_EQ(entry.value("Test", false), true);
  ASSERT_TRUE(entry.contains("Addr")) << json;
  EXPECT_EQ(entry["Addr"].value("Network", ""), "unix");
  const std::string socket = entry["Addr"].value("String", "");
  EXPECT_TRUE(socket.starts_with("/")) << socket;

  // Terraform makes one plain-text connection per provider instance it needs.
  tfclient::Handshake address;
  address.network = "unix";
  address.address = socket;
  // Two separate channels show that the one socket keeps accepting new plain-text connections
  // after the first.
  for (int connection = 0; connection < 2; ++connection) {
    auto channel = tfclient::Dial(address, grpc::InsecureChannelCredentials());
    ASSERT_TRUE(channel);
    auto stub = tfplugin6::Provider::NewStub(*channel);
    grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + seconds(60));
    tfplugin6::GetProviderSchema::Response response;
    const grpc::Status status = stub->GetProviderSchema(&context, {}, &response);
    EXPECT_TRUE(status.ok()) << connection << ": " << status.error_message();
    EXPECT_EQ(response.provider().block().attributes_size(), 1) << connection;
  }

  // In debug mode SIGINT ends the server with status 0 and removes its socket file, whereas a
  // server Terraform launched ignores SIGINT.
  process.Signal(SIGINT);
  EXPECT_EQ(process.WaitForExit(seconds(30)), 0) << process.Stderr();
  EXPECT_FALSE(std::filesystem::exists(socket)) << socket;
}

}  // namespace
}  // namespace vantrel::tf

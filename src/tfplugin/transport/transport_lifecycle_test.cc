// How the test server ends: Terraform's Shutdown call, signals, and what it leaves behind.

#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tfclient/plugin_process.h"
#include "tfplugin/transport/transport_test_support.h"

namespace vantrel::tf {
namespace {

using std::chrono::seconds;
using tfclient::PluginProcess;

std::unique_ptr<PluginProcess> StartPlugin() {
  auto plugin = PluginProcess::Start(testing::TestServerPath());
  EXPECT_TRUE(plugin) << plugin.error().message();
  return plugin ? std::move(*plugin) : nullptr;
}

grpc::Status TransportLifecycleGetSchema(PluginProcess& plugin) {
  grpc::ClientContext context;
  context.set_deadline(std::chrono::system_clock::now() + seconds(60));
  tfplugin6::GetProviderSchema::Response response;
  return plugin.provider().GetProviderSchema(&context, {}, &response);
}

TEST(TransportLifecycleTest, TerraformsCloseEndsTheProcessCleanly) {
  auto plugin = StartPlugin();
  ASSERT_TRUE(plugin);
  const std::string socket = plugin->handshake().address;
  const std::string handshake_output = plugin->process().Stdout();
  ASSERT_TRUE(TransportLifecycleGetSchema(*plugin).ok());
  // go-plugin's client closes the broker stream first and ignores how it ends, but a broker
  // that never ends it would hold the server's shutdown until its grace time runs out.
  EXPECT_TRUE(plugin->CloseBrokerStream().ok());
  testing::ExpectCleanShutdown(*plugin);
  EXPECT_FALSE(std::filesystem::exists(socket)) << socket;
  // stdout belongs to the handshake: nothing else may ever appear there.
  EXPECT_EQ(plugin->process().Stdout(), handshake_output);
}

TEST(TransportLifecycleTest, ShutdownCallEndsTheProcessEvenWithTheClientsStreamsOpen) {
  auto plugin = StartPlugin();
  ASSERT_TRUE(plugin);
  // Unlike Terraform, this client keeps its broker and stdio streams and its connection.
  grpc::ClientContext context;
  plugin::Empty response;
  const grpc::Status call = plugin->controller().Shutdown(&context, plugin::Empty(), &response);
  EXPECT_TRUE(call.ok()) << call.error_message();
  EXPECT_EQ(plugin->process().WaitForExit(tfclient::kExitGrace), 0) << plugin->Stderr();
}

TEST(TransportLifecycleTest, InterruptIsIgnored) {
  // Ctrl-C in Terraform's terminal reaches the plugin too; Terraform handles it with StopProvider.
  auto plugin = StartPlugin();
  ASSERT_TRUE(plugin);
  plugin->process().Signal(SIGINT);
  // A pending signal is delivered before the process can serve the next call, so a plugin that
  // does not ignore SIGINT is gone by the time these calls would be answered.
  EXPECT_TRUE(TransportLifecycleGetSchema(*plugin).ok()) << plugin->Stderr();
  testing::ExpectCleanShutdown(*plugin);
}

TEST(TransportLifecycleTest, TerminateStopsGracefullyAndRemovesTheSocket) {
  auto plugin = StartPlugin();
  ASSERT_TRUE(plugin);
  const std::string socket = plugin->handshake().address;
  ASSERT_TRUE(testing::IsSocket(socket));
  // The client's broker and stdio streams stay open; the server's grace time ends them.
  plugin->process().Signal(SIGTERM);
  EXPECT_EQ(plugin->process().WaitForExit(seconds(30)), 0) << plugin->Stderr();
  EXPECT_FALSE(std::filesystem::exists(socket)) << socket;
}

}  // namespace
}  // namespace vantrel::tf

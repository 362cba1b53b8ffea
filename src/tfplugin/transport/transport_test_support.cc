#include "tfplugin/transport/transport_test_support.h"

#include <grpc/grpc.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>

#include "tfclient/child_process.h"

namespace vantrel::tf::testing {
namespace {

// Keeps gRPC initialised from the first test to the last, so that its clean-up runs once, on
// the main thread before the process exits, rather than on one of gRPC's threads whenever a
// test happens to drop the last channel.
class GrpcLibraryEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override { grpc_init(); }
  void TearDown() override { grpc_shutdown(); }
};

// Registered before main runs the tests; gtest owns the environment.
[[maybe_unused]] ::testing::Environment* const kGrpcEnvironment =
    ::testing::AddGlobalTestEnvironment(new GrpcLibraryEnvironment);

}  // namespace

std::string TestServerPath() { return TRANSPORT_TEST_SERVER; }

TempDir::TempDir() {
  std::string pattern = "/tmp/tft-XXXXXX";
  if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string RunShell(const std::string& script) {
  auto sh = tfclient::ChildProcess::Spawn("/bin/sh", {"-c", script}, {"PATH=/usr/bin:/bin"});
  if (!sh) {
    ADD_FAILURE() << sh.error().message();
    return {};
  }
  const std::optional<int> status = (*sh)->WaitForExit(std::chrono::seconds(30));
  EXPECT_EQ(status, 0) << (*sh)->Stderr();
  return (*sh)->Stdout();
}

bool IsSocket(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

void ExpectCleanShutdown(tfclient::PluginProcess& plugin) {
  const Result<int> status = plugin.Shutdown();
  ASSERT_TRUE(status) << status.error().message() << "\nstderr: " << plugin.Stderr();
  EXPECT_EQ(*status, 0) << plugin.Stderr();
}

ssl::Certificate ParseDer(const std::string& der) {
  const auto* cursor = reinterpret_cast<const unsigned char*>(der.data());
  return ssl::Certificate(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
}

}  // namespace vantrel::tf::testing

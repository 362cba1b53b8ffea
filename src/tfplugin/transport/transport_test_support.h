#ifndef VANTREL_TFPLUGIN_TRANSPORT_TRANSPORT_TEST_SUPPORT_H_
#define VANTREL_TFPLUGIN_TRANSPORT_TRANSPORT_TEST_SUPPORT_H_

// Helpers shared by the transport tests: the test server's path, temporary directories, a
// real shell to evaluate quoted text, and certificate parsing.

#include <filesystem>
#include <string>

#include "tfclient/plugin_process.h"
#include "tfplugin/transport/openssl_handles.h"

namespace vantrel::tf::testing {

// The tfplugin_transport_test_server binary built beside the tests.
[[nodiscard]] std::string TestServerPath();

// A fresh directory with a short path (unix socket paths are limited), removed at the end.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// What /bin/sh prints for `script`; fails the calling test when sh does not exit 0.
[[nodiscard]] std::string RunShell(const std::string& script);

// True when a unix socket file exists at `path`.
[[nodiscard]] bool IsSocket(const std::string& path);

// Closes `plugin` as Terraform does and expects exit status 0 within Terraform's grace time.
void ExpectCleanShutdown(tfclient::PluginProcess& plugin);

// The certificate in `der`, or nullptr when it does not parse.
[[nodiscard]] ssl::Certificate ParseDer(const std::string& der);

}  // namespace vantrel::tf::testing

#endif  // VANTREL_TFPLUGIN_TRANSPORT_TRANSPORT_TEST_SUPPORT_H_

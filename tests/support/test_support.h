#ifndef VANTREL_TESTS_SUPPORT_TEST_SUPPORT_H_
#define VANTREL_TESTS_SUPPORT_TEST_SUPPORT_H_

// Helpers shared by the tests that talk SSH: temporary directories, key files made with
// ssh-keygen, and a simulated console started on a free loopback port.

#include <filesystem>
#include <memory>
#include <string>

#include "consoleclient/session/config.h"
#include "hmcsim/ssh/server.h"

namespace vantrel::testing {

// A fresh directory, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  // Writes `content` to a file in the directory and returns its path.
  [[nodiscard]] std::string Write(const std::string& name, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

// The kinds of private key files the client must read.
enum class KeyFormat { kOpenSshEd25519, kPemRsa, kPemEcdsa };

// A key pair made by ssh-keygen.
struct KeyPair {
  std::string private_key_path;
  std::string public_key_line;  // "ssh-ed25519 AAAA... comment"
};

// Creates a key pair in `dir`; an empty passphrase leaves the key unencrypted.
[[nodiscard]] KeyPair MakeKey(const TempDir& dir, const std::string& name, KeyFormat format,
                              const std::string& passphrase = "");

// The world file every SSH test serves unless it needs its own.
[[nodiscard]] std::string ExampleWorldJson();

// The options of a simulated console with password login for user "hscroot".
[[nodiscard]] hmcsim::ServerOptions SimOptions(const std::string& password = "abc123");

// Starts a simulated console, failing the test (and returning nullptr) when it cannot start.
[[nodiscard]] std::unique_ptr<hmcsim::Server> StartSim(hmcsim::ServerOptions options);

// A client configuration for `server` that trusts its host key through a known_hosts file
// written to `dir`.
[[nodiscard]] std::shared_ptr<console::Config> ConfigFor(const hmcsim::Server& server,
                                                         const TempDir& dir,
                                                         const std::string& password = "abc123");

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_SUPPORT_TEST_SUPPORT_H_

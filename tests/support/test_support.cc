/*
 * Implements the shared SSH test helpers. A TempDir owns a fresh mkdtemp directory until
 * destruction. MakeKey shells out to ssh-keygen inside that directory. SimOptions and StartSim
 * prepare and launch the simulated console with the example world. ConfigFor writes a known_hosts
 * file into a TempDir, so a client built from the returned config trusts that server's host key
 * and logs in as hscroot.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vantrel::testing {
namespace {

// A file that cannot be opened yields an empty string rather than an error.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-test-XXXXXX").string();
  // mkdtemp replaces the X's in place. Without a directory no test can go on, so the process
  // aborts.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
  const auto file = path_ / name;
  std::ofstream(file, std::ios::binary) << content;
  return file.string();
}

KeyPair MakeKey(const TempDir& dir, const std::string& name, KeyFormat format,
                const std::string& passphrase) {
  const auto path = (dir.path() / name).string();
  std::string type_options;
  switch (format) {
    case KeyFormat::kOpenSshEd25519: type_options = "-t ed25519"; break;
    case KeyFormat::kPemRsa: type_options = "-t rsa -b 2048 -m PEM"; break;
    case KeyFormat::kPemEcdsa: type_options = "-t ecdsa -b 256 -m PEM"; break;
  }
  // The passphrase goes through a file-free argument; it is a throwaway test value.
  const std::string command = "ssh-keygen -q " + type_options + " -N '" + passphrase + "' -C test -f '" +
                              path + "' </dev/null >/dev/null 2>&1";
  // A failed ssh-keygen only records a test failure. The read below then returns whatever .pub
  // file exists, possibly an empty line.
  if (std::system(command.c_str()) != 0) {  // NOLINT(concurrency-mt-unsafe)
    ADD_FAILURE() << "ssh-keygen failed: " << command;
  }
  std::string public_line = ReadWhole(path + ".pub");
  while (!public_line.empty() && public_line.back() == '\n') public_line.pop_back();
  return KeyPair{path, public_line};
}

std::string ExampleWorldJson() { return ReadWhole(HMCSIM_EXAMPLE_WORLD); }

hmcsim::ServerOptions SimOptions(const std::string& password) {
  hmcsim::ServerOptions options;
  options.user = "hscroot";
  options.password = password;
  options.world_json = ExampleWorldJson();
  return options;
}

std::unique_ptr<hmcsim::Server> StartSim(hmcsim::ServerOptions options) {
  auto server = hmcsim::Server::Start(std::move(options));
  if (!server) {
    ADD_FAILURE() << "hmcsim did not start: " << server.error();
    return nullptr;
  }
  return std::move(*server);
}

std::shared_ptr<console::Config> ConfigFor(const hmcsim::Server& server, const TempDir& dir,
                                           const std::string& password) {
  auto config = std::make_shared<console::Config>();
  config->Host = server.host();
  config->Port = server.port();
  config->Username = "hscroot";
  config->Password = password;
  // The known_hosts file holds the server's own host key line, so host key checking passes against
  // this server only.
  config->KnownHostsFile = dir.Write("known_hosts", server.KnownHostsLine() + "\n");
  config->Timeout = std::chrono::seconds(10);
  return config;
}

}  // namespace vantrel::testing

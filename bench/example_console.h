#ifndef VANTREL_BENCH_EXAMPLE_CONSOLE_H_
#define VANTREL_BENCH_EXAMPLE_CONSOLE_H_

// The simulated console the in-process benchmarks talk to: the example world on a free
// loopback port, with a password login, and the client settings that reach it.

#include <fstream>
#include <memory>
#include <sstream>

#include "consoleclient/session/config.h"
#include "hmcsim/ssh/server.h"

namespace vantrel::bench {

inline constexpr const char* kBenchUser = "hscroot";
inline constexpr const char* kBenchPassword = "abc123";

// The console serving HMCSIM_EXAMPLE_WORLD; nullptr when it does not start.
inline std::unique_ptr<hmcsim::Server> StartExampleConsole() {
  hmcsim::ServerOptions options;
  options.user = kBenchUser;
  options.password = kBenchPassword;
  std::ifstream world(HMCSIM_EXAMPLE_WORLD);
  std::ostringstream text;
  text << world.rdbuf();
  options.world_json = text.str();
  auto server = hmcsim::Server::Start(options);
  return server ? std::move(*server) : nullptr;
}

// Settings that log in to `server`; its host key is not checked (a throwaway loopback server).
inline std::shared_ptr<console::Config> ConfigFor(const hmcsim::Server& server) {
  auto config = std::make_shared<console::Config>();
  config->Host = server.host();
  config->Port = server.port();
  config->Username = kBenchUser;
  config->Password = kBenchPassword;
  config->InsecureIgnoreHostKey = true;
  return config;
}

}  // namespace vantrel::bench

#endif  // VANTREL_BENCH_EXAMPLE_CONSOLE_H_

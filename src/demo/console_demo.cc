// A small program that connects to a console with the settings of the HMC_ environment
// variables and runs a few read-only commands, printing what came back. It shows the
// console client library working end to end until the provider can be served.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/env.h"
#include "consoleclient/session/client.h"
#include "consoleclient/console/hmc.h"

namespace {

std::string Variable(const vantrel::Env& env, const char* name) {
  return env.GetVariable(name).value_or("");
}

// 0 (the default port) when the text is not a number.
std::int64_t PortFrom(const std::string& text) {
  std::int64_t port = 0;
  std::from_chars(text.data(), text.data() + text.size(), port);
  return port;
}

}  // namespace

int main() {
  const vantrel::Env& env = vantrel::Env::Default();
  auto config = std::make_shared<vantrel::console::Config>();
  config->Host = Variable(env, "HMC_HOST");
  config->Port = PortFrom(Variable(env, "HMC_PORT"));
  config->Username = Variable(env, "HMC_USERNAME");
  config->Password = Variable(env, "HMC_PASSWORD");
  config->PrivateKey = Variable(env, "HMC_PRIVATE_KEY");
  config->KnownHostsFile = Variable(env, "HMC_KNOWN_HOSTS_FILE");

  auto hmc = vantrel::console::NewHMC(config);
  if (!hmc) {
    std::fprintf(stderr, "error: %s\n", hmc.error().message().c_str());
    return 1;
  }
  if (auto connected = (*hmc)->Connect(); !connected) {
    std::fprintf(stderr, "error: %s\n", connected.error().message().c_str());
    return 1;
  }
  std::printf("%s\n", (*hmc)->String().c_str());
  for (const char* command : {"lshmc -V", "lshmc -n", "date", "cat /proc/uptime"}) {
    auto output = (*hmc)->Run(command);
    std::printf("\n$ %s\n%s\n", command,
                output ? output->c_str() : ("error: " + output.error().message()).c_str());
  }
  return 0;
}

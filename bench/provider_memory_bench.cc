// Resident memory of the provider process after it was configured against the simulated
// console, as Terraform would start and configure it. Goal: below 30 MB.
//
//   provider_memory_bench PROVIDER_BINARY

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "hmcsim/ssh/server.h"
#include "tfclient/terraform_driver.h"

namespace {

// Reads the whole file at `path` into one string; it serves both the world JSON and the /proc
// status files.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Scans the Linux /proc/PID/status file for the line that begins with `key` and a colon, such as
// "VmRSS:  12345 kB", and returns that whole line. If no line matches, it returns "KEY: ?" so the
// printout keeps its layout.
std::string StatusLine(int pid, const std::string& key) {
  std::istringstream status(ReadWhole("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(key + ":")) return line;
  }
  return key + ": ?";
}

}  // namespace

// Exits with 2 on wrong usage, and with 1 if the console, the provider or its configuration fails.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PROVIDER_BINARY\n", argv[0]);
    return 2;
  }
  vantrel::hmcsim::ServerOptions options;
  options.user = "hscroot";
  options.password = "bench-password";
  options.world_json = ReadWhole(HMCSIM_EXAMPLE_WORLD);
  auto server = vantrel::hmcsim::Server::Start(options);
  if (!server) return 1;

  using vantrel::tfclient::TerraformDriver;
  auto driver = TerraformDriver::Start(
      argv[1], {{"HMC_HOST", (*server)->host()},
                {"HMC_PORT", std::to_string((*server)->port())},
                {"HMC_USERNAME", "hscroot"},
                {"HMC_PASSWORD", "bench-password"},
                {"HMC_INSECURE", "true"}});  // a throwaway loopback console
  if (!driver) {
    std::fprintf(stderr, "error: %s\n", driver.error().message().c_str());
    return 1;
  }
  // This is the provider process, whose memory is read from /proc.
  const int pid = (*driver)->Plugin().process().pid();
  std::printf("after start:     %s\n", StatusLine(pid, "VmRSS").c_str());
  // Every attribute here is null, so the connection settings come only from the HMC_* environment
  // given at start.
  const auto configured = (*driver)->Configure(TerraformDriver::NullConfig((*driver)->ProviderSchema()));
  if (!configured.Ok()) {
    std::fprintf(stderr, "%s", configured.Describe().c_str());
    return 1;
  }
  std::printf("after configure: %s\n", StatusLine(pid, "VmRSS").c_str());
  // VmHWM is the highest resident size the process has reached so far.
  std::printf("peak:            %s\n", StatusLine(pid, "VmHWM").c_str());
  (void)(*driver)->Plugin().Shutdown();
  (*server)->Stop();
  return 0;
}

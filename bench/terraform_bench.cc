/*
 * Starts a simulated console, writes its host key to a known_hosts file in the console's temporary
 * directory, and builds the Terraform text that points the provider at it. Run clears the
 * console's command record, runs Terraform with the password in HMC_PASSWORD, and reads back the
 * wall time and the commands recorded. Any failure to start or nonzero exit ends the process with
 * status 1.
 */
#include "terraform_bench.h"

#include <cstdio>
#include <cstdlib>

namespace vantrel::bench {

std::unique_ptr<Console> StartConsole(hmcsim::ServerOptions options) {
  auto console = std::make_unique<Console>();
  console->server = testing::StartSim(std::move(options));
  if (!console->server) {
    std::fprintf(stderr, "hmcsim did not start\n");
    std::exit(1);
  }
  (void)console->files.Write("known_hosts", console->server->KnownHostsLine() + "\n");
  return console;
}

std::unique_ptr<Console> StartConsole(const std::string& world_json) {
  // Options start from the simulator defaults for kPassword; only the world is replaced.
  hmcsim::ServerOptions options = testing::SimOptions(kPassword);
  options.world_json = world_json;
  return StartConsole(std::move(options));
}

std::string ProviderBlock(const Console& console) {
  return "terraform {\n  required_providers {\n    vantrel = {\n      source = "
         "\"registry.terraform.io/vantrel/vantrel\"\n    }\n  }\n}\n\nprovider \"vantrel\" {\n"
         "  host = \"" +
         console.server->host() + "\"\n  port = " + std::to_string(console.server->port()) +
         "\n  username = \"hscroot\"\n"
         "  known_hosts_file = \"" +
         (console.files.path() / "known_hosts").string() + "\"\n}\n";
}

std::string ImportedPartitionsConfig(int partitions) {
  std::string config;
  // Names run from lpar0003 to lpar(partitions+2); for 1000 partitions the last is lpar1002.
  for (int id = 3; id < partitions + 3; ++id) {
    char name[16];
    std::snprintf(name, sizeof name, "lpar%04d", id);
    config += std::string("import {\n  to = vantrel_lpar.") + name + "\n  id = \"bench-sys/" +
              name + "\"\n}\nresource \"vantrel_lpar\" \"" + name +
              "\" {\n  system_name = \"bench-sys\"\n  name = \"" + name +
              "\"\n  desired_mem = 1024\n  lifecycle {\n    ignore_changes = all\n  }\n}\n";
  }
  return config;
}

Timed Run(const tftest::Workspace& workspace, Console& console,
          const std::vector<std::string>& args) {
  // Clearing first makes the count cover only this Terraform command.
  console.server->ClearRecord();
  const auto start = std::chrono::steady_clock::now();
  Timed timed{workspace.Run(args, {{"HMC_PASSWORD", kPassword}})};
  timed.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  timed.commands = console.server->ExecutedCommands().size();
  // A plan whose -detailed-exitcode reports changes (2) also exits here.
  if (timed.outcome.exit_code != 0) {
    std::fprintf(stderr, "%s\n", timed.outcome.Describe().c_str());
    std::exit(1);
  }
  return timed;
}

}  // namespace vantrel::bench

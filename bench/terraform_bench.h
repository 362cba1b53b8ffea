#ifndef VANTREL_BENCH_TERRAFORM_BENCH_H_
#define VANTREL_BENCH_TERRAFORM_BENCH_H_

// What the benchmarks under the real Terraform share: a simulated console with its
// known_hosts file, the provider block for it, and a Terraform command timed and counted in
// console commands. A command that fails ends the benchmark with its output.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "hmcsim/ssh/server.h"
#include "terraform_cli.h"
#include "test_support.h"

namespace vantrel::bench {

inline constexpr const char* kPassword = "bench-password";
inline constexpr const char* kExampleSystem = "Server-9009-22A-SN78C3200";

struct Console {
  std::unique_ptr<hmcsim::Server> server;
  testing::TempDir files;
};

// A console serving `options`, which start from testing::SimOptions(kPassword); exits on
// failure.
[[nodiscard]] std::unique_ptr<Console> StartConsole(hmcsim::ServerOptions options);
// The same for `world_json` with the simulator's other defaults.
[[nodiscard]] std::unique_ptr<Console> StartConsole(const std::string& world_json);

// The terraform and provider blocks for `console` (the password comes from HMC_PASSWORD).
[[nodiscard]] std::string ProviderBlock(const Console& console);

// A configuration that imports the partitions lpar0003 ... (`partitions` of them) of a world
// made by hmcsim::GeneratedWorldJson, each with `ignore_changes = all`, so that applying it
// only reads them.
[[nodiscard]] std::string ImportedPartitionsConfig(int partitions);

struct Timed {
  tftest::CommandOutcome outcome;
  double seconds = 0;
  std::size_t commands = 0;  // console commands the Terraform command caused
};

// Runs `terraform <args>` in `workspace`, timing it and counting the console's commands.
[[nodiscard]] Timed Run(const tftest::Workspace& workspace, Console& console,
                        const std::vector<std::string>& args);

}  // namespace vantrel::bench

#endif  // VANTREL_BENCH_TERRAFORM_BENCH_H_

// A partition's life after its creation under the real Terraform, against a console that
// answers each command after a fixed latency and changes partition states over simulated
// time:
//   - one update that renames a partition and changes its memory (the partition is not
//     running, so the memory change goes to its profile);
//   - one destroy of a running partition with a virtual SCSI adapter on each VIOS: power-off,
//     the wait for Not Activated, the delete and the removal of both server adapters;
//   - ten `vantrel_lpar_action` starts at -parallelism=10, each waiting for Running.
// Console commands and wall time of each Terraform command; Terraform's own start-up (and
// the provider's, once per command) is part of every time.
//
//   lpar_lifecycle_bench PROVIDER_BINARY [LATENCY_MS] [STATE_CHANGE_MS]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "hmcsim/world/world_generator.h"
#include "terraform_bench.h"

namespace {

using vantrel::bench::Console;
using vantrel::bench::kExampleSystem;
using vantrel::bench::ProviderBlock;
using vantrel::bench::Run;
using vantrel::bench::StartConsole;
using vantrel::bench::Timed;
using vantrel::tftest::Workspace;

// The benchmark's partition with one client SCSI adapter on each VIOS, and, when `start`,
// the action that starts it.
std::string Partition(const std::string& name, int mem, bool start) {
  std::string config = std::string("resource \"vantrel_lpar\" \"p\" {\n") + "  system_name = \"" +
                       kExampleSystem + "\"\n  name = \"" + name +
                       "\"\n  mem = " + std::to_string(mem) +
                       "\n  max_mem = 8192\n  desired_procs = 1\n"
                       "  virtual_scsi_adapters = [\n"
                       "    { remote_lpar_name = \"vios1\", remote_slot_number = 90, "
                       "is_required = true },\n"
                       "    { remote_lpar_name = \"vios2\", remote_slot_number = 90, "
                       "is_required = true },\n  ]\n}\n";
  if (start) {
    config +=
        "resource \"vantrel_lpar_action\" \"start\" {\n"
        "  system_name = vantrel_lpar.p.system_name\n  name = vantrel_lpar.p.name\n"
        "  action = \"start\"\n  wait_for_state = \"Running\"\n}\n";
  }
  return config;
}

struct Figures {
  Timed update;
  Timed destroy;
  Timed starts;
};

Figures Measure(const std::string& terraform, const std::string& provider_dir,
                std::chrono::milliseconds latency, std::chrono::milliseconds state_change) {
  Figures figures;
  {
    vantrel::hmcsim::ServerOptions options =
        vantrel::testing::SimOptions(vantrel::bench::kPassword);
    options.world_json = vantrel::testing::ExampleWorldJson();
    options.activation_duration = state_change;
    options.shutdown_duration = state_change;
    auto console = StartConsole(std::move(options));
    Workspace workspace(terraform, provider_dir);
    workspace.WriteFile("provider.tf", ProviderBlock(*console));
    workspace.WriteFile("main.tf", Partition("bench-life-01", 4096, false));
    (void)Run(workspace, *console, {"apply", "-auto-approve"});
    console->server->SetLatency(latency);
    workspace.WriteFile("main.tf", Partition("bench-life-02", 6144, false));
    figures.update = Run(workspace, *console, {"apply", "-auto-approve"});
    console->server->SetLatency(std::chrono::milliseconds(0));
    workspace.WriteFile("main.tf", Partition("bench-life-02", 6144, true));
    (void)Run(workspace, *console, {"apply", "-auto-approve"});
    console->server->SetLatency(latency);
    figures.destroy = Run(workspace, *console, {"destroy", "-auto-approve"});
    console->server->Stop();
  }
  {
    // Two VIOS, then partitions of which every third (lpar0003 ... lpar0030) is not active.
    vantrel::hmcsim::ServerOptions options =
        vantrel::testing::SimOptions(vantrel::bench::kPassword);
    options.world_json = vantrel::hmcsim::GeneratedWorldJson(32);
    options.activation_duration = state_change;
    options.shutdown_duration = state_change;
    auto console = StartConsole(std::move(options));
    Workspace workspace(terraform, provider_dir);
    workspace.WriteFile("provider.tf", ProviderBlock(*console));
    workspace.WriteFile("main.tf",
                        "resource \"vantrel_lpar_action\" \"start\" {\n  count = 10\n"
                        "  system_name = \"bench-sys\"\n"
                        "  name = format(\"lpar%04d\", (count.index + 1) * 3)\n"
                        "  action = \"start\"\n  wait_for_state = \"Running\"\n}\n");
    console->server->SetLatency(latency);
    figures.starts = Run(workspace, *console, {"apply", "-auto-approve", "-parallelism=10"});
    console->server->Stop();
  }
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: %s PROVIDER_BINARY [LATENCY_MS] [STATE_CHANGE_MS]\n", argv[0]);
    return 2;
  }
  const auto terraform = vantrel::tftest::FindTerraform();
  if (!terraform) {
    std::fprintf(stderr, "terraform is not on PATH\n");
    return 2;
  }
  const std::string provider_dir = std::filesystem::absolute(argv[1]).parent_path().string();
  const auto latency = std::chrono::milliseconds(argc > 2 ? std::atoi(argv[2]) : 100);
  const auto state_change = std::chrono::milliseconds(argc > 3 ? std::atoi(argv[3]) : 3000);
  std::printf("console latency %lld ms, partition state changes take %lld ms\n",
              static_cast<long long>(latency.count()),
              static_cast<long long>(state_change.count()));
  std::printf("%-52s %9s %10s\n", "case", "commands", "seconds");
  const Figures figures = Measure(*terraform, provider_dir, latency, state_change);
  std::printf("%-52s %9zu %10.2f\n", "update: rename + memory (not running)",
              figures.update.commands, figures.update.seconds);
  std::printf("%-52s %9zu %10.2f\n", "destroy running, 2 VIOS adapters (5 s polls)",
              figures.destroy.commands, figures.destroy.seconds);
  std::printf("%-52s %9zu %10.2f\n", "10 starts at -parallelism=10, wait for Running",
              figures.starts.commands, figures.starts.seconds);
  return 0;
}

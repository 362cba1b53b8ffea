// In-place changes of running partitions under the real Terraform, against a console that
// answers each command after a fixed latency: processors, processing units, weight, one more
// Ethernet and one more SCSI adapter (its VIOS server adapter included) on
//   - one running partition with RMC;
//   - ten such partitions at -parallelism=10, served by the same two VIOS (their server
//     adapters serialised per VIOS).
// Console commands and wall time of each apply, and the ten against ten times one.
//
//   lpar_in_place_bench PROVIDER_BINARY [LATENCY_MS]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "terraform_bench.h"
#include "terraform_fixture.h"

namespace {

using vantrel::bench::Console;
using vantrel::bench::kExampleSystem;
using vantrel::bench::ProviderBlock;
using vantrel::bench::Run;
using vantrel::bench::StartConsole;
using vantrel::bench::Timed;
using vantrel::tftest::Workspace;

constexpr int kPartitions = 11;  // one measured alone, ten together

std::string Name(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "bench-live-%02d", i);
  return name;
}

nlohmann::json LivePartition(int i) {
  return {{"name", Name(i)},
          {"lpar_id", 40 + i},
          {"state", "Running"},
          {"rmc_ipaddr", "192.168.101." + std::to_string(i)},
          {"profiles",
           {{{"name", "normal"},
             {"memory", {{"min_mb", 2048}, {"desired_mb", 4096}, {"max_mb", 8192}}},
             {"processors",
              {{"min_proc_units", 0.2},
               {"desired_proc_units", 0.5},
               {"max_proc_units", 3.0},
               {"min_procs", 1},
               {"desired_procs", 2},
               {"max_procs", 6},
               {"sharing_mode", "uncap"},
               {"uncap_weight", 64}}},
             {"max_virtual_slots", 40},
             {"virtual_adapters", {{"eth", {{{"slot", 2}, {"port_vlan_id", 100}}}}}}}}}};
}

// Partition `i` as imported, or grown: more processors, units and weight, one Ethernet
// adapter and one SCSI adapter served by vios1 or vios2 in turn.
std::string Config(int i, bool grown) {
  const std::string address = "vantrel_lpar.p" + std::to_string(i);
  std::string config =
      "import {\n  to = " + address + "\n  id = \"" + kExampleSystem + "/" + Name(i) + "\"\n}\n";
  config += "resource \"vantrel_lpar\" \"p" + std::to_string(i) + "\" {\n  system_name = \"" +
            kExampleSystem + "\"\n  name = \"" + Name(i) + "\"\n  desired_mem = 4096\n";
  if (grown) {
    config +=
        "  desired_procs = 3\n  desired_proc_units = 0.8\n  uncapped_weight = 128\n"
        "  virtual_eth_adapters = [\n    { virtual_slot_number = 2, is_required = false },\n"
        "    { port_vlan_id = 300, is_required = false },\n  ]\n"
        "  virtual_scsi_adapters = [\n    { remote_lpar_name = \"vios" +
        std::to_string(1 + i % 2) + "\", remote_slot_number = " + std::to_string(100 + i) +
        ", is_required = false },\n  ]\n";
  }
  return config + "}\n";
}

std::string Configs(int grown_from, int grown_to) {
  std::string all;
  for (int i = 1; i <= kPartitions; ++i) all += Config(i, i >= grown_from && i <= grown_to);
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s PROVIDER_BINARY [LATENCY_MS]\n", argv[0]);
    return 2;
  }
  const auto terraform = vantrel::tftest::FindTerraform();
  if (!terraform) {
    std::fprintf(stderr, "terraform is not on PATH\n");
    return 2;
  }
  const std::string provider_dir = std::filesystem::absolute(argv[1]).parent_path().string();
  const auto latency = std::chrono::milliseconds(argc > 2 ? std::atoi(argv[2]) : 100);

  std::vector<nlohmann::json> partitions;
  for (int i = 1; i <= kPartitions; ++i) partitions.push_back(LivePartition(i));
  auto console = StartConsole(vantrel::tftest::ExampleWorldWith(partitions));
  Workspace workspace(*terraform, provider_dir);
  workspace.WriteFile("provider.tf", ProviderBlock(*console));
  workspace.WriteFile("main.tf", Configs(0, -1));
  (void)Run(workspace, *console, {"apply", "-auto-approve", "-parallelism=10"});

  console->server->SetLatency(latency);
  workspace.WriteFile("main.tf", Configs(1, 1));
  const Timed one = Run(workspace, *console, {"apply", "-auto-approve"});
  workspace.WriteFile("main.tf", Configs(1, kPartitions));
  const Timed ten = Run(workspace, *console, {"apply", "-auto-approve", "-parallelism=10"});
  console->server->Stop();

  std::printf("console latency %lld ms\n", static_cast<long long>(latency.count()));
  std::printf("%-58s %9s %10s\n", "case", "commands", "seconds");
  std::printf("%-58s %9zu %10.2f\n", "one running partition: procs, units, weight, +eth, +scsi",
              one.commands, one.seconds);
  std::printf("%-58s %9zu %10.2f\n", "ten such at -parallelism=10, same two VIOS", ten.commands,
              ten.seconds);
  std::printf("ten against ten times one: %.2f\n", ten.seconds / (10 * one.seconds));
  return 0;
}

// Creating and refreshing `vantrel_lpar` partitions under the real Terraform, against a
// console that answers each command after a fixed latency:
//   - one partition with two virtual SCSI and two virtual Fibre Channel adapters served by
//     the two VIOS of the example world: console commands and wall time of `apply`;
//   - ten such partitions at -parallelism=10 against the same two VIOS, whose changes the
//     provider serialises per VIOS: wall time against ten times one create;
//   - a refresh of 100 imported partitions at -parallelism=10: wall time against the bound of
//     100 reads / 10 at a time x the latency.
// Terraform's own start-up (and the provider's, once per command) is part of every time.
//
//   lpar_create_bench PROVIDER_BINARY [LATENCY_MS]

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

// `count` partitions named PREFIX-0 ..., each with two client SCSI and two client Fibre
// Channel adapters, one of each on vios1 and on vios2, at server slots of their own.
std::string Partitions(const std::string& prefix, int count, int first_server_slot) {
  return "resource \"vantrel_lpar\" \"p\" {\n  count = " + std::to_string(count) +
         "\n"
         "  system_name = \"" +
         kExampleSystem +
         "\"\n"
         "  name = \"" +
         prefix +
         "-${count.index}\"\n"
         "  desired_mem = 2048\n  desired_procs = 1\n"
         "  virtual_scsi_adapters = [\n"
         "    { remote_lpar_name = \"vios1\", remote_slot_number = " +
         std::to_string(first_server_slot) +
         " + count.index * 4, is_required = true },\n"
         "    { remote_lpar_name = \"vios2\", remote_slot_number = " +
         std::to_string(first_server_slot + 1) +
         " + count.index * 4, is_required = true },\n"
         "  ]\n  virtual_fc_adapters = [\n"
         "    { remote_lpar_name = \"vios1\", remote_slot_number = " +
         std::to_string(first_server_slot + 2) +
         " + count.index * 4, is_required = true },\n"
         "    { remote_lpar_name = \"vios2\", remote_slot_number = " +
         std::to_string(first_server_slot + 3) +
         " + count.index * 4, is_required = true },\n"
         "  ]\n}\n";
}

Timed CreateCase(const std::string& terraform, const std::string& provider_dir,
                 std::chrono::milliseconds latency, int count) {
  auto console = StartConsole(vantrel::testing::ExampleWorldJson());
  Workspace workspace(terraform, provider_dir);
  workspace.WriteFile("provider.tf", ProviderBlock(*console));
  workspace.WriteFile("main.tf", Partitions("bench", count, 100));
  console->server->SetLatency(latency);
  Timed timed =
      Run(workspace, *console, {"apply", "-auto-approve", "-parallelism=" + std::to_string(count)});
  console->server->Stop();
  return timed;
}

Timed RefreshCase(const std::string& terraform, const std::string& provider_dir,
                  std::chrono::milliseconds latency, int partitions) {
  // Two VIOS, then the partitions to import: lpar0003 ...
  auto console = StartConsole(vantrel::hmcsim::GeneratedWorldJson(partitions + 2));
  Workspace workspace(terraform, provider_dir);
  workspace.WriteFile("provider.tf", ProviderBlock(*console));
  workspace.WriteFile("main.tf", vantrel::bench::ImportedPartitionsConfig(partitions));
  (void)Run(workspace, *console, {"apply", "-auto-approve", "-parallelism=10"});
  console->server->SetLatency(latency);
  Timed timed =
      Run(workspace, *console, {"apply", "-refresh-only", "-auto-approve", "-parallelism=10"});
  console->server->Stop();
  return timed;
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
  const std::string provider_dir =
      std::filesystem::absolute(argv[1]).parent_path().string();
  const auto latency = std::chrono::milliseconds(argc > 2 ? std::atoi(argv[2]) : 100);
  std::printf("console latency %lld ms\n", static_cast<long long>(latency.count()));
  std::printf("%-44s %9s %10s\n", "case", "commands", "seconds");

  const Timed one = CreateCase(*terraform, provider_dir, latency, 1);
  std::printf("%-44s %9zu %10.2f\n", "create 1 (2 vSCSI + 2 vFC)", one.commands, one.seconds);
  const Timed ten = CreateCase(*terraform, provider_dir, latency, 10);
  std::printf("%-44s %9zu %10.2f  (10 x one: %.2f)\n", "create 10 at -parallelism=10", ten.commands,
              ten.seconds, 10 * one.seconds);
  const Timed refresh = RefreshCase(*terraform, provider_dir, latency, 100);
  std::printf("%-44s %9zu %10.2f  (bound: %.2f)\n", "refresh 100 imported at -parallelism=10",
              refresh.commands, refresh.seconds,
              100.0 / 10 * std::chrono::duration<double>(latency).count());
  return 0;
}

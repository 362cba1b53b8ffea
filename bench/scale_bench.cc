// One estate at scale under the real Terraform, against a console that answers every
// command after a fixed latency (50 ms by default):
//   - `apply` of 100 partitions, each with a virtual SCSI adapter served by vios1 and a
//     virtual Fibre Channel adapter served by vios2, at -parallelism=10;
//   - a refresh of them, then `plan`, which must be empty;
//   - `destroy` of all of them, after which the console must hold what it held before;
//   - a refresh of 1,000 imported partitions, against the bound of 1,000 reads / 10 at a
//     time x the latency.
// For each: wall time, console commands, the most channels one connection had open at once,
// and the provider's peak resident memory (VmHWM of every provider process that ran).
//
//   scale_bench PROVIDER_BINARY [LATENCY_MS]

#include <dirent.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "consoleclient/session/client.h"
#include "hmcsim/world/world_generator.h"
#include "terraform_bench.h"

namespace {

using vantrel::bench::Console;
using vantrel::bench::ProviderBlock;
using vantrel::bench::Run;
using vantrel::bench::StartConsole;
using vantrel::bench::Timed;
using vantrel::tftest::Workspace;

// The highest VmHWM (kB) of any running process whose name starts like the provider's, read
// every 50 ms while it lives.
class ProviderMemoryWatch {
 public:
  ProviderMemoryWatch()
      : thread_([this](const std::stop_token& stop) {
          while (!stop.stop_requested()) {
            Sample();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
        }) {}
  [[nodiscard]] long PeakKb() const { return peak_kb_.load(); }

 private:
  void Sample() {
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return;
    while (const dirent* entry = readdir(proc)) {
      const std::string pid = entry->d_name;
      if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream comm("/proc/" + pid + "/comm");
      std::string name;
      // The kernel keeps 15 characters of the name.
      if (!std::getline(comm, name) || !name.starts_with("terraform-provi")) continue;
      std::ifstream status("/proc/" + pid + "/status");
      for (std::string line; std::getline(status, line);) {
        if (!line.starts_with("VmHWM:")) continue;
        const long kb = std::atol(line.c_str() + 6);
        for (long seen = peak_kb_.load(); kb > seen && !peak_kb_.compare_exchange_weak(seen, kb);) {
        }
      }
    }
    closedir(proc);
  }

  std::atomic<long> peak_kb_{0};
  std::jthread thread_;
};

// `count` partitions bench-0 ..., each with one SCSI adapter served by vios1 and one Fibre
// Channel adapter served by vios2, both at server slot 20 + index.
std::string Partitions(int count) {
  return "resource \"vantrel_lpar\" \"p\" {\n"
         "  count = " +
         std::to_string(count) +
         "\n"
         "  system_name = \"bench-sys\"\n"
         "  name = \"bench-${count.index}\"\n"
         "  desired_mem = 2048\n  desired_procs = 1\n"
         "  virtual_scsi_adapters = [\n"
         "    { remote_lpar_name = \"vios1\", remote_slot_number = 20 + count.index, "
         "is_required = true },\n"
         "  ]\n  virtual_fc_adapters = [\n"
         "    { remote_lpar_name = \"vios2\", remote_slot_number = 20 + count.index, "
         "is_required = true },\n"
         "  ]\n}\n";
}

// Two VIOS and nothing else, with room for `partitions` more.
std::string EmptyEstate(int partitions) {
  nlohmann::json world = nlohmann::json::parse(vantrel::hmcsim::GeneratedWorldJson(2));
  world["managed_systems"][0]["max_lpars"] = partitions + 10;
  return world.dump();
}

// The partitions the console still lists, as "vios1,vios2" when only the two VIOS are left.
std::string PartitionsLeft(const Console& console) {
  auto client = vantrel::console::NewClient(
      vantrel::testing::ConfigFor(*console.server, console.files, vantrel::bench::kPassword));
  if (!client || !(*client)->Connect()) return "cannot read";
  const auto names = (*client)->Run("lssyscfg -r lpar -m bench-sys -F name");
  if (!names) return names.error().message();
  std::string joined = *names;
  for (char& c : joined) c = c == '\n' ? ',' : c;
  return joined;
}

void Print(const char* name, const Timed& timed, const Console& console,
           const ProviderMemoryWatch& memory, const std::string& extra = "") {
  std::printf("%-40s %9zu %9.2f %9d %9.1f  %s\n", name, timed.commands, timed.seconds,
              console.server->PeakChannelsPerConnection(),
              static_cast<double>(memory.PeakKb()) / 1024, extra.c_str());
  std::fflush(stdout);
}

void ScaleCase(const std::string& terraform, const std::string& provider_dir,
               std::chrono::milliseconds latency, int count) {
  auto console = StartConsole(EmptyEstate(count));
  Workspace workspace(terraform, provider_dir);
  workspace.WriteFile("provider.tf", ProviderBlock(*console));
  workspace.WriteFile("main.tf", Partitions(count));
  console->server->SetLatency(latency);
  const std::string parallelism = "-parallelism=10";
  {
    const ProviderMemoryWatch memory;
    Print("create 100 (vSCSI + vFC each)",
          Run(workspace, *console, {"apply", "-auto-approve", parallelism}), *console, memory);
  }
  {
    const ProviderMemoryWatch memory;
    Print("refresh 100",
          Run(workspace, *console, {"apply", "-refresh-only", "-auto-approve", parallelism}),
          *console, memory);
  }
  {
    const ProviderMemoryWatch memory;
    const Timed planned = Run(workspace, *console, {"plan", "-detailed-exitcode", parallelism});
    Print("plan after refresh", planned, *console, memory,
          planned.outcome.exit_code == 0 ? "empty" : "NOT EMPTY");
  }
  {
    const ProviderMemoryWatch memory;
    const Timed destroyed = Run(workspace, *console, {"destroy", "-auto-approve", parallelism});
    Print("destroy 100", destroyed, *console, memory,
          "partitions left: " + PartitionsLeft(*console));
  }
  console->server->Stop();
}

void RefreshCase(const std::string& terraform, const std::string& provider_dir,
                 std::chrono::milliseconds latency, int partitions) {
  auto console = StartConsole(vantrel::hmcsim::GeneratedWorldJson(partitions + 2));
  Workspace workspace(terraform, provider_dir);
  workspace.WriteFile("provider.tf", ProviderBlock(*console));
  workspace.WriteFile("main.tf", vantrel::bench::ImportedPartitionsConfig(partitions));
  (void)Run(workspace, *console, {"apply", "-auto-approve", "-parallelism=10"});
  console->server->SetLatency(latency);
  const ProviderMemoryWatch memory;
  const Timed timed =
      Run(workspace, *console, {"apply", "-refresh-only", "-auto-approve", "-parallelism=10"});
  char bound[64];
  std::snprintf(bound, sizeof bound, "bound %.2f s",
                partitions / 10.0 * std::chrono::duration<double>(latency).count());
  Print("refresh 1000 imported", timed, *console, memory, bound);
  console->server->Stop();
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
  const auto latency = std::chrono::milliseconds(argc > 2 ? std::atoi(argv[2]) : 50);
  std::printf("console latency %lld ms\n", static_cast<long long>(latency.count()));
  std::printf("%-40s %9s %9s %9s %9s\n", "case", "commands", "seconds", "channels", "RSS MB");
  ScaleCase(*terraform, provider_dir, latency, 100);
  RefreshCase(*terraform, provider_dir, latency, 1000);
  return 0;
}

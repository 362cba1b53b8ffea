// Reading a big managed system's partitions through the provider, as Terraform would:
// wall time and console commands of `vantrel_lpars` and `vantrel_vios_list` for a system
// with many partitions on a console that answers each command after a fixed latency.
// The VIOS list asks for one next-slot number per VIOS, one after the other, so its time
// grows with the number of VIOS; the second table shows by how much.
//
//   partition_reads_bench PROVIDER_BINARY [PARTITIONS [LATENCY_MS]]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "hmcsim/ssh/server.h"
#include "hmcsim/world/world_generator.h"
#include "tfclient/terraform_driver.h"

namespace {

using vantrel::tfclient::TerraformDriver;

constexpr const char* kPassword = "bench-password";

struct Measurement {
  double seconds = 0;
  std::size_t commands = 0;
  std::size_t elements = 0;
  bool ok = false;
};

// A configuration of `type_name` with every attribute null except those given.
vantrel::tf::Value ConfigOf(const TerraformDriver& driver, const std::string& type_name,
                            const std::map<std::string, vantrel::tf::Value>& attributes) {
  auto values = TerraformDriver::NullConfig(driver.DataSourceSchemas().at(type_name)).Entries();
  for (const auto& [name, value] : attributes) values.insert_or_assign(name, value);
  return vantrel::tf::Value::Object(std::move(values));
}

Measurement Read(TerraformDriver& driver, vantrel::hmcsim::Server& server,
                 const std::string& type_name, const std::string& list_attribute,
                 const std::map<std::string, vantrel::tf::Value>& attributes) {
  const auto config = ConfigOf(driver, type_name, attributes);
  server.ClearRecord();
  const auto start = std::chrono::steady_clock::now();
  const auto result = driver.ReadDataSource(type_name, config);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  Measurement measurement;
  measurement.seconds = std::chrono::duration<double>(elapsed).count();
  measurement.commands = server.ExecutedCommands().size();
  measurement.ok = result.Ok();
  if (!result.Ok()) {
    std::fprintf(stderr, "%s", result.Describe().c_str());
    return measurement;
  }
  const auto& list = result.value.Attribute(list_attribute);
  measurement.elements = list.IsNull() ? 0 : list.Elements().size();
  return measurement;
}

// Starts a console holding `partitions` partitions (`vios` of them VIOS) and a provider
// configured against it.
struct Bench {
  std::unique_ptr<vantrel::hmcsim::Server> server;
  std::unique_ptr<TerraformDriver> driver;
};

Bench Start(const char* provider_binary, int partitions, int vios,
            std::chrono::milliseconds latency) {
  vantrel::hmcsim::ServerOptions options;
  options.user = "hscroot";
  options.password = kPassword;
  options.world_json = vantrel::hmcsim::GeneratedWorldJson(partitions, vios);
  auto server = vantrel::hmcsim::Server::Start(options);
  if (!server) {
    std::fprintf(stderr, "hmcsim: %s\n", server.error().c_str());
    std::exit(1);
  }
  auto driver = TerraformDriver::Start(provider_binary,
                                       {{"HMC_HOST", (*server)->host()},
                                        {"HMC_PORT", std::to_string((*server)->port())},
                                        {"HMC_USERNAME", "hscroot"},
                                        {"HMC_PASSWORD", kPassword},
                                        {"HMC_INSECURE", "true"}});  // throwaway loopback console
  if (!driver) {
    std::fprintf(stderr, "error: %s\n", driver.error().message().c_str());
    std::exit(1);
  }
  const auto configured =
      (*driver)->Configure(TerraformDriver::NullConfig((*driver)->ProviderSchema()));
  if (!configured.Ok()) {
    std::fprintf(stderr, "%s", configured.Describe().c_str());
    std::exit(1);
  }
  (*server)->SetLatency(latency);
  return {std::move(*server), std::move(*driver)};
}

void Stop(Bench& bench) {
  (void)bench.driver->Plugin().Shutdown();
  bench.server->Stop();
}

void PrintRow(const char* what, int vios, const Measurement& m) {
  std::printf("%-18s %5d %9zu %9zu %10.3f%s\n", what, vios, m.elements, m.commands, m.seconds,
              m.ok ? "" : "  FAILED");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: %s PROVIDER_BINARY [PARTITIONS [LATENCY_MS]]\n", argv[0]);
    return 2;
  }
  const int partitions = argc > 2 ? std::atoi(argv[2]) : 1000;
  const auto latency = std::chrono::milliseconds(argc > 3 ? std::atoi(argv[3]) : 50);
  const auto system = vantrel::tf::Value::String("bench-sys");
  std::printf("%d partitions, %lld ms console latency\n", partitions,
              static_cast<long long>(latency.count()));
  std::printf("%-18s %5s %9s %9s %10s\n", "data source", "VIOS", "elements", "commands",
              "seconds");
  bool all_ok = true;
  for (const int vios : {2, 8, 32}) {
    Bench bench = Start(argv[1], partitions, vios, latency);
    if (vios == 2) {
      const Measurement lpars =
          Read(*bench.driver, *bench.server, "vantrel_lpars", "lpars", {{"system_name", system}});
      PrintRow("vantrel_lpars", vios, lpars);
      all_ok = all_ok && lpars.ok;
    }
    const Measurement list = Read(*bench.driver, *bench.server, "vantrel_vios_list", "vios",
                                  {{"system_name", system}, {"sort", vantrel::tf::Value::Bool(true)}});
    PrintRow("vantrel_vios_list", vios, list);
    all_ok = all_ok && list.ok;
    Stop(bench);
  }
  return all_ok ? 0 : 1;
}

// vantrel-protocol-demo: starts the provider binary as Terraform does, shows the schema it
// announces, and configures it from the HMC_ environment variables, printing what came back.
// The main job uses it when neither Terraform nor OpenTofu is installed.

#include <cstdio>
#include <string>

#include "tfclient/terraform_driver.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PROVIDER_BINARY\n", argv[0]);
    return 2;
  }
  using vantrel::tfclient::TerraformDriver;
  auto driver = TerraformDriver::Start(argv[1]);
  if (!driver) {
    std::fprintf(stderr, "error: %s\n", driver.error().message().c_str());
    return 1;
  }
  const auto& schema = (*driver)->ProviderSchema();
  std::printf("provider schema: %s\n", schema.description.c_str());
  for (const auto& attribute : schema.attributes) {
    std::printf("  %-17s %s%s\n", attribute.name.c_str(), attribute.type ? attribute.type->ToJson().c_str() : "nested",
                attribute.sensitive ? " (sensitive)" : "");
  }
  std::printf("data sources: %zu, resources: %zu\n", (*driver)->DataSourceSchemas().size(),
              (*driver)->ResourceSchemas().size());

  // Every attribute null: the provider falls back to the HMC_ variables it inherited.
  const auto configured = (*driver)->Configure(TerraformDriver::NullConfig(schema));
  if (!configured.Ok()) {
    std::printf("configure failed:\n%s", configured.Describe().c_str());
    return 1;
  }
  std::printf("provider configured: connected to the console\n");
  const auto stopped = (*driver)->Plugin().Shutdown();
  std::printf("provider shut down%s\n", stopped ? "" : " (had to be killed)");
  return stopped ? 0 : 1;
}

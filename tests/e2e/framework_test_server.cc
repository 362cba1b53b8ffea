// tfplugin_framework_test_server: the framework's test provider ("test") served exactly as
// the real provider binary serves, so end-to-end tests drive every framework feature
// through gRPC as Terraform would.

#include <memory>

#include "common/env.h"
#include "tfplugin/transport/plugin_server.h"
#include "tfplugin/transport/provider_service.h"
#include "tfplugin/framework/test_resources.h"

int main() {
  const vantrel::Env& env = vantrel::Env::Default();
  vantrel::tf::ServeOptions options;
  options.provider_address = "registry.terraform.io/vantrel/test";
  auto provider = std::make_unique<vantrel::tf::testing::TestProvider>(
      std::make_shared<vantrel::tf::testing::FakeCloud>());
  auto service = std::make_unique<vantrel::tf::ProviderService>(std::move(provider));
  return vantrel::tf::Serve(options, std::move(service), env);
}

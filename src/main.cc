// terraform-provider-vantrel: the plugin process Terraform starts. It reads its one option,
// then serves the provider over Terraform's plugin protocol until Terraform stops it.

#include <grpc/grpc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/env.h"
#include "common/log.h"
#include "provider/command_line.h"
#include "provider/provider.h"
#include "tfplugin/transport/plugin_server.h"
#include "tfplugin/transport/provider_service.h"

#ifndef VANTREL_PROVIDER_ADDRESS
#error "VANTREL_PROVIDER_ADDRESS must be set by the build"
#endif

int main(int argc, char** argv) {
  const std::string program = argc > 0 ? argv[0] : "terraform-provider-vantrel";
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto parsed = vantrel::provider::ParseCommandLine(program, arguments);
  if (const auto* help = std::get_if<vantrel::provider::HelpRequested>(&parsed)) {
    std::fputs(help->text.c_str(), stderr);
    return 0;
  }
  if (const auto* error = std::get_if<vantrel::provider::UsageError>(&parsed)) {
    std::fputs(error->text.c_str(), stderr);
    return 2;
  }

  const vantrel::Env& env = vantrel::Env::Default();
  vantrel::tf::ServeOptions options;
  options.provider_address = VANTREL_PROVIDER_ADDRESS;
  options.debug = std::get<vantrel::provider::CommandLine>(parsed).debug;
  // Terraform shows the provider's stderr lines only when the user asks for logs; the
  // variables it reads for that are inherited by this process.
  const vantrel::Logger log =
      vantrel::Logger::ToStandardError(vantrel::LogLevelFromEnvironment(env), env);
  auto service =
      std::make_unique<vantrel::tf::ProviderService>(vantrel::provider::New(env, log), log);
  // The gRPC library stays initialised to the end (this reference is never released): its
  // clean-up joins gRPC's own threads, which under load has taken longer than Terraform waits
  // for a plugin to exit. Serve has released the server, the provider with its console
  // connection and the socket file when it returns; the process then ends at once, without
  // running gRPC's clean-up or racing it.
  grpc_init();
  // Serve reports why it could not start on stderr and returns a failure status.
  const int status = vantrel::tf::Serve(options, std::move(service), env);
  std::fflush(nullptr);
  std::_Exit(status);
}

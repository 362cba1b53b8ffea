// tfplugin_transport_test_server: a provider with one optional string attribute, served
// through tf::Serve, so that the transport tests can start it as Terraform would.
//
//   tfplugin_transport_test_server [-debug] [--gather=N]
//
// --gather=N makes GetProviderSchema wait until N calls are inside the handler at the same
// time (or fail after 30 s), which only a server that runs calls in parallel can satisfy.

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "common/env.h"
#include "proto/tfplugin6.grpc.pb.h"
#include "tfplugin/transport/plugin_server.h"

namespace {

using namespace std::chrono_literals;

class TransportTestProvider final : public tfplugin6::Provider::Service {
 public:
  explicit TransportTestProvider(int gather) : gather_(gather) {}

  grpc::Status GetProviderSchema(grpc::ServerContext* /*context*/,
                                 const tfplugin6::GetProviderSchema::Request* /*request*/,
                                 tfplugin6::GetProviderSchema::Response* response) override {
    if (auto status = Gather(); !status.ok()) return status;
    tfplugin6::Schema::Attribute* endpoint =
        response->mutable_provider()->mutable_block()->add_attributes();
    endpoint->set_name("endpoint");
    endpoint->set_type("\"string\"");
    endpoint->set_optional(true);
    endpoint->set_description("Where the provider connects.");
    response->mutable_server_capabilities()->set_plan_destroy(true);
    return grpc::Status::OK;
  }

  // Reports how many config bytes arrived, so that large messages can be checked end to end.
  grpc::Status ValidateProviderConfig(
      grpc::ServerContext* /*context*/, const tfplugin6::ValidateProviderConfig::Request* request,
      tfplugin6::ValidateProviderConfig::Response* response) override {
    tfplugin6::Diagnostic* diagnostic = response->add_diagnostics();
    diagnostic->set_severity(tfplugin6::Diagnostic::WARNING);
    diagnostic->set_summary("config size");
    diagnostic->set_detail(std::to_string(request->config().msgpack().size()));
    return grpc::Status::OK;
  }

  grpc::Status StopProvider(grpc::ServerContext* /*context*/,
                            const tfplugin6::StopProvider::Request* /*request*/,
                            tfplugin6::StopProvider::Response* /*response*/) override {
    return grpc::Status::OK;
  }

 private:
  grpc::Status Gather() {
    if (gather_ <= 1) return grpc::Status::OK;
    std::unique_lock lock(mutex_);
    ++arrived_;
    all_arrived_.notify_all();
    if (!all_arrived_.wait_for(lock, 30s, [this] { return arrived_ >= gather_; })) {
      return {grpc::StatusCode::ABORTED, "only " + std::to_string(arrived_) + " of " +
                                             std::to_string(gather_) +
                                             " calls were in the handler together"};
    }
    return grpc::Status::OK;
  }

  const int gather_;
  std::mutex mutex_;
  std::condition_variable all_arrived_;
  int arrived_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  vantrel::tf::ServeOptions options{.provider_address =
                                        "registry.terraform.io/vantrel/transporttest"};
  int gather = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-debug") {
      options.debug = true;
    } else if (arg.starts_with("--gather=")) {
      const std::string_view number = arg.substr(9);
      std::from_chars(number.data(), number.data() + number.size(), gather);
    } else {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  return vantrel::tf::Serve(options, std::make_unique<TransportTestProvider>(gather),
                            vantrel::Env::Default());
}

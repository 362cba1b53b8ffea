#ifndef VANTREL_TFPLUGIN_TRANSPORT_SIDE_SERVICES_H_
#define VANTREL_TFPLUGIN_TRANSPORT_SIDE_SERVICES_H_

// The go-plugin services Terraform's plugin client calls beside the provider service.

#include <functional>

#include "proto/grpc_broker.grpc.pb.h"
#include "proto/grpc_controller.grpc.pb.h"
#include "proto/grpc_stdio.grpc.pb.h"

namespace vantrel::tf {

// GRPCController: Terraform's way of closing a plugin. Shutdown answers at once and calls
// `request_stop`, which must only wake another thread: stopping the server inside the handler
// would wait for this very call to finish.
class ControllerService final : public plugin::GRPCController::Service {
 public:
  explicit ControllerService(std::function<void()> request_stop)
      : request_stop_(std::move(request_stop)) {}

  grpc::Status Shutdown(grpc::ServerContext* context, const plugin::Empty* request,
                        plugin::Empty* response) override;

 private:
  const std::function<void()> request_stop_;
};

// GRPCStdio: Terraform opens one stream per connection to receive output the plugin forwards.
// We forward nothing (our stderr reaches Terraform directly), so the stream stays open and
// silent until the client cancels it or the server stops, as go-plugin's own server does.
// Callback API, so that an idle stream holds no thread.
class StdioService final : public plugin::GRPCStdio::CallbackService {
 public:
  grpc::ServerWriteReactor<plugin::StdioData>* StreamStdio(
      grpc::CallbackServerContext* context, const google::protobuf::Empty* request) override;
};

// GRPCBroker: Terraform opens the stream on every connection; providers never broker extra
// connections, so incoming messages are read and dropped until the client closes, and nothing
// is ever sent.
class BrokerService final : public plugin::GRPCBroker::CallbackService {
 public:
  grpc::ServerBidiReactor<plugin::ConnInfo, plugin::ConnInfo>* StartStream(
      grpc::CallbackServerContext* context) override;
};

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_TRANSPORT_SIDE_SERVICES_H_

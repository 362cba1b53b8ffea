#include "tfplugin/transport/side_services.h"

namespace vantrel::tf {
namespace {

// A stdio stream that never writes; it ends when the call is cancelled (client gone, or the
// server's stop deadline passed).
class SilentStdioStream final : public grpc::ServerWriteReactor<plugin::StdioData> {
 public:
  void OnCancel() override { Finish(grpc::Status::CANCELLED); }
  void OnDone() override { delete this; }
};

// A broker stream that reads until the client half-closes (or the call is cancelled, which
// fails the pending read) and then ends successfully.
class DrainingBrokerStream final
    : public grpc::ServerBidiReactor<plugin::ConnInfo, plugin::ConnInfo> {
 public:
  DrainingBrokerStream() { StartRead(&incoming_); }
  void OnReadDone(bool ok) override {
    if (ok) {
      StartRead(&incoming_);
    } else {
      Finish(grpc::Status::OK);
    }
  }
  void OnDone() override { delete this; }

 private:
  plugin::ConnInfo incoming_;
};

}  // namespace

grpc::Status ControllerService::Shutdown(grpc::ServerContext* /*context*/,
                                         const plugin::Empty* /*request*/,
                                         plugin::Empty* /*response*/) {
  request_stop_();
  return grpc::Status::OK;
}

grpc::ServerWriteReactor<plugin::StdioData>* StdioService::StreamStdio(
    grpc::CallbackServerContext* /*context*/, const google::protobuf::Empty* /*request*/) {
  // gRPC owns the reactor from here on; OnDone deletes it.
  return new SilentStdioStream();
}

grpc::ServerBidiReactor<plugin::ConnInfo, plugin::ConnInfo>* BrokerService::StartStream(
    grpc::CallbackServerContext* /*context*/) {
  // gRPC owns the reactor from here on; OnDone deletes it.
  return new DrainingBrokerStream();
}

}  // namespace vantrel::tf

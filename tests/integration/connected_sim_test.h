#ifndef VANTREL_TESTS_INTEGRATION_CONNECTED_SIM_TEST_H_
#define VANTREL_TESTS_INTEGRATION_CONNECTED_SIM_TEST_H_

// The fixture of the query tests: a simulated console serving the test's world and a client
// connected to it, with the console's record of commands empty when the test starts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "consoleclient/session/client.h"
#include "hmcsim/ssh/server.h"
#include "test_support.h"

namespace vantrel::console {

class ConnectedSimTest : public ::testing::Test {
 protected:
  explicit ConnectedSimTest(std::string world_json) : world_json_(std::move(world_json)) {}

  void SetUp() override {
    hmcsim::ServerOptions options = vantrel::testing::SimOptions();
    options.world_json = world_json_;
    AdjustOptions(options);
    server_ = vantrel::testing::StartSim(std::move(options));
    ASSERT_NE(server_, nullptr);
    auto client = NewClient(vantrel::testing::ConfigFor(*server_, dir_));
    ASSERT_TRUE(client) << client.error().message();
    client_ = std::move(*client);
    const Status connected = client_->Connect();
    ASSERT_TRUE(connected) << connected.error().message();
    server_->ClearRecord();
  }
  void TearDown() override {
    client_.reset();
    if (server_) server_->Stop();
  }

  // Options of the console besides its world; none by default.
  virtual void AdjustOptions(hmcsim::ServerOptions& /*options*/) {}

  [[nodiscard]] const Client& client() const { return *client_; }

  // The command lines the console received since the record was last cleared.
  [[nodiscard]] std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const hmcsim::CommandRecord& command : server_->ExecutedCommands()) {
      lines.push_back(command.line);
    }
    return lines;
  }

  const std::string world_json_;
  vantrel::testing::TempDir dir_;
  std::unique_ptr<hmcsim::Server> server_;
  std::unique_ptr<Client> client_;
};

}  // namespace vantrel::console

#endif  // VANTREL_TESTS_INTEGRATION_CONNECTED_SIM_TEST_H_

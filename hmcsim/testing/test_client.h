#ifndef VANTREL_HMCSIM_TESTING_TEST_CLIENT_H_
#define VANTREL_HMCSIM_TESTING_TEST_CLIENT_H_

// A small libssh client for the simulator's tests: written here, not borrowed from
// src/consoleclient, so that the tests do not share the client's assumptions.

#include <expected>
#include <memory>
#include <string>
#include <vector>

#include <libssh/libssh.h>

#include "hmcsim/ssh/ssh_handles.h"

namespace vantrel::hmcsim::testing {

// What one exec returned. exit_status is -1 when none arrived.
struct ExecResult {
  std::string out;
  std::string err;
  int exit_status = -1;
};

struct ChannelDeleter {
  void operator()(ssh_channel channel) const {
    ssh_channel_close(channel);
    ssh_channel_free(channel);
  }
};
// A client channel.
using ChannelHandle = std::unique_ptr<ssh_channel_struct, ChannelDeleter>;

class TestClient {
 public:
  // Connects and checks nothing about the host key (the tests compare it themselves).
  [[nodiscard]] static std::expected<TestClient, std::string> Connect(const std::string& host,
                                                                      int port);

  [[nodiscard]] bool LoginWithPassword(const std::string& user, const std::string& password);
  [[nodiscard]] bool LoginWithKey(const std::string& user, ssh_key private_key);

  // Opens a session channel; empty when the server refuses it.
  [[nodiscard]] ChannelHandle OpenChannel();
  // Runs one command on a channel of its own and reads it to the end.
  [[nodiscard]] std::expected<ExecResult, std::string> Run(const std::string& command);
  // Starts a command on an open channel; read it with Finish.
  [[nodiscard]] static bool StartExec(ssh_channel channel, const std::string& command);
  // Reads a started command to the end (EOF and close).
  [[nodiscard]] static std::expected<ExecResult, std::string> Finish(ssh_channel channel);

  [[nodiscard]] ssh_session session() const { return session_.get(); }

 private:
  explicit TestClient(SessionHandle session) : session_(std::move(session)) {}

  SessionHandle session_;
};

// A fresh ed25519 key pair and its authorized_keys line.
struct ClientKey {
  KeyHandle key;
  std::string authorized_line;
};
[[nodiscard]] ClientKey MakeClientKey();

}  // namespace vantrel::hmcsim::testing

#endif  // VANTREL_HMCSIM_TESTING_TEST_CLIENT_H_

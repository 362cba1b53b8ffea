/*
 * Connects a libssh client session to a host and port, then logs in by password or key and runs
 * commands on session channels. Run ties the steps together: OpenChannel, StartExec, then Finish,
 * which reads stdout and stderr in turns until the channel ends and then takes the exit status.
 * Calls need the order Connect, a login, then channels. MakeClientKey builds an ed25519 key pair
 * and the matching authorized_keys line for a server under test.
 */
#include "hmcsim/testing/test_client.h"

#include <array>

#include <fmt/format.h>

namespace vantrel::hmcsim::testing {

std::expected<TestClient, std::string> TestClient::Connect(const std::string& host, int port) {
  SessionHandle session(ssh_new());
  if (!session) return std::unexpected("ssh_new failed");
  // With config processing off, the user's ssh config files cannot change the host, port or user
  // set below.
  const bool no_config = false;
  ssh_options_set(session.get(), SSH_OPTIONS_PROCESS_CONFIG, &no_config);
  ssh_options_set(session.get(), SSH_OPTIONS_HOST, host.c_str());
  ssh_options_set(session.get(), SSH_OPTIONS_PORT, &port);
  // libssh reads this option as a long holding seconds.
  const long timeout_seconds = 20;
  ssh_options_set(session.get(), SSH_OPTIONS_TIMEOUT, &timeout_seconds);
  if (ssh_connect(session.get()) != SSH_OK) {
    return std::unexpected(fmt::format("connect: {}", ssh_get_error(session.get())));
  }
  return TestClient(std::move(session));
}

bool TestClient::LoginWithPassword(const std::string& user, const std::string& password) {
  // The user is set on the session before each attempt, so a later login call replaces it.
  ssh_options_set(session_.get(), SSH_OPTIONS_USER, user.c_str());
  return ssh_userauth_password(session_.get(), nullptr, password.c_str()) == SSH_AUTH_SUCCESS;
}

bool TestClient::LoginWithKey(const std::string& user, ssh_key private_key) {
  ssh_options_set(session_.get(), SSH_OPTIONS_USER, user.c_str());
  return ssh_userauth_publickey(session_.get(), nullptr, private_key) == SSH_AUTH_SUCCESS;
}

ChannelHandle TestClient::OpenChannel() {
  ssh_channel channel = ssh_channel_new(session_.get());
  if (channel == nullptr) return nullptr;
  if (ssh_channel_open_session(channel) != SSH_OK) {
    // The channel is not yet owned by a ChannelHandle, so it must be freed here.
    ssh_channel_free(channel);
    return nullptr;
  }
  return ChannelHandle(channel);
}

bool TestClient::StartExec(ssh_channel channel, const std::string& command) {
  return ssh_channel_request_exec(channel, command.c_str()) == SSH_OK;
}

std::expected<ExecResult, std::string> TestClient::Finish(ssh_channel channel) {
  ExecResult result;
  std::array<char, 65536> buffer{};
  // Both streams share the channel's window: reading one to its end before the other would
  // stall a server that has more to say on the other.
  while (true) {
    bool got_data = false;
    for (const int is_stderr : {0, 1}) {
      // A 20 ms wait per stream means one idle turn of the loop lasts about 40 ms before EOF and
      // close are checked.
      const int n = ssh_channel_read_timeout(channel, buffer.data(), buffer.size(), is_stderr, 20);
      if (n == SSH_ERROR) {
        return std::unexpected(
            fmt::format("read: {}", ssh_get_error(ssh_channel_get_session(channel))));
      }
      if (n > 0) {
        (is_stderr != 0 ? result.err : result.out).append(buffer.data(),
                                                          static_cast<std::size_t>(n));
        got_data = true;
      }
    }
    // The loop ends only after a turn with no data on either stream, so output still buffered at
    // EOF is read first.
    if (!got_data && (ssh_channel_is_eof(channel) != 0 || ssh_channel_is_closed(channel) != 0)) {
      break;
    }
  }
  result.exit_status = ssh_channel_get_exit_status(channel);
  return result;
}

std::expected<ExecResult, std::string> TestClient::Run(const std::string& command) {
  ChannelHandle channel = OpenChannel();
  if (!channel) return std::unexpected("channel refused");
  if (!StartExec(channel.get(), command)) return std::unexpected("exec refused");
  // The ChannelHandle closes and frees the channel once Finish has copied everything out.
  return Finish(channel.get());
}

ClientKey MakeClientKey() {
  ssh_key raw = nullptr;
  ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &raw);
  KeyHandle key(raw);
  char* base64 = nullptr;
  ssh_pki_export_pubkey_base64(key.get(), &base64);
  const SshText text(base64);
  // The line reads "ssh-ed25519 <base64 key> test", where "test" fills the comment field.
  return {.key = std::move(key), .authorized_line = fmt::format("ssh-ed25519 {} test", text.get())};
}

}  // namespace vantrel::hmcsim::testing

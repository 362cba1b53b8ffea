#ifndef VANTREL_CONSOLECLIENT_SESSION_CLIENT_H_
#define VANTREL_CONSOLECLIENT_SESSION_CLIENT_H_

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "common/env.h"
#include "common/error.h"
#include "consoleclient/session/config.h"

namespace vantrel::console {

class SshConnection;

// Standard output and standard error of one command, each trimmed.
struct StdStreams {
  std::string Stdout;
  std::string Stderr;
};

// One session with one HMC: a single SSH connection over which many threads run console
// commands at once, one channel per command.
//
// Calling order: NewClient, Connect once, any number of Run calls from any threads, then
// optionally Disconnect. Connect and Disconnect must not race with running commands.
//
// A lost connection (cut by the network or the console, or silent past its keep-alives) is
// replaced by a new one, with the same settings and host-key check, by the next command
// that meets it. A command that never reached the console runs on the new connection; a
// query (see query_commands.h) that was under way runs there once more; a command that
// changes the console and was under way is never sent again: it fails with
// ErrCommandOutcomeUnknown. A command still running at Config::CommandTimeout is abandoned
// on the live connection and fails the same way (a query as ErrCommandFailed); neither is
// sent again.
class Client {
 public:
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  ~Client();

  // Opens the connection: TCP, handshake, host-key check and login, bounded together by
  // Config::Timeout.
  [[nodiscard]] Status Connect();
  // Closes the connection; the same Client may Connect again.
  [[nodiscard]] Status Disconnect();
  // True between a successful Connect and Disconnect. It does not probe the connection.
  [[nodiscard]] bool IsConnected() const;

  // Runs one command line and returns its trimmed output (stdout and stderr interleaved).
  // On failure the trimmed output stands at the end of the error's text, where callers look
  // for the console's own message.
  //
  // `secret` is a value the command line carries that nobody may read afterwards (a remote
  // console's password): the log and the returned error show it masked (secret_mask.h).
  [[nodiscard]] Result<std::string> Run(std::string_view command,
                                        std::string_view secret = {}) const;
  // As Run, with stdout and stderr kept apart. A failure's text ends with stderr, or with
  // stdout when stderr is empty.
  [[nodiscard]] Result<StdStreams> RunWithStderr(std::string_view command,
                                                 std::string_view secret = {}) const;

  // The logger of the client's settings, for the library's own waits and polls.
  [[nodiscard]] const Logger& Log() const { return log_; }

  [[nodiscard]] const std::string& Host() const;
  [[nodiscard]] const std::string& Username() const;

 private:
  friend Result<std::unique_ptr<Client>> NewClient(std::shared_ptr<Config> config, const Env& env);
  Client(std::shared_ptr<Config> config, const Env& env);

  // The live connection, or nullptr. Running commands share ownership, so a Disconnect
  // that races with them (a caller's error) cannot free the connection under their feet.
  [[nodiscard]] std::shared_ptr<SshConnection> CurrentConnection() const;
  // A new connection in place of `lost`, unless another thread has replaced it already.
  [[nodiscard]] Result<std::shared_ptr<SshConnection>> Reconnect(
      const std::shared_ptr<SshConnection>& lost) const;
  // Runs `command`, replacing a lost connection as the class comment says.
  struct Ran;
  [[nodiscard]] Result<Ran> Execute(std::string_view command, bool combine_streams) const;
  // Execute, logged.
  [[nodiscard]] Result<Ran> ExecuteLogged(std::string_view command, bool combine_streams,
                                          std::string_view secret) const;

  const std::shared_ptr<Config> config_;
  const Env& env_;
  const Logger log_;
  mutable std::mutex mutex_;  // guards connection_; commands run without holding it
  mutable std::shared_ptr<SshConnection> connection_;
  std::atomic<bool> connected_{false};
};

// Validates the settings and writes their defaults (port 22, timeout 30 s) into the
// caller's record, which the Client keeps sharing. Does not connect.
[[nodiscard]] Result<std::unique_ptr<Client>> NewClient(std::shared_ptr<Config> config,
                                                        const Env& env = Env::Default());

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_SESSION_CLIENT_H_

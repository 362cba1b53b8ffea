#ifndef VANTREL_CONSOLECLIENT_SESSION_SSH_CONNECTION_H_
#define VANTREL_CONSOLECLIENT_SESSION_SSH_CONNECTION_H_

// Internal: one SSH connection shared by many threads.
//
// libssh sessions must not be used from several threads at once, so after login the session
// belongs to one I/O thread that runs its event loop. Execute() hands a command to that
// thread and waits; the thread opens one channel per command, so commands really run side
// by side. A console's sshd refuses more than 10 channels per connection (OpenSSH's
// MaxSessions), so at most that many are open at a time and further commands queue.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/session/ssh_settings.h"

namespace vantrel::console {

// What one command left behind.
struct CommandOutput {
  std::string combined;     // stdout and stderr interleaved as they arrived (combined mode)
  std::string stdout_text;  // separate mode only
  std::string stderr_text;  // separate mode only
  // Why the command counts as failed: a non-zero exit status, a signal, no status at all,
  // or a broken channel. Empty when it ended with status 0.
  std::optional<std::string> failure;
  // The connection was lost after the command was handed to the console and before its
  // end was seen: it may have run, in part or whole. `failure` says how it was lost.
  bool outcome_unknown = false;
  // The command was still running when its time limit ran out; its channel was closed.
  // It may have run in part or whole (`outcome_unknown` is set too).
  bool timed_out = false;
  // Which channel of the connection ran the command, counted from 1 in the order they were
  // opened (for logs); 0 when none was opened.
  std::uint64_t channel = 0;
  // The exit status the console sent; none after a signal, a lost channel or a time limit.
  std::optional<int> exit_status;
};

class SshConnection {
 public:
  // Channels one connection keeps open at most.
  static constexpr int kMaxChannels = 10;

  // Connects, checks the host key, logs in (all within settings.timeout) and starts the
  // I/O thread.
  [[nodiscard]] static Result<std::unique_ptr<SshConnection>> Open(const SshSettings& settings);

  SshConnection(const SshConnection&) = delete;
  SshConnection& operator=(const SshConnection&) = delete;
  // Stops the I/O thread; commands still waiting fail.
  ~SshConnection();

  // Runs `command` on a channel of its own and waits for it to end. The error is returned
  // only when no channel could be opened (the connection is gone or the server refused);
  // everything after that is reported in CommandOutput::failure.
  [[nodiscard]] Result<CommandOutput> Execute(std::string_view command, bool combine_streams);

  // Whether the connection has been lost (every later Execute fails without sending).
  [[nodiscard]] bool IsLost() const;

  // Ends the connection. Safe to call twice.
  [[nodiscard]] Status Close();

 private:
  struct State;
  explicit SshConnection(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_SESSION_SSH_CONNECTION_H_

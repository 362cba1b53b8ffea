#include "consoleclient/session/ssh_connection.h"

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <libssh/server.h>  // ssh_send_keepalive serves clients too
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <future>
#include <list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "common/go_format.h"
#include "common/saturating.h"

namespace vantrel::console {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kKeepAliveCountMax = 3;
constexpr auto kDefaultKeepAliveInterval = std::chrono::seconds(15);
constexpr auto kMinKeepAliveInterval = milliseconds(10);
constexpr auto kMaxKeepAliveInterval = std::chrono::hours(1);
// Longest single wait of the event loop; bounds how late a keep-alive check runs.
constexpr auto kMaxPollWait = milliseconds(1000);
// Slice of the waits while logging in; the login deadline is checked between slices.
constexpr auto kLoginPollSlice = milliseconds(10);

struct SessionDeleter {
  void operator()(ssh_session session) const {
    ssh_disconnect(session);
    ssh_free(session);
  }
};
using SessionPtr = std::unique_ptr<std::remove_pointer_t<ssh_session>, SessionDeleter>;

struct EventDeleter {
  void operator()(ssh_event event) const { ssh_event_free(event); }
};
using EventPtr = std::unique_ptr<std::remove_pointer_t<ssh_event>, EventDeleter>;

// A file descriptor closed with its owner.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~UniqueFd() {
    if (fd_ >= 0) close(fd_);
  }
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
};

std::string SessionError(ssh_session session) {
  const char* text = ssh_get_error(session);
  return (text != nullptr && *text != '\0') ? text : "unknown SSH error";
}

[[nodiscard]] bool SessionIsDead(ssh_session session) {
  return ssh_is_connected(session) == 0 ||
         (ssh_get_status(session) & (SSH_CLOSED | SSH_CLOSED_ERROR)) != 0;
}

// Waits until the session's socket has something to read, the slice ends or the deadline
// passes. Used only while logging in, before the I/O thread owns the session.
void WaitForSocket(ssh_session session, Clock::time_point deadline) {
  const auto remaining = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
  const auto wait = std::clamp(remaining, milliseconds(0), kLoginPollSlice);
  const int fd = ssh_get_fd(session);
  if (fd < 0) {
    std::this_thread::sleep_for(wait);
    return;
  }
  pollfd entry{fd, POLLIN, 0};
  (void)poll(&entry, 1, static_cast<int>(wait.count()));
}

// Calls `step` until it stops answering `again`, waiting on the socket between calls, and
// gives up at the deadline.
template <typename Step>
[[nodiscard]] std::optional<int> RetryUntil(ssh_session session, Clock::time_point deadline,
                                            int again, Step step) {
  for (;;) {
    const int rc = step();
    if (rc != again) return rc;
    if (Clock::now() >= deadline) return std::nullopt;
    WaitForSocket(session, deadline);
  }
}

// Probes of a dead peer should fail within a minute even while the SSH layer is idle.
void EnableTcpKeepAlive(int fd) {
  const int on = 1, idle = 30, interval = 10, count = 3;
  (void)setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  (void)setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
  (void)setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
  (void)setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

[[nodiscard]] Status ApplyOptions(ssh_session session, const SshSettings& settings) {
  if (settings.port < 1 || settings.port > 65535) {
    return std::unexpected(Error::New(fmt::format("invalid port {}", settings.port)));
  }
  const unsigned int port = static_cast<unsigned int>(settings.port);
  const int no = 0;
  const int yes = 1;
  const int verbosity = SSH_LOG_NOLOG;
  // Never read ~/.ssh/config or the system known_hosts behind the user's back. The host
  // is set before the user so that a "user@" inside the host cannot change the login.
  const std::string known_hosts = settings.known_hosts_file.value_or("/dev/null");
  const bool ok =
      ssh_options_set(session, SSH_OPTIONS_LOG_VERBOSITY, &verbosity) == SSH_OK &&
      ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &no) == SSH_OK &&
      // Commands are small request/answer exchanges: Nagle's algorithm would hold each
      // back for the peer's delayed acknowledgement (about 40 ms).
      ssh_options_set(session, SSH_OPTIONS_NODELAY, &yes) == SSH_OK &&
      ssh_options_set(session, SSH_OPTIONS_HOST, settings.host.c_str()) == SSH_OK &&
      ssh_options_set(session, SSH_OPTIONS_PORT, &port) == SSH_OK &&
      ssh_options_set(session, SSH_OPTIONS_USER, settings.user.c_str()) == SSH_OK &&
      ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, known_hosts.c_str()) == SSH_OK &&
      ssh_options_set(session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null") == SSH_OK;
  if (!ok) return std::unexpected(Error::New(SessionError(session)));
  return Ok();
}

[[nodiscard]] Status VerifyHostKey(ssh_session session, const SshSettings& settings) {
  if (!settings.known_hosts_file) return Ok();
  const std::string& file = *settings.known_hosts_file;
  switch (ssh_session_is_known_server(session)) {
    case SSH_KNOWN_HOSTS_OK:
      return Ok();
    case SSH_KNOWN_HOSTS_CHANGED:
      return std::unexpected(Error::New(fmt::format(
          "host key mismatch: the key of {} differs from the one in {} (possible "
          "man-in-the-middle attack)",
          settings.address, file)));
    case SSH_KNOWN_HOSTS_OTHER:
      return std::unexpected(Error::New(fmt::format(
          "host key mismatch: {} lists a key of another type for {} (possible "
          "man-in-the-middle attack)",
          file, settings.address)));
    case SSH_KNOWN_HOSTS_UNKNOWN:
    case SSH_KNOWN_HOSTS_NOT_FOUND:
      return std::unexpected(Error::New(
          fmt::format("host key of {} is not listed in {}", settings.address, file)));
    case SSH_KNOWN_HOSTS_ERROR:
    default:
      return std::unexpected(
          Error::New(fmt::format("cannot check the host key: {}", SessionError(session))));
  }
}

// Offers the key first and the password as fallback, each bounded by the deadline.
[[nodiscard]] Status Authenticate(ssh_session session, const SshSettings& settings,
                                  Clock::time_point deadline) {
  const auto timed_out = [&] {
    return std::unexpected(Error::New(
        fmt::format("timed out after {} during authentication", GoDuration(settings.timeout))));
  };
  // Asking with "none" first completes the userauth service request, so the server's list
  // of signature algorithms has arrived before a key is offered; without it an RSA key may
  // be offered with SHA-1, which the server's and our own defaults refuse.
  const auto none = RetryUntil(session, deadline, SSH_AUTH_AGAIN,
                               [&] { return ssh_userauth_none(session, nullptr); });
  if (!none) return timed_out();
  if (*none == SSH_AUTH_SUCCESS) return Ok();
  if (*none == SSH_AUTH_ERROR) return std::unexpected(Error::New(SessionError(session)));
  std::vector<std::string_view> tried{"none"};
  if (settings.key) {
    tried.push_back("publickey");
    const auto rc = RetryUntil(session, deadline, SSH_AUTH_AGAIN, [&] {
      return ssh_userauth_publickey(session, nullptr, settings.key.get());
    });
    if (!rc) return timed_out();
    if (*rc == SSH_AUTH_SUCCESS) return Ok();
    if (*rc == SSH_AUTH_ERROR) return std::unexpected(Error::New(SessionError(session)));
  }
  if (settings.password) {
    tried.push_back("password");
    const auto rc = RetryUntil(session, deadline, SSH_AUTH_AGAIN, [&] {
      return ssh_userauth_password(session, nullptr, settings.password->c_str());
    });
    if (!rc) return timed_out();
    if (*rc == SSH_AUTH_SUCCESS) return Ok();
    if (*rc == SSH_AUTH_ERROR) return std::unexpected(Error::New(SessionError(session)));
  }
  return std::unexpected(Error::New(fmt::format(
      "unable to authenticate as {}, attempted methods [{}], no supported methods remain",
      settings.user, fmt::join(tried, " "))));
}

// Connects, checks the host key and logs in, all before `deadline`.
[[nodiscard]] Status Login(ssh_session session, const SshSettings& settings,
                           Clock::time_point deadline) {
  if (auto applied = ApplyOptions(session, settings); !applied) return applied;
  ssh_set_blocking(session, 0);
  const auto connected = RetryUntil(session, deadline, SSH_AGAIN, [&] { return ssh_connect(session); });
  if (!connected) {
    return std::unexpected(Error::New(fmt::format(
        "timed out after {} while connecting and exchanging keys", GoDuration(settings.timeout))));
  }
  if (*connected != SSH_OK) return std::unexpected(Error::New(SessionError(session)));
  // The host key is checked before any credential is sent.
  if (auto verified = VerifyHostKey(session, settings); !verified) return verified;
  if (auto authenticated = Authenticate(session, settings, deadline); !authenticated) {
    return authenticated;
  }
  EnableTcpKeepAlive(ssh_get_fd(session));
  return Ok();
}

// A command handed to the I/O thread.
// The environment every command channel asks for, as OpenSSH's SendEnv would send it: a
// console answers in the language of the session, and our readers look for its English
// texts. Sent as environment requests rather than as assignments in the command line, so
// that the command lines stay exactly what they are.
constexpr std::array<std::pair<const char*, const char*>, 2> kEnglishSession = {{
    {"LANG", "en_US"},
    {"LC_ALL", "en_US"},
}};

struct Request {
  std::string command;
  bool combine_streams = true;
  std::promise<Result<CommandOutput>> promise;
};

// A command the I/O thread is running on a channel.
struct Task {
  // kAskingForEnglish: the channel's environment requests (kEnglishSession) are under way.
  // kClosing: the caller has its result; the channel still counts against the server's
  // limit until the server has closed it too.
  enum class Phase { kOpening, kAskingForEnglish, kExecuting, kRunning, kClosing, kDone };

  std::unique_ptr<Request> request;
  ssh_channel channel = nullptr;
  Phase phase = Phase::kOpening;
  std::size_t next_variable = 0;  // the next of kEnglishSession to send
  Clock::time_point closing_since;
  // When the command is abandoned if it has not ended; set once the console has it.
  std::optional<Clock::time_point> deadline;
  ssh_channel_callbacks_struct callbacks{};
  CommandOutput output;
  std::optional<int> exit_status;
  std::optional<std::string> exit_signal;
  bool remote_eof = false;
  bool remote_closed = false;

  [[nodiscard]] bool Ended() const {
    return phase == Phase::kRunning &&
           (remote_closed || (remote_eof && (exit_status || exit_signal)));
  }

  // Go's wording for the outcomes of a remote command.
  [[nodiscard]] std::optional<std::string> FailureCause() const {
    if (exit_status) {
      if (*exit_status == 0) return std::nullopt;
      return fmt::format("Process exited with status {}", *exit_status);
    }
    if (exit_signal) return fmt::format("Process exited with signal {}", *exit_signal);
    return "remote command exited without exit status or exit signal";
  }
};

Task* TaskOf(void* userdata) { return static_cast<Task*>(userdata); }

int OnChannelData(ssh_session /*session*/, ssh_channel /*channel*/, void* data, uint32_t len,
                  int is_stderr, void* userdata) {
  Task* task = TaskOf(userdata);
  const std::string_view bytes(static_cast<const char*>(data), len);
  if (task->request->combine_streams) {
    task->output.combined.append(bytes);
  } else {
    (is_stderr != 0 ? task->output.stderr_text : task->output.stdout_text).append(bytes);
  }
  return static_cast<int>(len);
}

void OnChannelEof(ssh_session /*session*/, ssh_channel /*channel*/, void* userdata) {
  TaskOf(userdata)->remote_eof = true;
}

void OnChannelClose(ssh_session /*session*/, ssh_channel /*channel*/, void* userdata) {
  TaskOf(userdata)->remote_closed = true;
}

void OnExitStatus(ssh_session /*session*/, ssh_channel /*channel*/, int exit_status,
                  void* userdata) {
  TaskOf(userdata)->exit_status = exit_status;
}

void OnExitSignal(ssh_session /*session*/, ssh_channel /*channel*/, const char* signal,
                  int /*core*/, const char* /*errmsg*/, const char* /*lang*/, void* userdata) {
  TaskOf(userdata)->exit_signal = signal != nullptr ? signal : "?";
}

int DrainWakeFd(socket_t fd, int /*revents*/, void* /*userdata*/) {
  std::uint64_t count = 0;
  while (read(fd, &count, sizeof count) > 0) {
  }
  return 0;
}

}  // namespace

struct SshConnection::State {
  SessionPtr session;
  EventPtr event;
  UniqueFd wake_fd{-1};
  std::chrono::nanoseconds keepalive_interval{0};
  std::chrono::nanoseconds command_timeout{0};  // 0 or less: no limit

  std::mutex mutex;
  std::deque<std::unique_ptr<Request>> queue;  // guarded by mutex
  bool stopping = false;                       // guarded by mutex
  std::optional<std::string> dead_reason;      // guarded by mutex
  std::thread io_thread;

  // Owned by the I/O thread.
  std::list<std::unique_ptr<Task>> tasks;
  Clock::time_point next_keepalive;
  // Set when the server refused a channel while others were open: it may count fewer
  // channels than we do (a lower limit, or closed ones not yet forgotten). No new channel
  // is opened until one of ours is fully closed.
  bool wait_for_free_channel = false;
  std::uint64_t channels_opened = 0;

  void Wake() const {
    const std::uint64_t one = 1;
    (void)write(wake_fd.get(), &one, sizeof one);
  }

  void RunLoop();
  void StartTask(std::unique_ptr<Request> request);
  void AdvanceTask(Task& task);
  void FinishEndedTasks(Clock::time_point now);
  void Deliver(Task& task, Result<CommandOutput> result);
  void BeginClosing(Task& task);
  void FreeChannel(Task& task);
  void Requeue(std::unique_ptr<Request> request);
  [[nodiscard]] std::optional<std::string> CheckKeepAlive(Clock::time_point now);
  [[nodiscard]] int PollTimeoutMs(Clock::time_point now) const;
  void FailEverything(const std::string& reason);
};

void SshConnection::State::RunLoop() {
  next_keepalive = SaturatingAdd<Clock>(Clock::now(), keepalive_interval);
  std::string reason = "connection closed";
  for (;;) {
    std::vector<std::unique_ptr<Request>> starting;
    {
      const std::lock_guard lock(mutex);
      if (stopping) break;
      while (!wait_for_free_channel && !queue.empty() &&
             tasks.size() + starting.size() < kMaxChannels) {
        starting.push_back(std::move(queue.front()));
        queue.pop_front();
      }
    }
    for (auto& request : starting) StartTask(std::move(request));
    for (auto& task : tasks) AdvanceTask(*task);
    FinishEndedTasks(Clock::now());

    if (SessionIsDead(session.get())) {
      reason = "connection to HMC lost: " + SessionError(session.get());
      break;
    }
    const auto now = Clock::now();
    if (auto lost = CheckKeepAlive(now)) {
      reason = *lost;
      break;
    }
    (void)ssh_event_dopoll(event.get(), PollTimeoutMs(now));
  }
  FailEverything(reason);
}

void SshConnection::State::StartTask(std::unique_ptr<Request> request) {
  ssh_channel channel = ssh_channel_new(session.get());
  if (channel == nullptr) {
    request->promise.set_value(std::unexpected(Error::New(SessionError(session.get()))));
    return;
  }
  auto task = std::make_unique<Task>();
  task->request = std::move(request);
  task->channel = channel;
  task->output.channel = ++channels_opened;
  ssh_callbacks_init(&task->callbacks);
  task->callbacks.userdata = task.get();
  task->callbacks.channel_data_function = OnChannelData;
  task->callbacks.channel_eof_function = OnChannelEof;
  task->callbacks.channel_close_function = OnChannelClose;
  task->callbacks.channel_exit_status_function = OnExitStatus;
  task->callbacks.channel_exit_signal_function = OnExitSignal;
  ssh_set_channel_callbacks(channel, &task->callbacks);
  tasks.push_back(std::move(task));
}

void SshConnection::State::AdvanceTask(Task& task) {
  if (task.phase == Task::Phase::kOpening) {
    const int rc = ssh_channel_open_session(task.channel);
    if (rc == SSH_AGAIN) return;
    if (rc != SSH_OK) {
      if (SessionIsDead(session.get())) return;  // the loop fails everything
      const bool others_open = tasks.size() > 1;
      auto request = std::move(task.request);
      FreeChannel(task);
      if (others_open) {
        wait_for_free_channel = true;
        Requeue(std::move(request));
      } else {
        request->promise.set_value(std::unexpected(Error::New(SessionError(session.get()))));
      }
      return;
    }
    task.phase = Task::Phase::kAskingForEnglish;
  }
  if (task.phase == Task::Phase::kAskingForEnglish) {
    while (task.next_variable < kEnglishSession.size()) {
      const auto& [name, value] = kEnglishSession[task.next_variable];
      const int rc = ssh_channel_request_env(task.channel, name, value);
      if (rc == SSH_AGAIN) return;
      // An sshd that does not accept the variable refuses the request; the channel stays
      // usable and the console answers in its own language, which the readers also know.
      if (rc != SSH_OK && SessionIsDead(session.get())) return;
      ++task.next_variable;
    }
    task.phase = Task::Phase::kExecuting;
  }
  if (task.phase == Task::Phase::kExecuting) {
    const int rc = ssh_channel_request_exec(task.channel, task.request->command.c_str());
    if (rc == SSH_AGAIN) return;
    task.phase = Task::Phase::kRunning;
    if (command_timeout > std::chrono::nanoseconds(0)) {
      task.deadline = SaturatingAdd<Clock>(Clock::now(), command_timeout);
    }
    if (rc != SSH_OK) {
      task.output.failure = "the console refused to run the command: " + SessionError(session.get());
      Deliver(task, std::move(task.output));
      BeginClosing(task);
    }
  }
}

void SshConnection::State::FinishEndedTasks(Clock::time_point now) {
  constexpr auto kCloseGrace = std::chrono::seconds(5);
  for (auto it = tasks.begin(); it != tasks.end();) {
    Task& task = **it;
    if (task.phase == Task::Phase::kRunning && task.Ended()) {
      task.output.failure = task.FailureCause();
      task.output.exit_status = task.exit_status;
      Deliver(task, std::move(task.output));
      BeginClosing(task);
    } else if (task.phase == Task::Phase::kRunning && task.deadline && now >= *task.deadline) {
      // Closing the channel tells the console's sshd to end the command, but it may have
      // done its work already, or go on doing it.
      task.output.failure = fmt::format("no answer within the command time limit of {}",
                                        GoDuration(command_timeout));
      task.output.outcome_unknown = true;
      task.output.timed_out = true;
      Deliver(task, std::move(task.output));
      BeginClosing(task);
    }
    // A server that never confirms the close must not hold a channel slot for ever.
    if (task.phase == Task::Phase::kClosing &&
        (task.remote_closed || now - task.closing_since >= kCloseGrace)) {
      FreeChannel(task);
      wait_for_free_channel = false;
    }
    it = task.phase == Task::Phase::kDone ? tasks.erase(it) : std::next(it);
  }
}

void SshConnection::State::Deliver(Task& task, Result<CommandOutput> result) {
  task.request->promise.set_value(std::move(result));
  task.request.reset();
}

void SshConnection::State::BeginClosing(Task& task) {
  task.phase = Task::Phase::kClosing;
  task.closing_since = Clock::now();
  if (ssh_channel_is_open(task.channel) != 0) (void)ssh_channel_close(task.channel);
}

// Detaches our callbacks before freeing: libssh may keep a half-closed channel until the
// server's close arrives, and must not call into a Task that is gone by then. libssh sends
// a close only for a channel that is open, never for one the server did not confirm.
void SshConnection::State::FreeChannel(Task& task) {
  ssh_remove_channel_callbacks(task.channel, &task.callbacks);
  ssh_channel_free(task.channel);
  task.channel = nullptr;
  task.phase = Task::Phase::kDone;
}

void SshConnection::State::Requeue(std::unique_ptr<Request> request) {
  const std::lock_guard lock(mutex);
  queue.push_front(std::move(request));
}

// Sends a keep-alive request (one that wants an answer) at least once per interval. A live
// console answers each, so a socket that has received nothing for several intervals
// belongs to a peer that died silently: waiting commands then fail instead of hanging.
// The kernel's own record of the last arrival is used because libssh does not tell when
// the answer came.
std::optional<std::string> SshConnection::State::CheckKeepAlive(Clock::time_point now) {
  if (now >= next_keepalive) {
    // libssh sends on one call and collects the answer on the next, hence half intervals.
    (void)ssh_send_keepalive(session.get());
    next_keepalive = SaturatingAdd<Clock>(now, keepalive_interval / 2);
  }
  tcp_info info{};
  socklen_t length = sizeof info;
  const int fd = ssh_get_fd(session.get());
  if (fd < 0 || getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return std::nullopt;
  const auto quiet = milliseconds(info.tcpi_last_data_recv);
  const auto limit = keepalive_interval * kKeepAliveCountMax;
  if (quiet >= limit) {
    return fmt::format("connection to HMC lost: nothing received for {}, keep-alive unanswered",
                       GoDuration(std::chrono::duration_cast<std::chrono::nanoseconds>(quiet)));
  }
  return std::nullopt;
}

int SshConnection::State::PollTimeoutMs(Clock::time_point now) const {
  Clock::time_point wake_at = next_keepalive;
  for (const auto& task : tasks) {
    if (task->phase == Task::Phase::kRunning && task->deadline) {
      wake_at = std::min(wake_at, *task->deadline);
    }
  }
  const auto wait = std::clamp(std::chrono::duration_cast<milliseconds>(wake_at - now),
                               milliseconds(0), kMaxPollWait);
  // Channels still being opened need another call once the server answers; the answer
  // wakes the poll, so no busy loop is needed for them.
  return static_cast<int>(wait.count()) + 1;
}

// Commands on open channels fail as broken; commands that never got a channel fail as
// not started. Later Execute calls fail at once.
void SshConnection::State::FailEverything(const std::string& reason) {
  std::deque<std::unique_ptr<Request>> waiting;
  {
    const std::lock_guard lock(mutex);
    dead_reason = reason;
    waiting.swap(queue);
  }
  for (auto& task : tasks) {
    if (task->request) {
      // An exec request that was being sent may have reached the console.
      if (task->phase == Task::Phase::kRunning || task->phase == Task::Phase::kExecuting) {
        task->output.failure = reason;
        task->output.outcome_unknown = true;
        Deliver(*task, std::move(task->output));
      } else {
        Deliver(*task, std::unexpected(Error::New(reason)));
      }
    }
    FreeChannel(*task);
  }
  tasks.clear();
  for (auto& request : waiting) request->promise.set_value(std::unexpected(Error::New(reason)));
}

Result<std::unique_ptr<SshConnection>> SshConnection::Open(const SshSettings& settings) {
  const auto timeout = settings.timeout;
  const auto deadline = SaturatingAdd<Clock>(Clock::now(), timeout);

  auto state = std::make_unique<State>();
  state->session.reset(ssh_new());
  if (!state->session) return std::unexpected(Error::New("cannot create an SSH session"));
  if (auto login = Login(state->session.get(), settings, deadline); !login) {
    return std::unexpected(login.error());
  }

  // Bounded so that probes neither spin nor overflow when multiplied.
  state->keepalive_interval =
      settings.keepalive_interval > std::chrono::nanoseconds(0)
          ? std::clamp<std::chrono::nanoseconds>(settings.keepalive_interval,
                                                 kMinKeepAliveInterval, kMaxKeepAliveInterval)
          : std::chrono::duration_cast<std::chrono::nanoseconds>(kDefaultKeepAliveInterval);
  state->command_timeout = settings.command_timeout;
  state->wake_fd = UniqueFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  state->event.reset(ssh_event_new());
  if (state->wake_fd.get() < 0 || !state->event ||
      ssh_event_add_session(state->event.get(), state->session.get()) != SSH_OK ||
      ssh_event_add_fd(state->event.get(), state->wake_fd.get(), POLLIN, DrainWakeFd, nullptr) !=
          SSH_OK) {
    return std::unexpected(Error::New("cannot set up the SSH event loop"));
  }
  State* raw = state.get();
  state->io_thread = std::thread([raw] { raw->RunLoop(); });
  return std::unique_ptr<SshConnection>(new SshConnection(std::move(state)));
}

SshConnection::SshConnection(std::unique_ptr<State> state) : state_(std::move(state)) {}

SshConnection::~SshConnection() { (void)Close(); }

Result<CommandOutput> SshConnection::Execute(std::string_view command, bool combine_streams) {
  auto request = std::make_unique<Request>();
  request->command = std::string(command);
  request->combine_streams = combine_streams;
  auto result = request->promise.get_future();
  {
    const std::lock_guard lock(state_->mutex);
    if (state_->dead_reason) return std::unexpected(Error::New(*state_->dead_reason));
    if (state_->stopping) return std::unexpected(Error::New("connection closed"));
    state_->queue.push_back(std::move(request));
  }
  state_->Wake();
  return result.get();
}

bool SshConnection::IsLost() const {
  const std::lock_guard lock(state_->mutex);
  return state_->dead_reason.has_value();
}

Status SshConnection::Close() {
  {
    const std::lock_guard lock(state_->mutex);
    if (state_->stopping) return Ok();
    state_->stopping = true;
  }
  state_->Wake();
  if (state_->io_thread.joinable()) state_->io_thread.join();
  if (state_->event) {
    // libssh frees the wrapper of an added descriptor only when it is removed.
    (void)ssh_event_remove_fd(state_->event.get(), state_->wake_fd.get());
    (void)ssh_event_remove_session(state_->event.get(), state_->session.get());
    state_->event.reset();
  }
  state_->session.reset();  // sends the disconnect message and frees the session
  return Ok();
}

}  // namespace vantrel::console

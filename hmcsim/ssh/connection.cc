#include "hmcsim/ssh/connection.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <vector>

#include "hmcsim/ssh/password.h"

namespace vantrel::hmcsim {
namespace {

// How much one channel may write per turn of the loop, so that one large answer does not
// starve the connection's other channels.
constexpr std::size_t kWriteBurst = 256 * 1024;

// Waits until `duration` has passed or the stop token fires; false when it fired.
bool SleepFor(std::chrono::milliseconds duration, const std::stop_token& stop) {
  std::mutex mutex;
  std::condition_variable_any wakeup;
  std::unique_lock lock(mutex);
  (void)wakeup.wait_for(lock, stop, duration, [] { return false; });
  return !stop.stop_requested();
}

void WaitForStop(const std::stop_token& stop) {
  std::mutex mutex;
  std::condition_variable_any wakeup;
  std::unique_lock lock(mutex);
  (void)wakeup.wait(lock, stop, [] { return false; });
}

}  // namespace

void ChannelCounter::Opened(int open_on_connection) {
  open_.fetch_add(1);
  int peak = peak_.load();
  while (open_on_connection > peak && !peak_.compare_exchange_weak(peak, open_on_connection)) {
  }
}

void ChannelCounter::Closed(int count) { open_.fetch_sub(count); }

std::expected<std::unique_ptr<Connection>, std::string> Connection::Start(
    SessionHandle session, FileDescriptor socket, const ConnectionShared& shared) {
  auto wake = WakeFd::Create();
  if (!wake) return std::unexpected(wake.error());
  std::unique_ptr<Connection> connection(
      new Connection(std::move(session), std::move(socket), std::move(*wake), shared));
  connection->thread_ = std::jthread([raw = connection.get()] { raw->Run(); });
  return connection;
}

Connection::Connection(SessionHandle session, FileDescriptor socket, WakeFd wake,
                       const ConnectionShared& shared)
    : shared_(shared),
      authorized_keys_(AuthorizedKeys::Parse(shared.options.authorized_keys)),
      wake_(std::move(wake)),
      socket_(std::move(socket)),
      session_(std::move(session)) {
  server_callbacks_.userdata = this;
  server_callbacks_.auth_password_function = &Connection::OnPassword;
  server_callbacks_.auth_pubkey_function = &Connection::OnPublicKey;
  server_callbacks_.channel_open_request_session_function = &Connection::OnChannelOpen;
  ssh_callbacks_init(&server_callbacks_);
  session_callbacks_.userdata = this;
  session_callbacks_.global_request_function = &Connection::OnGlobalRequest;
  ssh_callbacks_init(&session_callbacks_);
}

Connection::~Connection() {
  RequestStop();
  if (thread_.joinable()) thread_.join();
}

void Connection::RequestStop() {
  stop_requested_.store(true);
  wake_.Notify();
  // Also breaks a key exchange that is blocked waiting for a silent client.
  ::shutdown(socket_.get(), SHUT_RDWR);
}

void Connection::Run() {
  Serve();
  for (auto& [id, worker] : workers_) worker.request_stop();
  workers_.clear();
  shared_.channels.Closed(static_cast<int>(channels_.size()));
  finished_.store(true);
}

void Connection::Serve() {
  ssh_session session = session_.get();
  if (!WaitWhileStalled()) return;
  ssh_set_server_callbacks(session, &server_callbacks_);
  ssh_set_callbacks(session, &session_callbacks_);
  if (ssh_handle_key_exchange(session) != SSH_OK) return;
  int methods = SSH_AUTH_METHOD_PUBLICKEY;
  if (shared_.options.password) methods |= SSH_AUTH_METHOD_PASSWORD;
  ssh_set_auth_methods(session, methods);
  ssh_set_blocking(session, 0);

  const EventHandle event(ssh_event_new());
  if (!event || ssh_event_add_session(event.get(), session) != SSH_OK) return;
  if (ssh_event_add_fd(event.get(), wake_.fd(), POLLIN, &Connection::OnWakeFd, this) != SSH_OK) {
    ssh_event_remove_session(event.get(), session);
    return;
  }
  while (!stop_requested_.load()) {
    if (drop_requested_) {
      // A cut line, not a goodbye: no disconnect message, no exit status.
      ::shutdown(socket_.get(), SHUT_RDWR);
      break;
    }
    if (shared_.knobs.Stalled()) {
      if (!WaitWhileStalled()) break;
      continue;
    }
    DeliverResults();
    const bool more_to_write = WriteOutputs();
    SweepChannels();
    if (!SessionAlive()) break;
    if (ssh_event_dopoll(event.get(), more_to_write ? 0 : 1000) == SSH_ERROR) break;
  }
  ssh_event_remove_fd(event.get(), wake_.fd());
  ssh_event_remove_session(event.get(), session);
}

bool Connection::WaitWhileStalled() {
  while (shared_.knobs.Stalled() && !stop_requested_.load()) {
    pollfd wake{.fd = wake_.fd(), .events = POLLIN, .revents = 0};
    ::poll(&wake, 1, 1000);
    wake_.Drain();
  }
  return !stop_requested_.load();
}

bool Connection::SessionAlive() const {
  const int status = ssh_get_status(session_.get());
  return (status & (SSH_CLOSED | SSH_CLOSED_ERROR)) == 0 && ssh_is_connected(session_.get()) != 0;
}

void Connection::PostResult(int channel_id, shell::Outcome outcome) {
  {
    const std::scoped_lock lock(results_mutex_);
    results_.emplace_back(channel_id, std::move(outcome));
  }
  wake_.Notify();
}

void Connection::DeliverResults() {
  std::deque<std::pair<int, shell::Outcome>> ready;
  {
    const std::scoped_lock lock(results_mutex_);
    ready.swap(results_);
  }
  for (auto& [id, outcome] : ready) {
    workers_.erase(id);  // it has posted, so it is ending: the join is immediate
    const auto found = channels_.find(id);
    if (found == channels_.end() || found->second->remote_closed) continue;
    found->second->result = std::move(outcome);
  }
}

bool Connection::WriteOutputs() {
  bool more = false;
  for (auto& [id, channel] : channels_) {
    if (channel->result && !channel->closed_locally && !channel->remote_closed) {
      WriteChannel(*channel, more);
    }
  }
  return more;
}

void Connection::WriteChannel(Channel& channel, bool& more) {
  const shell::Outcome& result = *channel.result;
  std::size_t budget = kWriteBurst;
  while (true) {
    const bool on_stdout = channel.out_sent < result.out.size();
    const std::string& text = on_stdout ? result.out : result.err;
    std::size_t& sent = on_stdout ? channel.out_sent : channel.err_sent;
    if (sent >= text.size()) break;  // both streams delivered
    if (budget == 0) {
      more = true;
      return;
    }
    // Never more than the window: a nonblocking write past it would have to wait inside
    // libssh. The rest goes once the client's window adjust arrives.
    const std::size_t window = ssh_channel_window_size(channel.handle);
    if (window == 0) return;
    const auto chunk =
        static_cast<std::uint32_t>(std::min({text.size() - sent, window, budget}));
    const int written = on_stdout
                            ? ssh_channel_write(channel.handle, text.data() + sent, chunk)
                            : ssh_channel_write_stderr(channel.handle, text.data() + sent, chunk);
    if (written == SSH_ERROR) {
      channel.closed_locally = true;  // the channel is broken; nothing more can go out
      return;
    }
    if (written == 0) return;
    sent += static_cast<std::size_t>(written);
    budget -= std::min(budget, static_cast<std::size_t>(written));
  }
  ssh_channel_request_send_exit_status(channel.handle, result.status);
  ssh_channel_send_eof(channel.handle);
  ssh_channel_close(channel.handle);
  channel.closed_locally = true;
}

void Connection::SweepChannels() {
  for (auto it = channels_.begin(); it != channels_.end();) {
    Channel& channel = *it->second;
    if (!channel.remote_closed) {
      ++it;
      continue;
    }
    // The client gave up on this channel: whatever still runs for it is no longer wanted.
    if (const auto worker = workers_.find(channel.id); worker != workers_.end()) {
      worker->second.request_stop();
      workers_.erase(worker);
    }
    if (!channel.closed_locally) ssh_channel_close(channel.handle);
    ssh_channel_free(channel.handle);
    it = channels_.erase(it);
    shared_.channels.Closed(1);
  }
}

int Connection::OpenChannelCount() const {
  return static_cast<int>(std::ranges::count_if(
      channels_, [](const auto& entry) { return !entry.second->remote_closed; }));
}

void Connection::StartCommand(Channel& channel, std::string line) {
  // The partitions the line reconfigures are busy from its arrival, through its latency, until
  // its answer is ready, as on a console where the operation takes that long. Marked before
  // the line is logged, so that a test which sees it logged knows the mark is taken.
  auto marked = shared_.console.MarkBusy(line, channel.environment);
  for (std::vector<std::string>& words : shared_.console.Preview(line, channel.environment)) {
    shared_.log.Add({.line = line, .words = std::move(words)});
  }
  LinePlan plan = shared_.knobs.PlanFor(line);
  if (plan.drop_connection) {
    drop_requested_ = true;
    return;
  }
  const int id = channel.id;
  if (!marked) {
    PostResult(id, std::move(marked.error()));  // refused at once, without the latency
    return;
  }
  workers_.emplace(id, std::jthread([this, id, line = std::move(line), plan = std::move(plan),
                                     environment = channel.environment,
                                     mark = std::move(*marked)](
                                        const std::stop_token& stop) mutable {
    std::optional<shell::Outcome> answer;
    {
      // Released before the answer goes out: a client that has it may change the partition
      // again at once.
      const BusyMark held = std::move(mark);
      answer = Answer(line, environment, plan, held, stop);
    }
    if (answer && plan.drop_after_running) {
      drop_requested_.store(true);
      wake_.Notify();
      return;
    }
    if (answer) PostResult(id, std::move(*answer));
  }));
}

std::optional<shell::Outcome> Connection::Answer(const std::string& line,
                                                 const shell::Environment& environment,
                                                 const LinePlan& plan, const BusyMark& held,
                                                 const std::stop_token& stop) const {
  if (plan.latency.count() > 0 && !SleepFor(plan.latency, stop)) return std::nullopt;
  if (plan.hang) {
    WaitForStop(stop);
    return std::nullopt;
  }
  if (plan.failure) {
    return shell::Outcome{.out = plan.failure->stdout_text,
                          .err = plan.failure->stderr_text,
                          .status = plan.failure->exit_status};
  }
  return shared_.console.Execute(line, held, environment);
}

int Connection::OnPassword(ssh_session, const char* user, const char* password,
                           void* userdata) {
  auto* self = static_cast<Connection*>(userdata);
  const ServerOptions& options = self->shared_.options;
  if (!options.password || user == nullptr || password == nullptr) return SSH_AUTH_DENIED;
  // Compare the password even for a wrong user, so that timing tells nothing about users.
  const bool password_ok = PasswordMatches(*options.password, password);
  if (!password_ok || options.user != user) return SSH_AUTH_DENIED;
  self->authenticated_ = true;
  return SSH_AUTH_SUCCESS;
}

int Connection::OnPublicKey(ssh_session, const char* user, ssh_key key, char state,
                            void* userdata) {
  auto* self = static_cast<Connection*>(userdata);
  if (user == nullptr || self->shared_.options.user != user ||
      !self->authorized_keys_.Allows(key)) {
    return SSH_AUTH_DENIED;
  }
  // A probe (no signature yet) only asks whether the key would do.
  if (state == SSH_PUBLICKEY_STATE_NONE) return SSH_AUTH_SUCCESS;
  if (state != SSH_PUBLICKEY_STATE_VALID) return SSH_AUTH_DENIED;
  self->authenticated_ = true;
  return SSH_AUTH_SUCCESS;
}

ssh_channel Connection::OnChannelOpen(ssh_session session, void* userdata) {
  auto* self = static_cast<Connection*>(userdata);
  // Refusing makes libssh answer "administratively prohibited", as sshd does.
  if (!self->authenticated_ || self->shared_.knobs.RefuseChannels() ||
      self->OpenChannelCount() >= self->shared_.options.max_channels_per_connection) {
    return nullptr;
  }
  ssh_channel handle = ssh_channel_new(session);
  if (handle == nullptr) return nullptr;
  auto channel = std::make_unique<Channel>();
  channel->owner = self;
  channel->id = self->next_channel_id_++;
  channel->handle = handle;
  ssh_channel_callbacks_struct& callbacks = channel->callbacks;
  callbacks.userdata = channel.get();
  callbacks.channel_data_function = &Connection::OnData;
  callbacks.channel_close_function = &Connection::OnClose;
  callbacks.channel_pty_request_function = &Connection::OnPty;
  callbacks.channel_shell_request_function = &Connection::OnShell;
  callbacks.channel_exec_request_function = &Connection::OnExec;
  callbacks.channel_env_request_function = &Connection::OnEnv;
  callbacks.channel_subsystem_request_function = &Connection::OnSubsystem;
  ssh_callbacks_init(&callbacks);
  ssh_set_channel_callbacks(handle, &callbacks);
  self->channels_.emplace(channel->id, std::move(channel));
  self->shared_.channels.Opened(self->OpenChannelCount());
  return handle;
}

void Connection::OnGlobalRequest(ssh_session, ssh_message message, void*) {
  // OpenSSH answers keepalive@openssh.com (and every request it does not serve) with
  // REQUEST_FAILURE; libssh on its own would answer SUCCESS.
  ssh_message_reply_default(message);
}

int Connection::OnWakeFd(socket_t, int, void* userdata) {
  static_cast<Connection*>(userdata)->wake_.Drain();
  return 0;
}

int Connection::OnData(ssh_session, ssh_channel, void*, uint32_t length, int, void*) {
  return static_cast<int>(length);  // console commands read no input: discard it
}

void Connection::OnClose(ssh_session, ssh_channel, void* userdata) {
  static_cast<Channel*>(userdata)->remote_closed = true;
}

int Connection::OnPty(ssh_session, ssh_channel, const char*, int, int, int, int, void*) {
  return SSH_ERROR;  // exec requests only: no terminal
}

int Connection::OnShell(ssh_session, ssh_channel, void*) { return SSH_ERROR; }

int Connection::OnExec(ssh_session, ssh_channel, const char* command, void* userdata) {
  auto* channel = static_cast<Channel*>(userdata);
  if (channel->exec_started || command == nullptr) return SSH_ERROR;
  channel->exec_started = true;
  channel->owner->StartCommand(*channel, command);
  return SSH_OK;
}

int Connection::OnEnv(ssh_session, ssh_channel, const char* name, const char* value,
                      void* userdata) {
  auto* channel = static_cast<Channel*>(userdata);
  // An sshd whose AcceptEnv does not list the name refuses it; the channel goes on as before
  // and its command runs in the console's own locale.
  if (!channel->owner->shared_.options.accept_env_requests || name == nullptr ||
      value == nullptr || channel->exec_started) {
    return 1;  // libssh's "denied" for this request
  }
  shell::Environment& environment = channel->environment;
  const auto same = std::ranges::find(environment, std::string_view(name),
                                      &shell::Environment::value_type::first);
  if (same != environment.end()) {
    same->second = value;
  } else {
    environment.emplace_back(name, value);
  }
  return SSH_OK;
}

int Connection::OnSubsystem(ssh_session, ssh_channel, const char*, void*) { return SSH_ERROR; }

}  // namespace vantrel::hmcsim

// Server::Start and the server behind it: accepts connections on its own thread and hands
// each to a Connection.

#include "hmcsim/ssh/server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <atomic>
#include <list>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "hmcsim/ssh/command_log.h"
#include "hmcsim/ssh/connection.h"
#include "hmcsim/console/console.h"
#include "hmcsim/ssh/host_key.h"
#include "hmcsim/ssh/knobs.h"
#include "hmcsim/console/language.h"
#include "hmcsim/ssh/listen_socket.h"
#include "hmcsim/ssh/ssh_handles.h"
#include "hmcsim/ssh/wake_fd.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim {
namespace {

// The only Server here. It owns the world, console, knobs, command log and channel counter that
// every Connection reaches through shared_. It also owns the list of live connections, which the
// accept thread fills and which ReapFinished and Stop empty.
class ConsoleServer final : public Server {
 public:
  // Members are initialised in declaration order. So world_ and console_ read options_, the
  // moved-in copy rather than the moved-from parameter. shared_ is built last, from fields that
  // are already constructed, and reordering the fields would hand out uninitialised members.
  ConsoleServer(ServerOptions options, Language language, WorldData world, HostKey host_key,
                ListenSocket listener, BindHandle bind, WakeFd stop_wake)
      : options_(std::move(options)),
        world_(std::move(world), StateDurations{.activation = options_.activation_duration,
                                                .shutdown = options_.shutdown_duration,
                                                .migration = options_.migration_duration}),
        console_(world_, options_.user, language),
        public_key_(std::move(host_key.public_line)),
        listener_(std::move(listener)),
        bind_(std::move(bind)),
        stop_wake_(std::move(stop_wake)),
        shared_{.options = options_,
                .console = console_,
                .knobs = knobs_,
                .log = log_,
                .channels = channels_} {}

  ConsoleServer(const ConsoleServer&) = delete;
  ConsoleServer& operator=(const ConsoleServer&) = delete;
  // Stopping in the destructor joins the accept thread and every connection before the members
  // they use are destroyed.
  ~ConsoleServer() override { Stop(); }

  // This is called only after construction has finished, so the new thread never sees a half-built
  // object.
  void StartAccepting() {
    accept_thread_ = std::jthread([this] { AcceptLoop(); });
  }

  [[nodiscard]] std::string host() const override { return options_.listen_host; }
  [[nodiscard]] std::uint16_t port() const override { return listener_.port; }
  [[nodiscard]] std::string HostPublicKey() const override { return public_key_; }
  [[nodiscard]] std::string KnownHostsLine() const override {
    return fmt::format("[{}]:{} {}", options_.listen_host, listener_.port, public_key_);
  }

  void SetLatency(std::chrono::milliseconds latency) override { knobs_.SetLatency(latency); }
  void AddForcedFailure(ForcedFailure failure) override {
    knobs_.AddForcedFailure(std::move(failure));
  }
  void AddHangingCommand(std::string line_prefix) override {
    knobs_.AddHangingCommand(std::move(line_prefix));
  }
  void AddConnectionDropper(std::string line_prefix) override {
    knobs_.AddConnectionDropper(std::move(line_prefix));
  }
  void DropConnectionOnce(std::string line_prefix, DropMoment moment) override {
    knobs_.DropConnectionOnce(std::move(line_prefix), moment);
  }
  void SetRefuseChannels(bool refuse) override { knobs_.SetRefuseChannels(refuse); }
  // Connections are woken after the change, because a stalled connection reads nothing and so has
  // no traffic of its own that would let it notice a resume.
  void SetStalled(bool stalled) override {
    knobs_.SetStalled(stalled);
    WakeConnections();
  }
  void ClearKnobs() override {
    knobs_.Clear();
    WakeConnections();
  }

  [[nodiscard]] std::vector<CommandRecord> ExecutedCommands() const override {
    return log_.All();
  }
  void ClearRecord() override { log_.Clear(); }
  [[nodiscard]] int OpenChannels() const override { return channels_.Open(); }
  [[nodiscard]] int PeakChannelsPerConnection() const override {
    return channels_.PeakPerConnection();
  }

  // The order matters. The wake fd breaks the accept thread out of poll, and joining that thread
  // guarantees no connection is added afterwards. The list is swapped out under the lock, so the
  // joins in closing.clear() run without holding connections_mutex_. A second Stop finds an
  // unjoinable thread and an empty list.
  void Stop() override {
    // A second caller waits here until the first has finished, then finds nothing to do.
    const std::scoped_lock stop_lock(stop_mutex_);
    stopping_.store(true);
    stop_wake_.Notify();
    if (accept_thread_.joinable()) accept_thread_.join();
    std::list<std::unique_ptr<Connection>> closing;
    {
      const std::scoped_lock lock(connections_mutex_);
      for (const auto& connection : connections_) connection->RequestStop();
      closing.swap(connections_);
    }
    closing.clear();  // joins every connection and its workers
  }

 private:
  void WakeConnections() {
    const std::scoped_lock lock(connections_mutex_);
    for (const auto& connection : connections_) connection->Wake();
  }

  // poll waits at most 1000 ms, so finished connections are reaped about once a second even when
  // nothing arrives. stopping_ is checked again after reaping, so a Stop during poll ends the loop
  // without another accept.
  void AcceptLoop() {
    while (!stopping_.load()) {
      std::array<pollfd, 2> fds = {pollfd{.fd = listener_.fd.get(), .events = POLLIN, .revents = 0},
                                   pollfd{.fd = stop_wake_.fd(), .events = POLLIN, .revents = 0}};
      ::poll(fds.data(), fds.size(), 1000);
      ReapFinished();
      if (stopping_.load()) break;
      if ((fds[0].revents & POLLIN) != 0) AcceptOne();
    }
  }

  void AcceptOne() {
    // The listener is non-blocking, so an accept that finds nothing fails and is simply skipped.
    const int fd = ::accept4(listener_.fd.get(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    // Answers are small and must not wait for the client's delayed acknowledgement, as an
    // OpenSSH server's do not (it sets TCP_NODELAY on interactive and exec sessions).
    const int on = 1;
    (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // control is a second descriptor for the same socket, and it is handed to the Connection
    // alongside the session.
    FileDescriptor control(::dup(fd));
    SessionHandle session(ssh_new());
    // Nothing else owns fd until ssh_bind_accept_fd succeeds, so a failure here must close it by
    // hand.
    if (!session || !control.valid()) {
      ::close(fd);
      return;
    }
    // From here on the session owns fd and closes it.
    if (ssh_bind_accept_fd(bind_.get(), session.get(), fd) != SSH_OK) return;
    // A connection that fails to start is dropped and never enters the list.
    auto connection = Connection::Start(std::move(session), std::move(control), shared_);
    if (!connection) return;
    const std::scoped_lock lock(connections_mutex_);
    connections_.push_back(std::move(*connection));
  }

  // Frees connections whose client has gone, so a long run does not pile them up.
  void ReapFinished() {
    // Finished nodes are spliced out under the lock and destroyed when this list goes out of
    // scope, after the lock is released. That way, joining them does not block WakeConnections or
    // Stop.
    std::list<std::unique_ptr<Connection>> finished;
    {
      const std::scoped_lock lock(connections_mutex_);
      for (auto it = connections_.begin(); it != connections_.end();) {
        // next is taken before the splice, because splicing moves it into the other list and
        // incrementing it afterwards would walk that list instead.
        auto next = std::next(it);
        if ((*it)->Finished()) finished.splice(finished.end(), connections_, it);
        it = next;
      }
    }
  }

  // Declaration order is the construction order the constructor depends on, so shared_ must stay
  // after everything it is built from.
  const ServerOptions options_;
  World world_;
  const Console console_;
  const std::string public_key_;
  const ListenSocket listener_;
  const BindHandle bind_;
  const WakeFd stop_wake_;
  Knobs knobs_;
  CommandLog log_;
  ChannelCounter channels_;
  const ConnectionShared shared_;

  std::mutex connections_mutex_;
  std::list<std::unique_ptr<Connection>> connections_;
  // Stop sets this once, and the accept thread reads it without taking the lock.
  std::atomic<bool> stopping_{false};
  std::mutex stop_mutex_;
  std::jthread accept_thread_;
};

}  // namespace

// The cheap option checks come first, then each resource is made in turn. The first failure
// returns its message, and everything made so far is released by its owner.
std::expected<std::unique_ptr<Server>, std::string> Server::Start(ServerOptions options) {
  if (options.user.empty()) return std::unexpected("a user name is required");
  if (options.max_channels_per_connection < 1) {
    return std::unexpected("max_channels_per_connection must be at least 1");
  }
  if (options.activation_duration.count() < 0 || options.shutdown_duration.count() < 0 ||
      options.migration_duration.count() < 0) {
    return std::unexpected("partition state durations must not be negative");
  }
  const auto language = ConsoleLanguage(options.locale);
  if (!language) return std::unexpected(language.error());
  auto world = ParseWorld(options.world_json);
  if (!world) return std::unexpected(world.error());
  auto host_key = LoadOrCreateHostKey(options.host_key_file);
  if (!host_key) return std::unexpected(host_key.error());
  auto listener = ListenOn(options.listen_host, options.port);
  if (!listener) return std::unexpected(listener.error());
  auto stop_wake = WakeFd::Create();
  if (!stop_wake) return std::unexpected(stop_wake.error());

  BindHandle bind(ssh_bind_new());
  if (!bind) return std::unexpected("cannot create the SSH server");
  // The simulator's behaviour must not depend on the machine's libssh server configuration.
  const bool process_config = false;
  ssh_bind_options_set(bind.get(), SSH_BIND_OPTIONS_PROCESS_CONFIG, &process_config);
  // Once the import succeeds, the bind holds the key, and the KeyHandle then gives it up so it is
  // not freed twice.
  if (ssh_bind_options_set(bind.get(), SSH_BIND_OPTIONS_IMPORT_KEY, host_key->key.get()) !=
      SSH_OK) {
    return std::unexpected(fmt::format("host key: {}", ssh_get_error(bind.get())));
  }
  (void)host_key->key.release();  // the bind owns the key now

  auto server = std::make_unique<ConsoleServer>(std::move(options), *language, std::move(*world),
                                                std::move(*host_key), std::move(*listener),
                                                std::move(bind), std::move(*stop_wake));
  server->StartAccepting();
  return server;
}

}  // namespace vantrel::hmcsim

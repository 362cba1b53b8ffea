#ifndef VANTREL_HMCSIM_SSH_CONNECTION_H_
#define VANTREL_HMCSIM_SSH_CONNECTION_H_

// One client connection: its own thread runs the SSH session (authentication, channels,
// exec requests) in an ssh_event loop. Commands run on worker threads so that slow or
// hanging ones do not hold up the connection's other channels; only the connection's thread
// ever touches the libssh session, as libssh requires.

#include <atomic>
#include <deque>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>

#include <libssh/callbacks.h>

#include "hmcsim/ssh/authorized_keys.h"
#include "hmcsim/ssh/command_log.h"
#include "hmcsim/console/console.h"
#include "hmcsim/ssh/file_descriptor.h"
#include "hmcsim/ssh/knobs.h"
#include "hmcsim/ssh/server.h"
#include "hmcsim/ssh/ssh_handles.h"
#include "hmcsim/ssh/wake_fd.h"

namespace vantrel::hmcsim {

// Channel counts over all connections of one server.
class ChannelCounter {
 public:
  // A channel opened; `open_on_connection` counts it among its connection's open channels.
  void Opened(int open_on_connection);
  // `count` channels went away.
  void Closed(int count);
  // Channels open now, over all connections.
  [[nodiscard]] int Open() const { return open_.load(); }
  // The most channels one connection has had open at once.
  [[nodiscard]] int PeakPerConnection() const { return peak_.load(); }

 private:
  std::atomic<int> open_{0};
  std::atomic<int> peak_{0};
};

// What all connections of one server share. Everything here outlives the connections.
struct ConnectionShared {
  const ServerOptions& options;
  const Console& console;
  Knobs& knobs;
  CommandLog& log;
  ChannelCounter& channels;
};

class Connection {
 public:
  // Takes over an accepted session and starts serving it. `socket` is a duplicate of the
  // session's descriptor, kept to cut the connection from outside.
  [[nodiscard]] static std::expected<std::unique_ptr<Connection>, std::string> Start(
      SessionHandle session, FileDescriptor socket, const ConnectionShared& shared);

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  // Stops the connection and waits for its threads.
  ~Connection();

  // Asks the connection to close at once. Safe from any thread.
  void RequestStop();
  // Makes the connection look at the knobs again (after a stall ends). Safe from any thread.
  void Wake() const { wake_.Notify(); }
  // True once the client has gone and the connection's thread has ended.
  [[nodiscard]] bool Finished() const { return finished_.load(); }

 private:
  // One session channel and the command running on it.
  struct Channel {
    Connection* owner = nullptr;
    int id = 0;
    ssh_channel handle = nullptr;  // owned by the session
    ssh_channel_callbacks_struct callbacks{};
    // The environment requests accepted before the exec, each name once.
    shell::Environment environment;
    bool exec_started = false;
    bool remote_closed = false;
    bool closed_locally = false;
    std::optional<shell::Outcome> result;
    std::size_t out_sent = 0;
    std::size_t err_sent = 0;
  };

  Connection(SessionHandle session, FileDescriptor socket, WakeFd wake,
             const ConnectionShared& shared);

  void Run();
  void Serve();
  [[nodiscard]] bool WaitWhileStalled();
  [[nodiscard]] bool SessionAlive() const;
  void DeliverResults();
  [[nodiscard]] bool WriteOutputs();
  void WriteChannel(Channel& channel, bool& more);
  void SweepChannels();
  [[nodiscard]] int OpenChannelCount() const;
  void StartCommand(Channel& channel, std::string line);
  // What a started line answers after the knobs' delays, with its partitions held busy;
  // nothing when it never answers (a hanging line, or the channel went away).
  [[nodiscard]] std::optional<shell::Outcome> Answer(const std::string& line,
                                                     const shell::Environment& environment,
                                                     const LinePlan& plan, const BusyMark& held,
                                                     const std::stop_token& stop) const;
  void PostResult(int channel_id, shell::Outcome outcome);

  // libssh callbacks; userdata is the Connection or the Channel.
  static int OnPassword(ssh_session, const char* user, const char* password, void* userdata);
  static int OnPublicKey(ssh_session, const char* user, ssh_key key, char state, void* userdata);
  static ssh_channel OnChannelOpen(ssh_session session, void* userdata);
  static void OnGlobalRequest(ssh_session, ssh_message message, void* userdata);
  static int OnWakeFd(socket_t fd, int revents, void* userdata);
  static int OnData(ssh_session, ssh_channel, void*, uint32_t length, int, void*);
  static void OnClose(ssh_session, ssh_channel, void* userdata);
  static int OnPty(ssh_session, ssh_channel, const char*, int, int, int, int, void*);
  static int OnShell(ssh_session, ssh_channel, void*);
  static int OnExec(ssh_session, ssh_channel, const char* command, void* userdata);
  static int OnEnv(ssh_session, ssh_channel, const char* name, const char* value,
                   void* userdata);
  static int OnSubsystem(ssh_session, ssh_channel, const char*, void*);

  const ConnectionShared& shared_;
  const AuthorizedKeys authorized_keys_;
  const WakeFd wake_;
  const FileDescriptor socket_;
  ssh_server_callbacks_struct server_callbacks_{};
  ssh_callbacks_struct session_callbacks_{};

  std::atomic<bool> stop_requested_{false};
  std::atomic<bool> finished_{false};
  bool authenticated_ = false;
  // Set by the connection's thread, or by a worker whose line cuts the connection once run.
  std::atomic<bool> drop_requested_{false};
  int next_channel_id_ = 1;

  std::mutex results_mutex_;
  std::deque<std::pair<int, shell::Outcome>> results_;

  // Declared after the channels so that the session (which frees the libssh channels) goes
  // first, and the workers (which post to this object) before everything else.
  std::map<int, std::unique_ptr<Channel>> channels_;
  SessionHandle session_;
  std::map<int, std::jthread> workers_;
  std::jthread thread_;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_SSH_CONNECTION_H_

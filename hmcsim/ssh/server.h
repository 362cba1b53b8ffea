#ifndef VANTREL_HMCSIM_SSH_SERVER_H_
#define VANTREL_HMCSIM_SSH_SERVER_H_

// The simulated HMC's SSH front end, as tests and the vantrel-hmcsim program use it.
// This header is the contract between the simulator and its users; keep it stable.

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::hmcsim {

// Settings of one simulated console.
struct ServerOptions {
  std::string listen_host = "127.0.0.1";
  std::uint16_t port = 0;  // 0 picks a free port
  std::string user;        // the only login name accepted
  // Password login is accepted when set.
  std::optional<std::string> password;
  // OpenSSH authorized_keys content; public-key login is accepted for these keys.
  std::string authorized_keys;
  // Host key file (OpenSSH private key). Created, with FILE.pub beside it, when missing.
  // Empty: a fresh key is generated in memory for this server only.
  std::string host_key_file;
  // The world as JSON text (the format of hmcsim/worlds/*.json).
  std::string world_json;
  // Channels one connection may have open at once; further opens are refused as sshd's
  // MaxSessions refuses them.
  int max_channels_per_connection = 10;
  // How long a partition takes to start (Starting until Running or Open Firmware) and to
  // shut down (Shutting Down until Not Activated); a restart takes both. A very long one
  // keeps the partition in its passing state, as a console whose partition never finishes.
  std::chrono::milliseconds activation_duration{3000};
  std::chrono::milliseconds shutdown_duration{3000};
  // How long a move of a partition to another system (migrlpar -o m) takes from start to
  // end; a very long one keeps it migrating, 0 ends it before the next command.
  std::chrono::milliseconds migration_duration{5000};
  // The console's language: empty (or "en") for English, "pl" for Polish. A command whose
  // environment names an English locale (LC_ALL, else LANG: C, POSIX, en_US ...), from the
  // channel's environment requests or from NAME=value before it on the line, answers in
  // English all the same.
  std::string locale;
  // Whether a channel's environment requests (OpenSSH's SendEnv) are accepted, as by an sshd
  // whose AcceptEnv lists their names. A refused request leaves the channel usable.
  bool accept_env_requests = true;
};

// One simple command as it reached the console: the whole exec line and the words the
// console's shell split it into.
struct CommandRecord {
  std::string line;
  std::vector<std::string> words;
};

// A forced outcome for commands whose line starts with `line_prefix`.
struct ForcedFailure {
  std::string line_prefix;
  int exit_status = 1;
  std::string stdout_text;
  std::string stderr_text;
};

class Server {
 public:
  // Loads the world, binds, and starts serving on background threads.
  [[nodiscard]] static std::expected<std::unique_ptr<Server>, std::string> Start(
      ServerOptions options);

  virtual ~Server() = default;

  [[nodiscard]] virtual std::string host() const = 0;
  [[nodiscard]] virtual std::uint16_t port() const = 0;
  // The host public key as an OpenSSH line: "ssh-ed25519 AAAA...".
  [[nodiscard]] virtual std::string HostPublicKey() const = 0;
  // A known_hosts line for this server: "[127.0.0.1]:PORT ssh-ed25519 AAAA...".
  [[nodiscard]] virtual std::string KnownHostsLine() const = 0;

  // Test knobs; each takes effect for commands and channels that start afterwards.
  virtual void SetLatency(std::chrono::milliseconds latency) = 0;
  virtual void AddForcedFailure(ForcedFailure failure) = 0;
  // Commands starting with this prefix never end (until the connection or server closes).
  virtual void AddHangingCommand(std::string line_prefix) = 0;
  // A command starting with this prefix makes the server close the TCP connection at once.
  virtual void AddConnectionDropper(std::string line_prefix) = 0;
  // The next command starting with this prefix cuts the TCP connection, once: before it runs
  // (the world is unchanged) or after it ran, before its answer is sent (the client cannot
  // know that it ran).
  enum class DropMoment { kBeforeRunning, kAfterRunning };
  virtual void DropConnectionOnce(std::string line_prefix, DropMoment moment) = 0;
  // Every new channel open is refused while set.
  virtual void SetRefuseChannels(bool refuse) = 0;
  // While set, the server reads nothing and answers nothing on existing connections (a
  // console or network that has died silently, with TCP still up).
  virtual void SetStalled(bool stalled) = 0;
  virtual void ClearKnobs() = 0;

  // Every simple command executed so far, in arrival order.
  [[nodiscard]] virtual std::vector<CommandRecord> ExecutedCommands() const = 0;
  virtual void ClearRecord() = 0;
  // Number of channels open right now, over all connections.
  [[nodiscard]] virtual int OpenChannels() const = 0;
  // The highest number of channels one connection had open at once so far.
  [[nodiscard]] virtual int PeakChannelsPerConnection() const = 0;

  // Stops accepting, closes every connection and joins all threads. Idempotent.
  virtual void Stop() = 0;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_SSH_SERVER_H_

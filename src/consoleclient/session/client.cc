/*
 * Runs commands on the management console over SSH and reports each outcome as output or as an
 * error. NewClient checks and defaults the configuration, and Connect opens one shared connection.
 * Run and RunWithStderr pass each command through ExecuteLogged, which times, masks and logs it,
 * to Execute, which sends it and decides whether a cut connection allows one more try on a
 * connection reopened by Reconnect. A mutex guards the current connection; commands hold a shared
 * pointer to it, so a replacement does not free it under them.
 */
#include "consoleclient/session/client.h"

#include <fmt/format.h>

#include "consoleclient/session/errors.h"
#include "consoleclient/session/query_commands.h"
#include "consoleclient/session/secret_mask.h"
#include "consoleclient/session/ssh_connection.h"
#include "consoleclient/session/ssh_settings.h"

namespace vantrel::console {
namespace {

// NewClient uses these two defaults for a port or timeout left at zero.
constexpr std::int64_t kDefaultPort = 22;
constexpr auto kDefaultTimeout = std::chrono::seconds(30);

// Trims ASCII white space only, unlike trimSpace, and returns an owned copy: "  done\r\n" becomes
// "done".
std::string Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return std::string(text.substr(first, last - first + 1));
}

// "HMC command failed: <command>: <cause>[: <output>]", wrapping ErrCommandFailed.
Error CommandFailed(std::string_view command, std::string_view cause, std::string_view output) {
  std::string message = fmt::format("{}: {}: {}", ErrCommandFailed().message(), command, cause);
  // Empty output adds no trailing ": ", so a silent failure message ends with its cause.
  if (!output.empty()) message.append(": ").append(output);
  return Error::Wrapping(std::move(message), ErrCommandFailed());
}

// "HMC command outcome unknown: <command>: <cause>: ...", wrapping ErrCommandOutcomeUnknown.
Error OutcomeUnknown(std::string_view command, std::string_view cause) {
  return Error::Wrapping(
      fmt::format("{}: {}: {}: the connection to the console was lost after the command was "
                  "sent, so it may have run; it was not sent again",
                  ErrCommandOutcomeUnknown().message(), command, cause),
      ErrCommandOutcomeUnknown());
}

// A command abandoned at its time limit on a live connection. A query fails as any failed
// command does (running it again would most likely hang again); a change is of unknown
// outcome, since the console may still be carrying it out.
Error TimedOut(std::string_view command, const CommandOutput& ran, bool combine_streams) {
  // Empty when the output holds no failure text.
  const std::string cause = ran.failure.value_or("");
  // Queries are told apart by the command text alone.
  if (isQueryCommand(command)) {
    return CommandFailed(command, cause,
                         Trimmed(combine_streams ? ran.combined : ran.stderr_text));
  }
  return Error::Wrapping(
      fmt::format("{}: {}: {}: the command may still be running on the console; it was not "
                  "sent again",
                  ErrCommandOutcomeUnknown().message(), command, cause),
      ErrCommandOutcomeUnknown());
}

// Used for errors from opening or using a session, a failed reconnect included.
Error NoSession(const Error& cause) { return Error::Wrap("failed to create SSH session", cause); }

// How much of a command's output a TRACE line carries: a listing of a big system runs to
// megabytes, which would drown the log and Terraform's reading of it.
constexpr std::size_t kLoggedOutputLimit = 16 * 1024;

// The word a command's log line gives for how it ended.
std::string_view OutcomeWord(const CommandOutput& output) {
  // Checked first, so a command that both timed out and has an unknown outcome is logged as timed
  // out.
  if (output.timed_out) return "timed out";
  if (output.outcome_unknown) return "outcome unknown";
  return output.failure ? "failed" : "ok";
}

std::string_view LoginMethod(const Config& config) {
  // Either a key file path or inline key data counts as a key.
  const bool key = !config.PrivateKey.empty() || !config.PrivateKeyData.empty();
  if (key && !config.Password.empty()) return "key, then password";
  return key ? "key" : "password";
}

}  // namespace

struct Client::Ran {
  CommandOutput output;
};

Result<std::unique_ptr<Client>> NewClient(std::shared_ptr<Config> config, const Env& env) {
  // A null config cannot even be given defaults, so it is refused before anything else.
  if (!config) return std::unexpected(ErrInvalidConfig());
  if (config->Host.empty()) {
    return std::unexpected(
        Error::Wrapping(ErrInvalidConfig().message() + ": host is required", ErrInvalidConfig()));
  }
  if (config->Username.empty()) {
    return std::unexpected(Error::Wrapping(ErrInvalidConfig().message() + ": username is required",
                                           ErrInvalidConfig()));
  }
  // At least one way to log in is needed; a key and a password may both be set.
  if (config->Password.empty() && config->PrivateKey.empty() && config->PrivateKeyData.empty()) {
    return std::unexpected(ErrNoAuthMethod());
  }
  // Negative values are kept: they fail when connecting, with a message saying so.
  if (config->Port == 0) config->Port = kDefaultPort;
  // Defaults are written into the shared Config itself, so any other holder of it also sees port
  // 22 and the 30-second timeout.
  if (config->Timeout == std::chrono::nanoseconds(0)) config->Timeout = kDefaultTimeout;
  return std::unique_ptr<Client>(new Client(std::move(config), env));
}

// log_ is built from config_ after the move, so it reads the member and not the moved-from
// parameter.
Client::Client(std::shared_ptr<Config> config, const Env& env)
    : config_(std::move(config)), env_(env), log_(config_->Log.Named("console")) {}

// Closing happens under the lock, so no Reconnect can swap the connection mid-close. The close
// status is dropped, because a destructor cannot report it.
Client::~Client() {
  const std::lock_guard lock(mutex_);
  if (connection_) (void)connection_->Close();
}

Status Client::Connect() {
  const std::lock_guard lock(mutex_);
  // A second Connect without a Disconnect is refused rather than replacing the open connection.
  if (connected_) return std::unexpected(ErrAlreadyConnected());
  // SSH settings are rebuilt from the config on each connect, just as Reconnect does.
  auto settings = buildSSHConfig(*config_, env_);
  if (!settings)
    return std::unexpected(Error::Wrap("failed to build SSH config", settings.error()));
  const auto started = env_.MonotonicNow();
  auto connection = SshConnection::Open(*settings);
  if (!connection) {
    Error failed =
        Error::Wrap(fmt::format("failed to connect to HMC at {}:{}", config_->Host, config_->Port),
                    connection.error());
    log_.Error("connecting to the console failed", {{"error", failed.message()}});
    return std::unexpected(std::move(failed));
  }
  log_.Info("connected to the console", {{"host", config_->Host},
                                         {"port", config_->Port},
                                         {"user", config_->Username},
                                         {"login", LoginMethod(*config_)},
                                         {"host_key_checked", !config_->InsecureIgnoreHostKey},
                                         {"duration", env_.MonotonicNow() - started}});
  // The connection and the flag change only after a successful open, so a failed Connect leaves
  // the client disconnected.
  connection_ = std::move(*connection);
  connected_ = true;
  return Ok();
}

Status Client::Disconnect() {
  const std::lock_guard lock(mutex_);
  if (!connected_) return std::unexpected(ErrNotConnected());
  // The connection is dropped and the flag cleared even when closing fails, and the close status
  // is still returned.
  const Status closed = connection_->Close();
  connection_.reset();
  connected_ = false;
  return closed;
}

bool Client::IsConnected() const { return connected_; }

// Hands out a shared pointer under the lock, so a command keeps its connection alive while another
// thread replaces it.
std::shared_ptr<SshConnection> Client::CurrentConnection() const {
  const std::lock_guard lock(mutex_);
  return connection_;
}

Result<std::shared_ptr<SshConnection>> Client::Reconnect(
    const std::shared_ptr<SshConnection>& lost) const {
  // Held while connecting, so that the commands that met the lost connection at the same
  // time wait for one new connection instead of opening one each.
  const std::lock_guard lock(mutex_);
  // A Disconnect in the meantime wins, and no connection is opened for a client that was closed.
  if (!connected_) return std::unexpected(ErrNotConnected());
  // If another command already reconnected, its live connection is reused. A new one opens only
  // when the current connection is the lost one, is absent, or is itself lost.
  if (connection_ != lost && connection_ && !connection_->IsLost()) return connection_;
  log_.Warn("the connection to the console was lost; reconnecting",
            {{"host", config_->Host}, {"port", config_->Port}});
  auto settings = buildSSHConfig(*config_, env_);
  if (!settings)
    return std::unexpected(Error::Wrap("failed to build SSH config", settings.error()));
  const auto started = env_.MonotonicNow();
  auto connection = SshConnection::Open(*settings);
  if (!connection) {
    Error failed = Error::Wrap(
        fmt::format("failed to reconnect to HMC at {}:{}", config_->Host, config_->Port),
        connection.error());
    log_.Error("reconnecting to the console failed", {{"error", failed.message()}});
    return std::unexpected(std::move(failed));
  }
  log_.Info("reconnected to the console", {{"duration", env_.MonotonicNow() - started}});
  connection_ = std::move(*connection);
  return connection_;
}

// Sends a command once, and once more on a fresh connection only when it never reached the console
// or was a query of unknown outcome. It never makes more than two tries.
Result<Client::Ran> Client::Execute(std::string_view command, bool combine_streams) const {
  const auto connection = CurrentConnection();
  if (!connected_ || !connection) return std::unexpected(ErrNotConnected());
  auto ran = connection->Execute(command, combine_streams);
  // This path covers normal finishes, including commands that failed on the console; the caller
  // reads failure from the output.
  if (ran && !ran->outcome_unknown) return Ran{std::move(*ran)};
  // A time limit hit on a live connection is not retried.
  if (ran && ran->timed_out) return std::unexpected(TimedOut(command, *ran, combine_streams));
  // An error on a connection that is not lost is reported as a session failure, with no retry.
  if (!ran && !connection->IsLost()) return std::unexpected(NoSession(ran.error()));
  // A change that may have run is never sent again, so it cannot run twice.
  if (ran && !isQueryCommand(command)) {
    return std::unexpected(OutcomeUnknown(command, ran->failure.value_or("connection lost")));
  }
  // Never sent, or a query: once more on a new connection.
  if (ran) log_.Debug("console query under way when the connection was lost; sent again");
  const auto fresh = Reconnect(connection);
  if (!fresh) {
    // ErrNotConnected passes unwrapped, so callers can still tell a client disconnected meanwhile
    // from a failed reconnect.
    if (Is(fresh.error(), ErrNotConnected())) return std::unexpected(fresh.error());
    return std::unexpected(NoSession(fresh.error()));
  }
  auto again = (*fresh)->Execute(command, combine_streams);
  if (!again) return std::unexpected(NoSession(again.error()));
  if (again->timed_out) return std::unexpected(TimedOut(command, *again, combine_streams));
  // A query cut off again is returned as output; Run and RunWithStderr turn its failure text, if
  // set, into an error.
  if (again->outcome_unknown && !isQueryCommand(command)) {
    return std::unexpected(OutcomeUnknown(command, again->failure.value_or("connection lost")));
  }
  return Ran{std::move(*again)};
}

Result<Client::Ran> Client::ExecuteLogged(std::string_view command, bool combine_streams,
                                          std::string_view secret) const {
  // Without debug logging the command runs untimed and no masked copies are made.
  if (!log_.Enabled(LogLevel::kDebug)) return Execute(command, combine_streams);
  const auto started = env_.MonotonicNow();
  auto ran = Execute(command, combine_streams);
  const auto duration = env_.MonotonicNow() - started;
  // The secret is masked in the command, the error and the output before any of them reaches the
  // log.
  const std::string shown_command = maskSecretInText(command, secret);
  if (!ran) {
    log_.Debug(
        "console command",
        {{"command", shown_command},
         {"duration", duration},
         {"outcome", Is(ran.error(), ErrCommandOutcomeUnknown()) ? "outcome unknown" : "failed"},
         {"error", maskSecretInText(ran.error().message(), secret)}});
    return ran;
  }
  const CommandOutput& output = ran->output;
  const std::size_t output_bytes =
      output.combined.size() + output.stdout_text.size() + output.stderr_text.size();
  // A command with an exit status logs that status; one without an exit status logs its failure
  // text instead.
  if (output.exit_status) {
    log_.Debug("console command", {{"command", shown_command},
                                   {"channel", output.channel},
                                   {"duration", duration},
                                   {"exit_status", *output.exit_status},
                                   {"output_bytes", output_bytes},
                                   {"outcome", OutcomeWord(output)}});
  } else {
    log_.Debug("console command", {{"command", shown_command},
                                   {"channel", output.channel},
                                   {"duration", duration},
                                   {"output_bytes", output_bytes},
                                   {"outcome", OutcomeWord(output)},
                                   {"failure", output.failure.value_or("")}});
  }
  if (log_.Enabled(LogLevel::kTrace)) {
    if (combine_streams) {
      // Masking comes before capping, so the cap never cuts through an unmasked secret.
      log_.Trace("console output",
                 {{"command", shown_command},
                  {"output",
                   CappedForLog(maskSecretInText(output.combined, secret), kLoggedOutputLimit)}});
    } else {
      log_.Trace("console output",
                 {{"command", shown_command},
                  {"stdout",
                   CappedForLog(maskSecretInText(output.stdout_text, secret), kLoggedOutputLimit)},
                  {"stderr", CappedForLog(maskSecretInText(output.stderr_text, secret),
                                          kLoggedOutputLimit)}});
    }
  }
  return ran;
}

Result<std::string> Client::Run(std::string_view command, std::string_view secret) const {
  auto ran = ExecuteLogged(command, /*combine_streams=*/true, secret);
  // OutcomeUnknown and TimedOut errors name the command, so the secret is masked out of the
  // returned error too.
  if (!ran) return std::unexpected(maskSecret(ran.error(), secret));
  std::string output = Trimmed(ran->output.combined);
  // A command that ran but failed becomes CommandFailed, with its trimmed combined output
  // appended.
  if (ran->output.failure) {
    return std::unexpected(
        maskSecret(CommandFailed(command, *ran->output.failure, output), secret));
  }
  return output;
}

Result<StdStreams> Client::RunWithStderr(std::string_view command, std::string_view secret) const {
  auto executed = ExecuteLogged(command, /*combine_streams=*/false, secret);
  if (!executed) return std::unexpected(maskSecret(executed.error(), secret));
  const CommandOutput* ran = &executed->output;
  StdStreams streams{Trimmed(ran->stdout_text), Trimmed(ran->stderr_text)};
  if (ran->failure) {
    // The failure message quotes trimmed stderr, or stdout when stderr is empty.
    const std::string& shown = streams.Stderr.empty() ? streams.Stdout : streams.Stderr;
    return std::unexpected(maskSecret(CommandFailed(command, *ran->failure, shown), secret));
  }
  // On success both streams are returned trimmed, stderr included.
  return streams;
}

const std::string& Client::Host() const { return config_->Host; }

const std::string& Client::Username() const { return config_->Username; }

}  // namespace vantrel::console

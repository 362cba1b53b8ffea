// vantrel-hmcsim: a simulated HMC console on an SSH port, until SIGTERM or SIGINT.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "hmcsim/ssh/server.h"

namespace {

using vantrel::hmcsim::Server;
using vantrel::hmcsim::ServerOptions;

// Printed after every usage error; the flags in brackets are optional.
constexpr std::string_view kUsage =
    "usage: vantrel-hmcsim --listen HOST:PORT --world FILE --user NAME\n"
    "                      [--password-file FILE] [--authorized-keys FILE] [--host-key FILE]\n"
    "                      [--activation-ms N] [--shutdown-ms N] [--migration-ms N]\n"
    "                      [--latency-ms N]\n"
    "                      [--locale en|pl] [--refuse-env]\n";

// Reads in binary mode so the bytes arrive unchanged; returns nullopt only when the file cannot be
// opened.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// HOST:PORT, with the host of an IPv6 address in brackets ([::1]:0).
bool SplitListen(std::string_view text, ServerOptions& options) {
  // Splits at the last colon so an IPv6 host keeps its own colons: "[::1]:0" gives host "::1" and
  // port "0". A colon at position 0 means an empty host, which is rejected.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view host = text.substr(0, colon);
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  const std::string port_text(text.substr(colon + 1));
  // Digits only and at most five of them, so stoul cannot throw; "99999" passes this check and is
  // rejected by the 65535 check below.
  if (port_text.empty() || port_text.find_first_not_of("0123456789") != std::string::npos ||
      port_text.size() > 5) {
    return false;
  }
  const unsigned long port = std::stoul(port_text);
  if (port > 65535) return false;
  options.listen_host = std::string(host);
  options.port = static_cast<std::uint16_t>(port);
  return true;
}

// A duration in whole milliseconds: digits only, at most a year.
std::optional<std::chrono::milliseconds> ReadMilliseconds(const std::string& text) {
  // At most 11 digits keeps stoll in range. A year is 31,536,000,000 ms, which is 11 digits, so
  // "99999999999" passes this check and is rejected below.
  if (text.empty() || text.size() > 11 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const long long value = std::stoll(text);
  if (value > 365LL * 24 * 3600 * 1000) return std::nullopt;
  return std::chrono::milliseconds(value);
}

// Exit status 2 marks a bad command line; a server that fails to start exits with 1.
int UsageError(std::string_view problem) {
  std::cerr << "vantrel-hmcsim: " << problem << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Blocked before any thread starts, so every thread inherits the mask and only sigwait
  // below ever receives these.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  ServerOptions options;
  std::optional<std::string> listen;
  std::optional<std::string> world_file;
  std::optional<std::string> password_file;
  std::optional<std::string> keys_file;
  std::optional<std::chrono::milliseconds> latency;
  // Every flag except --refuse-env takes the next argument as its value. When a flag is repeated,
  // the later value wins.
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--refuse-env") {
      options.accept_env_requests = false;
      continue;
    }
    // A value-taking flag given as the last argument has no value.
    if (i + 1 >= argc) return UsageError(std::string(flag) + " needs a value");
    const std::string value = argv[++i];
    if (flag == "--listen") {
      listen = value;
    } else if (flag == "--world") {
      world_file = value;
    } else if (flag == "--user") {
      options.user = value;
    } else if (flag == "--password-file") {
      password_file = value;
    } else if (flag == "--authorized-keys") {
      keys_file = value;
    } else if (flag == "--host-key") {
      options.host_key_file = value;
    } else if (flag == "--activation-ms" || flag == "--shutdown-ms") {
      const std::optional<std::chrono::milliseconds> duration = ReadMilliseconds(value);
      if (!duration) return UsageError(std::string(flag) + " wants a number of milliseconds");
      (flag == "--activation-ms" ? options.activation_duration : options.shutdown_duration) =
          *duration;
    } else if (flag == "--latency-ms") {
      // Added to every command before it answers, like a distant console's round trip.
      latency = ReadMilliseconds(value);
      if (!latency) return UsageError("--latency-ms wants a number of milliseconds");
    } else if (flag == "--migration-ms") {
      const std::optional<std::chrono::milliseconds> duration = ReadMilliseconds(value);
      if (!duration) return UsageError("--migration-ms wants a number of milliseconds");
      options.migration_duration = *duration;
    } else if (flag == "--locale") {
      // Only the two locales the console answers in are accepted.
      if (value != "en" && value != "pl") return UsageError("--locale wants en or pl");
      options.locale = value;
    } else {
      return UsageError("unknown option " + std::string(flag));
    }
  }
  // Checked after the loop, so flags can come in any order; an empty --user value counts as
  // missing.
  if (!listen || !world_file || options.user.empty()) {
    return UsageError("--listen, --world and --user are required");
  }
  if (!SplitListen(*listen, options)) return UsageError("--listen wants HOST:PORT");

  const std::optional<std::string> world = ReadWholeFile(*world_file);
  if (!world) return UsageError("cannot read " + *world_file);
  options.world_json = *world;
  if (password_file) {
    std::optional<std::string> content = ReadWholeFile(*password_file);
    if (!content) return UsageError("cannot read " + *password_file);
    // Only the first line is the password: "secret\n" gives "secret". With no newline, find
    // returns npos and the whole content is used.
    const std::size_t end = content->find('\n');
    options.password = content->substr(0, end);
  }
  if (keys_file) {
    std::optional<std::string> content = ReadWholeFile(*keys_file);
    if (!content) return UsageError("cannot read " + *keys_file);
    // Unlike the password file, the authorized keys file is passed on whole, every line kept.
    options.authorized_keys = std::move(*content);
  }

  // On failure, the error text is printed and the program exits with 1.
  auto server = Server::Start(std::move(options));
  if (!server) {
    std::cerr << "vantrel-hmcsim: " << server.error() << "\n";
    return 1;
  }
  // Latency is set on the running server, not through the options.
  if (latency) (*server)->SetLatency(*latency);
  const std::string host = (*server)->host();
  // A host containing a colon is IPv6 and is bracketed again, so the printed address has the form
  // --listen accepts.
  const bool ipv6 = host.find(':') != std::string::npos;
  std::cout << "listening on " << (ipv6 ? "[" + host + "]" : host) << ":" << (*server)->port()
            << std::endl;

  // Blocks until SIGTERM or SIGINT arrives, since the mask set at the start leaves only this call
  // to take them; then the server is stopped.
  int received = 0;
  sigwait(&stop_signals, &received);
  (*server)->Stop();
  return 0;
}

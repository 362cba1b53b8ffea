#ifndef VANTREL_CONSOLECLIENT_SESSION_CONFIG_H_
#define VANTREL_CONSOLECLIENT_SESSION_CONFIG_H_

#include <chrono>
#include <cstdint>
#include <string>

#include "common/log.h"

namespace vantrel::console {

// Connection settings of one HMC. Shared between the caller, the Client and the HMC handle
// (NewClient writes its defaults into the caller's record).
struct Config {
  std::string Host;             // host name or IP address (an IPv6 literal in brackets)
  std::int64_t Port = 0;        // 0 means 22
  std::string Username;
  std::string Password;         // empty: no password login
  std::string PrivateKey;       // path of a private-key file; empty: none
  std::string PrivateKeyData;   // inline key (PEM or OpenSSH); used instead of PrivateKey
  std::string Passphrase;       // empty: the key is not encrypted
  // Bounds connecting, the SSH handshake and authentication together; 0 means 30 seconds.
  std::chrono::nanoseconds Timeout{0};
  std::string KnownHostsFile;   // empty: ~/.ssh/known_hosts
  bool InsecureIgnoreHostKey = false;
  // How often an idle connection is probed; after three unanswered probes it counts as
  // dead and waiting commands fail. 0 means 15 seconds.
  std::chrono::nanoseconds KeepAliveInterval{0};
  // Longest time one command may run once the console has it. A command still running then
  // is abandoned (its channel closed) and fails; one that changes the console fails as of
  // unknown outcome, since it may still complete there. 0 or less means no limit.
  std::chrono::nanoseconds CommandTimeout{0};
  // Where the client logs: connections at INFO and WARN, each command at DEBUG (channel,
  // duration, exit status, output size), its output at TRACE (capped). Writes nothing by
  // default. Passwords and passphrases are never logged.
  Logger Log;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_SESSION_CONFIG_H_

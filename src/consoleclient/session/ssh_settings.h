#ifndef VANTREL_CONSOLECLIENT_SESSION_SSH_SETTINGS_H_
#define VANTREL_CONSOLECLIENT_SESSION_SSH_SETTINGS_H_

// Internal: what an SshConnection needs to log in, resolved from a Config.

#include <libssh/libssh.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "common/env.h"
#include "common/error.h"
#include "consoleclient/session/config.h"

namespace vantrel::console {

struct SshKeyDeleter {
  void operator()(ssh_key key) const { ssh_key_free(key); }
};
// A parsed private key, freed with the handle.
using SshKey = std::unique_ptr<std::remove_pointer_t<ssh_key>, SshKeyDeleter>;

// Resolved login settings. Holds secrets: never print it.
struct SshSettings {
  std::string host;  // without IPv6 brackets
  std::int64_t port = 22;  // as configured; checked for the TCP range when connecting
  std::string address;  // "host:port" as the user gave the host, for messages
  std::string user;
  SshKey key;                       // offered first when present
  std::optional<std::string> password;  // the fallback after the key
  // The known_hosts file the host key must be listed in; nullopt accepts any key.
  std::optional<std::string> known_hosts_file;
  std::chrono::nanoseconds timeout{0};
  std::chrono::nanoseconds keepalive_interval{0};
  std::chrono::nanoseconds command_timeout{0};  // 0 or less: no limit
};

// Resolves a Config into login settings: loads the key, picks the known_hosts file and
// checks that it can be read. Errors never carry the password, passphrase or key.
[[nodiscard]] Result<SshSettings> buildSSHConfig(const Config& config, const Env& env);

// Reads and parses the configured private key (inline data first, then the file).
[[nodiscard]] Result<SshKey> loadPrivateKey(const Config& config, const Env& env);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_SESSION_SSH_SETTINGS_H_

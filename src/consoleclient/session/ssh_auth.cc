#include <fmt/format.h>

#include <string_view>

#include "consoleclient/session/errors.h"
#include "consoleclient/session/ssh_settings.h"

namespace vantrel::console {
namespace {

// libssh asks this when a key needs a passphrase we did not give: refuse instead of letting
// the crypto library prompt on a terminal.
int RefusePassphrasePrompt(const char* /*prompt*/, char* /*buf*/, size_t /*len*/, int /*echo*/,
                           int /*verify*/, void* /*userdata*/) {
  return -1;
}

std::string_view StripIpv6Brackets(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    return host.substr(1, host.size() - 2);
  }
  return host;
}

}  // namespace

Result<SshKey> loadPrivateKey(const Config& config, const Env& env) {
  std::string key_bytes;
  if (!config.PrivateKeyData.empty()) {
    key_bytes = config.PrivateKeyData;
  } else if (config.PrivateKey.empty()) {
    return std::unexpected(Error::New("no private key provided"));
  } else {
    auto read = env.ReadFile(config.PrivateKey);
    if (!read) return std::unexpected(Error::Wrap("failed to read private key file", read.error()));
    key_bytes = std::move(*read);
  }

  // An empty passphrase is passed as "" rather than NULL, so an encrypted key fails to
  // decrypt instead of triggering an interactive prompt.
  ssh_key key = nullptr;
  const int rc = ssh_pki_import_privkey_base64(key_bytes.c_str(), config.Passphrase.c_str(),
                                               RefusePassphrasePrompt, nullptr, &key);
  if (rc != SSH_OK || key == nullptr) {
    const char* reason =
        config.Passphrase.empty()
            ? "the key is malformed, of an unsupported type, or protected by a passphrase"
            : "the key is malformed, of an unsupported type, or the passphrase is wrong";
    return std::unexpected(Error::Wrap("failed to parse private key", Error::New(reason)));
  }
  return SshKey(key);
}

Result<SshSettings> buildSSHConfig(const Config& config, const Env& env) {
  SshSettings settings;
  if (!config.PrivateKey.empty() || !config.PrivateKeyData.empty()) {
    auto key = loadPrivateKey(config, env);
    if (!key) return std::unexpected(Error::Wrap("failed to load private key", key.error()));
    settings.key = std::move(*key);
  }
  if (!config.Password.empty()) settings.password = config.Password;
  if (!settings.key && !settings.password) return std::unexpected(ErrNoAuthMethod());

  if (!config.InsecureIgnoreHostKey) {
    std::string path = config.KnownHostsFile;
    if (path.empty()) path = env.HomeDirectory() + "/.ssh/known_hosts";
    // Read it once here so that an unreadable file is reported as such, not as an
    // unknown host after the handshake.
    if (auto read = env.ReadFile(path); !read) {
      return std::unexpected(
          Error::Wrapping(fmt::format("open {}: {}", path, read.error().message()), read.error()));
    }
    settings.known_hosts_file = std::move(path);
  }

  settings.host = std::string(StripIpv6Brackets(config.Host));
  settings.address = fmt::format("{}:{}", config.Host, config.Port);
  settings.port = config.Port;
  settings.user = config.Username;
  settings.timeout = config.Timeout;
  settings.keepalive_interval = config.KeepAliveInterval;
  settings.command_timeout = config.CommandTimeout;
  return settings;
}

}  // namespace vantrel::console

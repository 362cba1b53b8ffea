#ifndef VANTREL_HMCSIM_SSH_HOST_KEY_H_
#define VANTREL_HMCSIM_SSH_HOST_KEY_H_

// The server's host key: loaded from an OpenSSH key file, or made when there is none.

#include <expected>
#include <string>

#include "hmcsim/ssh/ssh_handles.h"

namespace vantrel::hmcsim {

struct HostKey {
  KeyHandle key;            // the private key
  std::string public_line;  // "ssh-ed25519 AAAA..."
};

// Reads `path`. When it does not exist, makes an ed25519 key and writes it there (mode 0600)
// with `path`.pub beside it. An empty path gives a fresh key that lives in memory only.
[[nodiscard]] std::expected<HostKey, std::string> LoadOrCreateHostKey(const std::string& path);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_SSH_HOST_KEY_H_

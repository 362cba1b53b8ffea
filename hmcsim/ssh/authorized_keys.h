#ifndef VANTREL_HMCSIM_SSH_AUTHORIZED_KEYS_H_
#define VANTREL_HMCSIM_SSH_AUTHORIZED_KEYS_H_

// The public keys allowed to log in, read from OpenSSH authorized_keys text.

#include <string_view>
#include <vector>

#include "hmcsim/ssh/ssh_handles.h"

namespace vantrel::hmcsim {

class AuthorizedKeys {
 public:
  // Lines that hold no readable key are skipped, as sshd skips them.
  [[nodiscard]] static AuthorizedKeys Parse(std::string_view content);

  // True when `offered` is one of the listed keys.
  [[nodiscard]] bool Allows(ssh_key offered) const;
  // True when no line held a usable key.
  [[nodiscard]] bool empty() const { return keys_.empty(); }

 private:
  std::vector<KeyHandle> keys_;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_SSH_AUTHORIZED_KEYS_H_

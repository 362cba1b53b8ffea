#ifndef VANTREL_HMCSIM_SSH_SSH_HANDLES_H_
#define VANTREL_HMCSIM_SSH_SSH_HANDLES_H_

// Owning handles for libssh objects, so that every exit path frees them.

#include <memory>

#include <libssh/libssh.h>
#include <libssh/server.h>

namespace vantrel::hmcsim {

struct SshSessionDeleter {
  void operator()(ssh_session session) const { ssh_free(session); }
};
struct SshBindDeleter {
  void operator()(ssh_bind bind) const { ssh_bind_free(bind); }
};
struct SshKeyDeleter {
  void operator()(ssh_key key) const { ssh_key_free(key); }
};
struct SshEventDeleter {
  void operator()(ssh_event event) const { ssh_event_free(event); }
};
struct SshCharDeleter {
  void operator()(char* text) const { ssh_string_free_char(text); }
};

// An SSH session (here: one client connection).
using SessionHandle = std::unique_ptr<ssh_session_struct, SshSessionDeleter>;
// The server's listening configuration (host key, algorithms).
using BindHandle = std::unique_ptr<ssh_bind_struct, SshBindDeleter>;
// A public or private key.
using KeyHandle = std::unique_ptr<ssh_key_struct, SshKeyDeleter>;
// A poll set over sessions and file descriptors.
using EventHandle = std::unique_ptr<ssh_event_struct, SshEventDeleter>;
// A string libssh allocated for us.
using SshText = std::unique_ptr<char, SshCharDeleter>;

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_SSH_SSH_HANDLES_H_

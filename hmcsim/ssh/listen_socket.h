#ifndef VANTREL_HMCSIM_SSH_LISTEN_SOCKET_H_
#define VANTREL_HMCSIM_SSH_LISTEN_SOCKET_H_

// The server's listening TCP socket, IPv4 or IPv6.

#include <cstdint>
#include <expected>
#include <string>

#include "hmcsim/ssh/file_descriptor.h"

namespace vantrel::hmcsim {

struct ListenSocket {
  FileDescriptor fd;   // non-blocking, listening
  std::uint16_t port;  // the real port, also when 0 was asked for
};

// Binds to a numeric address ("127.0.0.1", "::1", "0.0.0.0") and starts listening.
[[nodiscard]] std::expected<ListenSocket, std::string> ListenOn(const std::string& host,
                                                                std::uint16_t port);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_SSH_LISTEN_SOCKET_H_

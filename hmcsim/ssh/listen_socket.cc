/*
 * Turns a numeric host and port into one non-blocking, close-on-exec listening TCP socket and
 * reports the port actually bound. getaddrinfo resolves the address, and the first result's family
 * picks IPv4 or IPv6. Each failing system call returns its name with the errno text, and the
 * address list is freed on every return path.
 */
#include "hmcsim/ssh/listen_socket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fmt/format.h>

namespace vantrel::hmcsim {
namespace {

struct AddrInfoDeleter {
  void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

std::string SystemError(std::string_view what) {
  return fmt::format("{}: {}", what, std::strerror(errno));
}

}  // namespace

std::expected<ListenSocket, std::string> ListenOn(const std::string& host, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // With AI_NUMERICHOST, a name such as "localhost" fails here instead of being looked up.
  hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* raw = nullptr;
  const std::string service = std::to_string(port);
  if (const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &raw); rc != 0) {
    return std::unexpected(fmt::format("listen address {}: {}", host, gai_strerror(rc)));
  }
  const std::unique_ptr<addrinfo, AddrInfoDeleter> info(raw);

  // Only the first address that getaddrinfo returns is tried.
  FileDescriptor fd(::socket(info->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.valid()) return std::unexpected(SystemError("socket"));
  // SO_REUSEADDR lets a restart bind a port whose old connections still linger, and its result is
  // not checked.
  const int one = 1;
  ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd.get(), info->ai_addr, info->ai_addrlen) != 0) {
    return std::unexpected(SystemError(fmt::format("bind {}:{}", host, port)));
  }
  if (::listen(fd.get(), SOMAXCONN) != 0) return std::unexpected(SystemError("listen"));

  // Reading the address back is what turns a requested port 0 into the port the kernel picked.
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  if (::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
    return std::unexpected(SystemError("getsockname"));
  }
  // Both layouts hold the port in network byte order, so ntohs applies to either one.
  const std::uint16_t real_port =
      bound.ss_family == AF_INET6
          ? ntohs(reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port)
          : ntohs(reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
  return ListenSocket{.fd = std::move(fd), .port = real_port};
}

}  // namespace vantrel::hmcsim

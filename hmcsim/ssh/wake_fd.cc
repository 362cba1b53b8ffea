#include "hmcsim/ssh/wake_fd.h"

#include <sys/eventfd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace vantrel::hmcsim {

std::expected<WakeFd, std::string> WakeFd::Create() {
  const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) return std::unexpected(std::string("eventfd: ") + std::strerror(errno));
  return WakeFd(FileDescriptor(fd));
}

void WakeFd::Notify() const {
  const std::uint64_t one = 1;
  // A full counter already means "wake up"; nothing else can go wrong worth reporting.
  [[maybe_unused]] const ssize_t written = ::write(fd_.get(), &one, sizeof one);
}

void WakeFd::Drain() const {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t read = ::read(fd_.get(), &count, sizeof count);
}

}  // namespace vantrel::hmcsim

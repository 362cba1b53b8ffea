// Definitions of the glibc functions newer than the glibc the static executables aim at
// (VANTREL_STATIC_GLIBC in cmake/dependencies.cmake) that the static archives they link call.
// Linked as objects ahead of the archives, so that the linker binds those calls here and the
// executables refer to no newer glibc symbol version.

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {

// Fills `size` bytes from the kernel's random source, or returns false.
bool FillRandomCompatBytes(unsigned char* out, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = ::getrandom(out + filled, size - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (got < 0 && errno == ENOSYS) {
      break;  // a kernel older than 3.17: read the device below
    } else if (got < 0 && errno != EINTR) {
      return false;
    }
  }
  if (filled == size) return true;
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  while (filled < size) {
    const ssize_t got = ::read(fd, out + filled, size - filled);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fd);
  return filled == size;
}

}  // namespace

// glibc 2.36's arc4random, which libstdc++.a's std::random_device calls (gRPC's RLS load
// balancer makes one). Like glibc's, it cannot report a failure: without any random source it
// ends the process.
extern "C" std::uint32_t arc4random() noexcept {
  std::uint32_t value = 0;
  if (!FillRandomCompatBytes(reinterpret_cast<unsigned char*>(&value), sizeof value)) {
    std::abort();
  }
  return value;
}

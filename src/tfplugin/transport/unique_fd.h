#ifndef VANTREL_TFPLUGIN_TRANSPORT_UNIQUE_FD_H_
#define VANTREL_TFPLUGIN_TRANSPORT_UNIQUE_FD_H_

#include <unistd.h>

#include <utility>

namespace vantrel::tf {

// Owns one file descriptor and closes it when destroyed; moving hands the descriptor over.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  // The descriptor, still owned by this object; -1 when empty.
  [[nodiscard]] int get() const { return fd_; }
  // False for an empty object or a failed open.
  [[nodiscard]] bool valid() const { return fd_ >= 0; }
  // Closes the descriptor now, e.g. to signal end-of-file to a pipe's reader.
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_TRANSPORT_UNIQUE_FD_H_

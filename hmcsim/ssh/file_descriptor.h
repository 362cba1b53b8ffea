#ifndef VANTREL_HMCSIM_SSH_FILE_DESCRIPTOR_H_
#define VANTREL_HMCSIM_SSH_FILE_DESCRIPTOR_H_

// A file descriptor that closes itself.

#include <unistd.h>

#include <utility>

namespace vantrel::hmcsim {

// Owns one descriptor; moving hands it over, destruction closes it.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Reset(); }

  // The descriptor, still owned by this object.
  [[nodiscard]] int get() const { return fd_; }
  // False for the empty object (or a failed open).
  [[nodiscard]] bool valid() const { return fd_ >= 0; }

 private:
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  int fd_ = -1;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_SSH_FILE_DESCRIPTOR_H_

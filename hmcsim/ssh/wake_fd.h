#ifndef VANTREL_HMCSIM_SSH_WAKE_FD_H_
#define VANTREL_HMCSIM_SSH_WAKE_FD_H_

// An eventfd that other threads write to so that a thread blocked in poll wakes up.

#include <expected>
#include <string>

#include "hmcsim/ssh/file_descriptor.h"

namespace vantrel::hmcsim {

class WakeFd {
 public:
  // A new, non-blocking eventfd.
  [[nodiscard]] static std::expected<WakeFd, std::string> Create();

  // The descriptor to poll for reading.
  [[nodiscard]] int fd() const { return fd_.get(); }
  // Makes the descriptor readable. Safe from any thread.
  void Notify() const;
  // Consumes all pending notifications.
  void Drain() const;

 private:
  explicit WakeFd(FileDescriptor fd) : fd_(std::move(fd)) {}

  FileDescriptor fd_;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_SSH_WAKE_FD_H_

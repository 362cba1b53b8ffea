#ifndef VANTREL_COMMON_KEYED_MUTEX_H_
#define VANTREL_COMMON_KEYED_MUTEX_H_

// One mutex per key, made on first use: serialises work on one named thing (a Virtual I/O
// Server, say) while work on different things runs side by side.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace vantrel {

class KeyedMutex {
 public:
  // Holds the lock of one key until destroyed.
  class Lock {
   public:
    explicit Lock(std::shared_ptr<std::mutex> mutex) : mutex_(std::move(mutex)), lock_(*mutex_) {}

   private:
    std::shared_ptr<std::mutex> mutex_;  // keeps the mutex alive while it is held
    std::unique_lock<std::mutex> lock_;
  };

  // Blocks until no other Lock of `key` is held, then holds it.
  [[nodiscard]] Lock Acquire(std::string_view key) {
    std::shared_ptr<std::mutex> mutex;
    {
      const std::lock_guard<std::mutex> guard(registry_mutex_);
      auto& slot = mutexes_[std::string(key)];
      if (!slot) slot = std::make_shared<std::mutex>();
      mutex = slot;
    }
    return Lock(std::move(mutex));
  }

 private:
  std::mutex registry_mutex_;
  std::map<std::string, std::shared_ptr<std::mutex>, std::less<>> mutexes_;
};

}  // namespace vantrel

#endif  // VANTREL_COMMON_KEYED_MUTEX_H_

#ifndef VANTREL_CONSOLECLIENT_CONSOLE_MANAGED_SYSTEM_OBJECT_H_
#define VANTREL_CONSOLECLIENT_CONSOLE_MANAGED_SYSTEM_OBJECT_H_

#include <mutex>
#include <string>

namespace vantrel::console {

// A managed system handed out by the console handle, caching what it read from the console.
// The handle keeps one per system name for its whole life, so callers may hold on to it.
class ManagedSystemObj {
 public:
  explicit ManagedSystemObj(std::string name) : name_(std::move(name)) {}

  [[nodiscard]] const std::string& Name() const { return name_; }

  // Forgets everything cached, so that the next query asks the console again.
  void ClearCache() {
    const std::lock_guard lock(mutex_);
    ++cache_generation_;
  }

  // How often the cache was cleared; lets callers tell a stale read from a fresh one.
  [[nodiscard]] unsigned CacheGeneration() const {
    const std::lock_guard lock(mutex_);
    return cache_generation_;
  }

 private:
  const std::string name_;
  mutable std::mutex mutex_;
  unsigned cache_generation_ = 0;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_CONSOLE_MANAGED_SYSTEM_OBJECT_H_

#ifndef VANTREL_TESTS_SUPPORT_MANUAL_CLOCK_ENV_H_
#define VANTREL_TESTS_SUPPORT_MANUAL_CLOCK_ENV_H_

#include <atomic>
#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "common/env.h"

namespace vantrel::testing {

// The real environment with a monotonic clock that moves only when the test says or when
// code sleeps on it: a sleep passes the time at once. Cache ages are then exact, and a wait
// of minutes takes no time, while the console it polls runs on the real clock.
class ManualClockEnv final : public Env {
 public:
  // `real_pause` is spent for real on every sleep, so that a simulated console running on the
  // real clock gets on between the readings of a wait.
  explicit ManualClockEnv(std::chrono::milliseconds real_pause = std::chrono::milliseconds(0))
      : real_pause_(real_pause) {}

  void Advance(std::chrono::nanoseconds by) { now_ = now_.load() + by; }
  // How many sleeps ended at their deadline so far.
  [[nodiscard]] int Sleeps() const { return sleeps_; }

  Result<std::string> ReadFile(const std::string& path) const override {
    return Env::Default().ReadFile(path);
  }
  std::optional<std::string> GetVariable(const std::string& name) const override {
    return Env::Default().GetVariable(name);
  }
  std::string HomeDirectory() const override { return Env::Default().HomeDirectory(); }
  std::chrono::system_clock::time_point WallNow() const override {
    return Env::Default().WallNow();
  }
  std::chrono::steady_clock::time_point MonotonicNow() const override { return now_; }
  bool SleepUntil(std::chrono::steady_clock::time_point deadline,
                  const std::stop_token& stop) const override {
    if (stop.stop_requested()) return false;
    if (real_pause_.count() > 0) std::this_thread::sleep_for(real_pause_);
    if (deadline > now_.load()) now_ = deadline;
    ++sleeps_;
    return true;
  }

 private:
  const std::chrono::milliseconds real_pause_;
  mutable std::atomic<std::chrono::steady_clock::time_point> now_{Env::Default().MonotonicNow()};
  mutable std::atomic<int> sleeps_{0};
};

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_SUPPORT_MANUAL_CLOCK_ENV_H_

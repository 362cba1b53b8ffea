#ifndef VANTREL_COMMON_SATURATING_H_
#define VANTREL_COMMON_SATURATING_H_

#include <chrono>
#include <cstdint>
#include <limits>

namespace vantrel {

// Durations and deadlines computed from numbers a user typed. Where Go would wrap around,
// these clamp to the largest or smallest representable value instead.

// `seconds` seconds as nanoseconds, clamped to the range of std::chrono::nanoseconds.
[[nodiscard]] constexpr std::chrono::nanoseconds SaturatingSeconds(std::int64_t seconds) {
  constexpr std::int64_t kPerSecond = 1'000'000'000;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  if (seconds > kMax / kPerSecond) return std::chrono::nanoseconds(kMax);
  if (seconds < kMin / kPerSecond) return std::chrono::nanoseconds(kMin);
  return std::chrono::nanoseconds(seconds * kPerSecond);
}

// `start + delta`, clamped to the range of the clock's time points.
template <typename Clock>
[[nodiscard]] constexpr typename Clock::time_point SaturatingAdd(typename Clock::time_point start,
                                                                 std::chrono::nanoseconds delta) {
  using Duration = typename Clock::duration;
  using Rep = typename Duration::rep;
  const auto base = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch());
  const Rep max = std::numeric_limits<Rep>::max();
  const Rep min = std::numeric_limits<Rep>::min();
  Rep sum = 0;
  if (__builtin_add_overflow(base.count(), delta.count(), &sum)) {
    sum = delta.count() > 0 ? max : min;
  }
  return typename Clock::time_point(
      std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(sum)));
}

}  // namespace vantrel

#endif  // VANTREL_COMMON_SATURATING_H_

#ifndef VANTREL_CONSOLECLIENT_READERS_TIME_CURSOR_H_
#define VANTREL_CONSOLECLIENT_READERS_TIME_CURSOR_H_

// The pieces every reader of a printed date and time is made of: a cursor that takes the
// parts of a layout from left to right, and the conversion of the parts to an instant.

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

#include "consoleclient/readers/text_util.h"

namespace vantrel::console {

// The parts of a time as read from text, before they are checked.
struct CivilTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::chrono::seconds offset{0};  // east of UTC
};

// The instant `t` names, or nullopt when a part is out of range (25:00, or a day the month
// does not have).
[[nodiscard]] std::optional<std::chrono::sys_seconds> civilInstant(const CivilTime& t);

// Reads a layout from left to right; each method consumes only what it accepts.
class TimeCursor {
 public:
  explicit TimeCursor(std::string_view text) : rest_(text) {}

  [[nodiscard]] bool done() const { return rest_.empty(); }
  [[nodiscard]] std::string_view rest() const { return rest_; }

  bool literal(char c) {
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }

  // Exactly `text`, letter case included.
  bool word(std::string_view text) {
    if (!rest_.starts_with(text)) return false;
    rest_.remove_prefix(text.size());
    return true;
  }

  // Exactly `count` decimal digits.
  bool digits(std::size_t count, int& out) {
    if (rest_.size() < count) return false;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (!isDigit(rest_[i])) return false;
      value = value * 10 + (rest_[i] - '0');
    }
    out = value;
    rest_.remove_prefix(count);
    return true;
  }

  // One digit, or two when two follow, as a 24-hour clock's hour or a day may be printed.
  bool oneOrTwoDigits(int& out) {
    return digits(rest_.size() >= 2 && isDigit(rest_[1]) ? 2 : 1, out);
  }

  // "+" or "-": +1 or -1 in `out`.
  bool sign(int& out) {
    if (literal('+')) {
      out = 1;
      return true;
    }
    if (literal('-')) {
      out = -1;
      return true;
    }
    return false;
  }

  // One of `names`, in any letter case; `index` is its position in `names`.
  template <std::size_t N>
  bool oneOf(const std::array<std::string_view, N>& names, int& index) {
    for (std::size_t i = 0; i < N; ++i) {
      if (rest_.size() >= names[i].size() &&
          equalsIgnoringCase(rest_.substr(0, names[i].size()), names[i])) {
        rest_.remove_prefix(names[i].size());
        index = static_cast<int>(i);
        return true;
      }
    }
    return false;
  }

  // One or more ASCII letters.
  bool letters(std::string_view& out) {
    std::size_t n = 0;
    while (n < rest_.size() && ((rest_[n] >= 'A' && rest_[n] <= 'Z') ||
                                (rest_[n] >= 'a' && rest_[n] <= 'z'))) {
      ++n;
    }
    if (n == 0) return false;
    out = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return true;
  }

 private:
  std::string_view rest_;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_READERS_TIME_CURSOR_H_

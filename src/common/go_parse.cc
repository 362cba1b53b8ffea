/*
 * Turns setting text into a 64-bit integer or a bool. The integer path strips one leading '+'
 * itself, then lets std::from_chars handle a '-', the digits and the range check. The bool path is
 * an exact, case-sensitive lookup in two fixed word lists.
 */
#include "common/go_parse.h"

#include <array>
#include <charconv>

namespace vantrel {

std::optional<std::int64_t> ParseGoInt64(std::string_view text) {
  // from_chars takes a "-" but not a "+", and nothing may follow the digits.
  std::string_view digits = text;
  if (digits.starts_with('+'))
    digits.remove_prefix(1);
  // After one '+' is removed, nothing left ("+") or a second '+' ("++5") is refused here.
  if (digits.empty() || digits.front() == '+')
    return std::nullopt;
  // "+-1" would otherwise come back as -1, because from_chars accepts the '-'.
  if (digits.front() == '-' && text.front() == '+')
    return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Catches values out of range ("9223372036854775808") and any trailing text such as " " or ".0".
  // from_chars already refuses leading blanks.
  if (error != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  return value;
}

std::optional<bool> ParseGoBool(std::string_view text) {
  static constexpr std::array<std::string_view, 6> kTrue = {
      "1", "t", "T", "TRUE", "true", "True"};
  static constexpr std::array<std::string_view, 6> kFalse = {
      "0", "f", "F", "FALSE", "false", "False"};
  // Exact comparison, so "tRUE" or " true" fall through both lists to nullopt.
  for (const auto word : kTrue) {
    if (text == word)
      return true;
  }
  for (const auto word : kFalse) {
    if (text == word)
      return false;
  }
  return std::nullopt;
}

} // namespace vantrel

#include "common/go_format.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <system_error>

namespace vantrel {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

struct DecodedRune {
  char32_t rune = 0;
  std::size_t width = 0;  // 0 when the bytes are not valid UTF-8
};

// The character encoded at the start of `s` (non-empty, first byte not ASCII).
DecodedRune decodeRune(std::string_view s) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned b0 = at(0);
  std::size_t width = 0;
  unsigned second_min = 0x80;
  unsigned second_max = 0xBF;
  char32_t rune = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    width = 2;
    rune = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    width = 3;
    rune = b0 & 0x0F;
    if (b0 == 0xE0) second_min = 0xA0;  // no overlong forms
    if (b0 == 0xED) second_max = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    width = 4;
    rune = b0 & 0x07;
    if (b0 == 0xF0) second_min = 0x90;  // no overlong forms
    if (b0 == 0xF4) second_max = 0x8F;  // nothing above U+10FFFF
  } else {
    return {};
  }
  if (s.size() < width || at(1) < second_min || at(1) > second_max) return {};
  for (std::size_t i = 1; i < width; ++i) {
    if (at(i) < 0x80 || at(i) > 0xBF) return {};
    rune = (rune << 6) | (at(i) & 0x3F);
  }
  return {rune, width};
}

// Whether Go would print `r` (above ASCII) as it is: not a space other than U+0020, not a
// control or format character, not private use, not a noncharacter.
bool isPrintable(char32_t r) {
  const auto in = [r](char32_t lo, char32_t hi) { return r >= lo && r <= hi; };
  if (in(0x80, 0xA0) || r == 0xAD) return false;
  if (r == 0x1680 || in(0x2000, 0x200F) || in(0x2028, 0x202F) || in(0x205F, 0x206F) ||
      r == 0x3000) {
    return false;
  }
  if (in(0x0600, 0x0605) || r == 0x061C || r == 0x06DD || r == 0x070F || r == 0x180E ||
      r == 0xFEFF || in(0xFFF9, 0xFFFB) || r == 0x110BD || r == 0x110CD ||
      in(0x1D173, 0x1D17A) || r == 0xE0001 || in(0xE0020, 0xE007F)) {
    return false;
  }
  if (in(0xE000, 0xF8FF) || r >= 0xF0000) return false;  // private use
  if (in(0xFDD0, 0xFDEF) || (r & 0xFFFE) == 0xFFFE) return false;
  return true;
}

void appendHex(std::string& out, char32_t value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
    out.push_back(kHexDigits[(value >> shift) & 0xF]);
  }
}

// Appends `digits` decimal places of `v / 10^digits` as ".ddd" without trailing zeros (and
// nothing when they are all zero); returns v / 10^digits. Built right to left.
std::uint64_t prependFraction(std::string& reversed, std::uint64_t v, int digits) {
  bool any = false;
  for (int i = 0; i < digits; ++i) {
    const auto digit = static_cast<char>('0' + v % 10);
    any = any || digit != '0';
    if (any) reversed.push_back(digit);
    v /= 10;
  }
  if (any) reversed.push_back('.');
  return v;
}

void prependInteger(std::string& reversed, std::uint64_t v) {
  do {
    reversed.push_back(static_cast<char>('0' + v % 10));
    v /= 10;
  } while (v != 0);
}

}  // namespace

std::string GoQuote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte >= 0x80) {
      const DecodedRune decoded = decodeRune(text);
      if (decoded.width == 0) {
        out.append("\\x");
        appendHex(out, byte, 2);
        text.remove_prefix(1);
      } else {
        if (isPrintable(decoded.rune)) {
          out.append(text.substr(0, decoded.width));
        } else if (decoded.rune < 0x10000) {
          out.append("\\u");
          appendHex(out, decoded.rune, 4);
        } else {
          out.append("\\U");
          appendHex(out, decoded.rune, 8);
        }
        text.remove_prefix(decoded.width);
      }
      continue;
    }
    text.remove_prefix(1);
    switch (byte) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\a': out.append("\\a"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      case '\v': out.append("\\v"); break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          out.append("\\x");
          appendHex(out, byte, 2);
        } else {
          out.push_back(static_cast<char>(byte));
        }
    }
  }
  out.push_back('"');
  return out;
}

std::string GoDuration(std::chrono::nanoseconds duration) {
  constexpr std::uint64_t kMicrosecond = 1'000;
  constexpr std::uint64_t kMillisecond = 1'000'000;
  constexpr std::uint64_t kSecond = 1'000'000'000;
  const bool negative = duration.count() < 0;
  // Unsigned so that the most negative duration has a magnitude too.
  std::uint64_t u = static_cast<std::uint64_t>(duration.count());
  if (negative) u = 0 - u;

  std::string reversed;  // built from the last character, as Go does
  if (u == 0) return "0s";
  if (u < kSecond) {
    reversed.push_back('s');
    int digits = 0;
    if (u < kMicrosecond) {
      reversed.push_back('n');
    } else if (u < kMillisecond) {
      reversed.append("\xB5\xC2");  // "µ" reversed
      digits = 3;
    } else {
      reversed.push_back('m');
      digits = 6;
    }
    u = prependFraction(reversed, u, digits);
    prependInteger(reversed, u);
  } else {
    reversed.push_back('s');
    u = prependFraction(reversed, u, 9);
    prependInteger(reversed, u % 60);
    u /= 60;
    if (u > 0) {
      reversed.push_back('m');
      prependInteger(reversed, u % 60);
      u /= 60;
      if (u > 0) {
        reversed.push_back('h');
        prependInteger(reversed, u);
      }
    }
  }
  if (negative) reversed.push_back('-');
  return {reversed.rbegin(), reversed.rend()};
}

std::string FormatFixed(double value, int precision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  if (precision < 0) precision = 0;
  // Sign, up to 309 integer digits, the point and the decimals.
  std::string out(static_cast<std::size_t>(precision) + 312, '\0');
  const auto [end, ec] = std::to_chars(out.data(), out.data() + out.size(), value,
                                       std::chars_format::fixed, precision);
  if (ec != std::errc{}) return "NaN";  // cannot happen: the buffer fits every double
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

}  // namespace vantrel

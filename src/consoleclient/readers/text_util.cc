#include "consoleclient/readers/text_util.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vantrel::console {
namespace {

constexpr unsigned char byteAt(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

// Length of the white-space character above ASCII that `s` starts with, or 0.
std::size_t wideSpaceLength(std::string_view s) {
  if (s.size() >= 2 && byteAt(s, 0) == 0xC2 && (byteAt(s, 1) == 0x85 || byteAt(s, 1) == 0xA0)) {
    return 2;  // U+0085, U+00A0
  }
  if (s.size() < 3) return 0;
  const unsigned b0 = byteAt(s, 0);
  const unsigned b1 = byteAt(s, 1);
  const unsigned b2 = byteAt(s, 2);
  const bool space = (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80) ||  // U+1680
                     (b0 == 0xE2 && b1 == 0x80 &&
                      ((b2 >= 0x80 && b2 <= 0x8A) ||            // U+2000..U+200A
                       b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) ||  // U+2028, U+2029, U+202F
                     (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F) ||  // U+205F
                     (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80);    // U+3000
  return space ? 3 : 0;
}

// Length of the well-formed UTF-8 sequence at the start of `s` (whose first byte is not
// ASCII), or 0 when there is none: overlong forms, surrogates and values above U+10FFFF
// are rejected just as truncated sequences are.
std::size_t utf8SequenceLength(std::string_view s) {
  const unsigned b0 = byteAt(s, 0);
  std::size_t length = 0;
  unsigned second_min = 0x80;
  unsigned second_max = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 == 0xE0) {
    length = 3;
    second_min = 0xA0;
  } else if (b0 == 0xED) {
    length = 3;
    second_max = 0x9F;
  } else if (b0 >= 0xE1 && b0 <= 0xEF) {
    length = 3;
  } else if (b0 == 0xF0) {
    length = 4;
    second_min = 0x90;
  } else if (b0 >= 0xF1 && b0 <= 0xF3) {
    length = 4;
  } else if (b0 == 0xF4) {
    length = 4;
    second_max = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  if (byteAt(s, 1) < second_min || byteAt(s, 1) > second_max) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byteAt(s, i) < 0x80 || byteAt(s, i) > 0xBF) return 0;
  }
  return length;
}

// Index of the first byte of `s` that starts no valid UTF-8 sequence, or npos.
std::size_t firstInvalidUTF8(std::string_view s) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t i = 0;
  // Console output is nearly always ASCII; test eight bytes at a time for that case.
  while (i + 8 <= s.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, s.data() + i, sizeof word);
    if ((word & kHighBits) != 0) break;
    i += 8;
  }
  while (i < s.size()) {
    if (byteAt(s, i) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = utf8SequenceLength(s.substr(i));
    if (n == 0) return i;
    i += n;
  }
  return std::string_view::npos;
}

}  // namespace

std::string_view trimSpace(std::string_view s) {
  while (!s.empty()) {
    if (isAsciiSpace(s.front())) {
      s.remove_prefix(1);
    } else if (const std::size_t n = byteAt(s, 0) >= 0x80 ? wideSpaceLength(s) : 0; n != 0) {
      s.remove_prefix(n);
    } else {
      break;
    }
  }
  while (!s.empty()) {
    if (isAsciiSpace(s.back())) {
      s.remove_suffix(1);
    } else if (byteAt(s, s.size() - 1) < 0x80) {
      break;
    } else if (s.size() >= 2 && wideSpaceLength(s.substr(s.size() - 2)) == 2) {
      s.remove_suffix(2);
    } else if (s.size() >= 3 && wideSpaceLength(s.substr(s.size() - 3)) == 3) {
      s.remove_suffix(3);
    } else {
      break;
    }
  }
  return s;
}

bool replaceInvalidUTF8(std::string_view s, std::string& out) {
  std::size_t bad = firstInvalidUTF8(s);
  if (bad == std::string_view::npos) return false;
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  out.clear();
  out.reserve(s.size() + 8);
  std::size_t i = 0;
  while (i < s.size()) {
    out.append(s.substr(i, bad - i));
    out.append(kReplacement);
    i = bad + 1;
    const std::size_t next = firstInvalidUTF8(s.substr(i));
    if (next == std::string_view::npos) {
      out.append(s.substr(i));
      break;
    }
    bad = i + next;
  }
  return true;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

std::vector<std::string_view> splitAll(std::string_view s, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t at = s.find(separator);
    pieces.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    s.remove_prefix(at + 1);
  }
}

}  // namespace vantrel::console

#ifndef VANTREL_CONSOLECLIENT_READERS_TEXT_UTIL_H_
#define VANTREL_CONSOLECLIENT_READERS_TEXT_UTIL_H_

// Byte-level helpers shared by the console output readers. Internal to this library: the
// readers' headers do not include it.

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::console {

// Blank, tab, line feed, vertical tab, form feed or carriage return.
[[nodiscard]] constexpr bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One of 0 to 9; std::isdigit would follow the C locale.
[[nodiscard]] constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// `s` without the white space around it: ASCII white space and every Unicode space
// character encoded as UTF-8, since localised consoles may pad with no-break spaces.
[[nodiscard]] std::string_view trimSpace(std::string_view s);

// When `s` holds bytes that are not valid UTF-8, writes `s` with each of them replaced by
// U+FFFD into `out` and returns true; otherwise leaves `out` alone and returns false, so
// that the common all-valid case copies nothing.
[[nodiscard]] bool replaceInvalidUTF8(std::string_view s, std::string& out);

// Whether `a` and `b` are equal with ASCII letters compared regardless of case.
[[nodiscard]] bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Every piece of `s` between separators, empty pieces included; one piece when `s` holds
// no separator.
[[nodiscard]] std::vector<std::string_view> splitAll(std::string_view s, char separator);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_READERS_TEXT_UTIL_H_

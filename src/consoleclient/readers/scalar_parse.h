#ifndef VANTREL_CONSOLECLIENT_READERS_SCALAR_PARSE_H_
#define VANTREL_CONSOLECLIENT_READERS_SCALAR_PARSE_H_

// Readers of single attribute values: numbers, flags and lists. Like all console output
// readers they never fail; what cannot be read becomes a zero value, because one odd
// attribute must not make a whole listing unreadable.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::console {

// A decimal integer with optional sign; 0 when unreadable, the nearest 64-bit limit when
// out of range.
[[nodiscard]] std::int64_t parseInt(std::string_view text);

// Same as parseInt; kept as a name of its own because callers say which width they mean.
[[nodiscard]] std::int64_t parseInt64(std::string_view text);

// A decimal floating-point number; 0 when unreadable, infinity of the sign when too large.
[[nodiscard]] double parseFloat(std::string_view text);

// True only for "1", "true", "yes" and "enabled", in any letter case.
[[nodiscard]] bool parseBool(std::string_view text);

// A comma-separated list, possibly wrapped in double quotes; empty for "none".
[[nodiscard]] std::vector<std::string> parseQuotedList(std::string_view text);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_READERS_SCALAR_PARSE_H_

#ifndef VANTREL_COMMON_GO_PARSE_H_
#define VANTREL_COMMON_GO_PARSE_H_

// Reading numbers and truth values from settings as Go's strconv does, because
// users of the HMC_ variables know these rules from other tools of this kind.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel {

// A signed decimal 64-bit integer: an optional "+" or "-" and decimal digits
// only. nullopt for anything else, including blanks, base prefixes, separators
// and values out of range.
[[nodiscard]] std::optional<std::int64_t> ParseGoInt64(std::string_view text);

// "1", "t", "T", "TRUE", "true", "True" and "0", "f", "F", "FALSE", "false",
// "False"; nullopt for any other text.
[[nodiscard]] std::optional<bool> ParseGoBool(std::string_view text);

} // namespace vantrel

#endif // VANTREL_COMMON_GO_PARSE_H_

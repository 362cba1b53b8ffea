#ifndef VANTREL_COMMON_GO_FORMAT_H_
#define VANTREL_COMMON_GO_FORMAT_H_

// Text forms of values that match Go's formatting verbs, so that messages read exactly
// as the console tools' users know them ("timed out after 2m0s", "%q" names).

#include <chrono>
#include <string>
#include <string_view>

namespace vantrel {

// `text` as Go's %q prints a string: in double quotes, with \" \\ and the C escapes,
// \xNN for other control bytes, DEL and bytes that are not valid UTF-8, \uNNNN or
// \UNNNNNNNN for characters that do not print, and printable characters kept as UTF-8.
// Unassigned code points count as printable, since no Unicode tables are carried here.
[[nodiscard]] std::string GoQuote(std::string_view text);

// `duration` as Go's time.Duration prints it: "1h0m0s", "2m0s", "1.5s", "300ms", "1µs",
// "999ns", "0s", "-1m30s".
[[nodiscard]] std::string GoDuration(std::chrono::nanoseconds duration);

// `value` as Go's %.Nf prints it with N = `precision`: the exact decimal value of the
// double rounded to `precision` digits, an exact tie going to the even digit; "NaN",
// "+Inf" and "-Inf" for the special values. A negative precision counts as 0.
[[nodiscard]] std::string FormatFixed(double value, int precision);

}  // namespace vantrel

#endif  // VANTREL_COMMON_GO_FORMAT_H_

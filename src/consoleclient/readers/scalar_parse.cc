/*
 * Turns single console attribute values into numbers, flags and string lists without ever failing:
 * unreadable text yields zero, false or an empty list. Each reader trims white space with
 * trimSpace, strips at most one leading sign itself and hands the rest to std::from_chars, which
 * ignores the global locale. Values that from_chars finds out of range are clamped to the 64-bit
 * limits or, for doubles, to infinity or zero as decimalOverflows decides.
 */
#include "consoleclient/readers/scalar_parse.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <system_error>

#include "consoleclient/readers/text_util.h"

namespace vantrel::console {
namespace {

// Whether a decimal number that std::from_chars found out of range is too large (rather
// than too small) for a double: the power of ten of its leading digit decides.
bool decimalOverflows(std::string_view number) {
  // The exponent, when present, is read as an unsigned magnitude after its own sign, so "1e-400"
  // gives -400.
  const std::size_t e = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, e);
  std::int64_t exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view text = number.substr(e + 1);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    std::uint64_t magnitude = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    constexpr std::uint64_t kCap = std::uint64_t{1} << 40;  // far beyond any double's range
    // Exponents too long for 64 bits are clamped as well, so adding the leading digit's power
    // below cannot overflow.
    if (ec == std::errc::result_out_of_range || magnitude > kCap) magnitude = kCap;
    exponent = negative ? -static_cast<std::int64_t>(magnitude)
                        : static_cast<std::int64_t>(magnitude);
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t lead = mantissa.find_first_of("123456789");
  if (lead == std::string_view::npos) return false;
  // Power of ten of the first nonzero digit. In "1234567890e300" it is 9, which gives 309 and so
  // infinity. In "0.0001e-400" the digit sits four places after the point, which gives -4 - 400
  // and so zero.
  const std::int64_t lead_power = lead < point ? static_cast<std::int64_t>(point - lead - 1)
                                               : -static_cast<std::int64_t>(lead - point);
  return lead_power + exponent > 0;
}

}  // namespace

std::int64_t parseInt64(std::string_view text) {
  std::string_view digits = trimSpace(text);
  if (digits.empty()) return 0;
  const bool negative = digits.front() == '-';
  if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
  // Reading the magnitude unsigned rejects a second sign, which from_chars would take.
  std::uint64_t magnitude = 0;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, magnitude);
  // A second sign, letters, a point or trailing text all leave ptr short of the end. An empty
  // magnitude, as for "+" alone, is invalid_argument.
  if (ptr != end || ec == std::errc::invalid_argument) return 0;
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMaxMagnitude = static_cast<std::uint64_t>(kMax);
  // Too many digits for uint64_t. This is reached only for pure digit strings, since ptr still got
  // to the end.
  if (ec == std::errc::result_out_of_range) return negative ? kMin : kMax;
  if (!negative) return magnitude > kMaxMagnitude ? kMax : static_cast<std::int64_t>(magnitude);
  // -9223372036854775808 has magnitude kMaxMagnitude + 1, which cannot be negated as int64_t. kMin
  // is exactly its value, and any larger magnitude saturates to it.
  if (magnitude > kMaxMagnitude) return kMin;
  return -static_cast<std::int64_t>(magnitude);
}

std::int64_t parseInt(std::string_view text) { return parseInt64(text); }

double parseFloat(std::string_view text) {
  std::string_view number = trimSpace(text);
  if (number.empty()) return 0;
  const bool negative = number.front() == '-';
  if (number.front() == '+' || number.front() == '-') number.remove_prefix(1);
  // from_chars would also take "inf", "nan" and a second sign; none is a console number.
  if (number.empty() || !(isDigit(number.front()) || number.front() == '.')) return 0;
  double value = 0;
  const char* end = number.data() + number.size();
  const auto [ptr, ec] = std::from_chars(number.data(), end, value, std::chars_format::general);
  if (ptr != end || ec == std::errc::invalid_argument) return 0;
  // from_chars leaves value unchanged when the result is out of range, so it is set here: infinity
  // for "1e400", 0.0 for "1e-400".
  if (ec == std::errc::result_out_of_range) {
    value = decimalOverflows(number) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  // Negating after the conversion keeps the sign of an underflow, so "-1e-400" gives -0.0.
  return negative ? -value : value;
}

bool parseBool(std::string_view text) {
  const std::string_view word = trimSpace(text);
  return word == "1" || equalsIgnoringCase(word, "true") || equalsIgnoringCase(word, "yes") ||
         equalsIgnoringCase(word, "enabled");
}

std::vector<std::string> parseQuotedList(std::string_view text) {
  std::string_view list = trimSpace(text);
  // All double quotes at either end are dropped, however many there are. Three quotes, x, three
  // quotes reads as x, and a text of only quotes gives an empty list.
  const std::size_t first = list.find_first_not_of('"');
  if (first == std::string_view::npos) return {};
  list = list.substr(first, list.find_last_not_of('"') - first + 1);
  // The check is case-sensitive and made after unquoting, so a quoted none is empty but "None" is
  // one item.
  if (list == "none") return {};
  std::vector<std::string> items;
  for (const std::string_view piece : splitAll(list, ',')) {
    if (const std::string_view item = trimSpace(piece); !item.empty()) items.emplace_back(item);
  }
  return items;
}

}  // namespace vantrel::console

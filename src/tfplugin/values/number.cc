/*
 * Implements Number by normalizing every value into the narrowest exact variant alternative. Text
 * goes through ParseDecimalText into DecimalParts (sign, trimmed digits, exponent). Parse then
 * tries a 64-bit integer, then a double whose exact expansion matches the parts, and keeps the
 * digits as a Decimal only when neither fits. Doubles are turned back into DecimalParts through
 * std::to_chars, either exactly or at shortest round-trip precision; rendering and the cross-form
 * equality check both compare through them. RenderPlain writes any DecimalParts without an
 * exponent.
 */
#include "tfplugin/values/number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <system_error>

namespace vantrel::tf {
namespace {

// See the class comment: bounds the length of the plain rendering of a decimal.
constexpr std::int64_t kMaxDecimalExponent = 4096;
// Exponents are read with saturation at this size, far beyond kMaxDecimalExponent.
constexpr std::int64_t kExponentSaturation = 1'000'000'000;
// The exact decimal expansion of any double has at most this many significant digits.
constexpr int kMaxDoubleDigits = 767;
// Exact powers of two used as exclusive upper bounds: a finite double below 2^63 converts to int64
// without overflow, below 2^64 to uint64.
constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kTwoPow64 = 18446744073709551616.0;

// A decimal value digits × 10^exponent; `digits` has no leading or trailing zeros and is
// empty for zero.
struct DecimalParts {
  bool negative = false;
  std::string digits;
  std::int64_t exponent = 0;
  // Memberwise equality serves as value equality only because the parts are normalized.
  bool operator==(const DecimalParts&) const = default;
};

bool NumberIsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)? into normalized parts.
std::optional<DecimalParts> ParseDecimalText(std::string_view text) {
  DecimalParts parts;
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    parts.negative = text[pos] == '-';
    ++pos;
  }
  std::int64_t fraction_digits = 0;
  bool any_digit = false;
  // Integer and fraction digits go into one string; fraction_digits records how far the exponent
  // must shift back.
  while (pos < text.size() && NumberIsDigit(text[pos])) {
    parts.digits.push_back(text[pos++]);
    any_digit = true;
  }
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && NumberIsDigit(text[pos])) {
      parts.digits.push_back(text[pos++]);
      ++fraction_digits;
      any_digit = true;
    }
  }
  // Rejects text with no digit on either side of the point, such as "." or a bare sign.
  if (!any_digit) return std::nullopt;
  std::int64_t exponent = 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool exponent_negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      exponent_negative = text[pos] == '-';
      ++pos;
    }
    if (pos >= text.size() || !NumberIsDigit(text[pos])) return std::nullopt;
    while (pos < text.size() && NumberIsDigit(text[pos])) {
      // Once the exponent reaches kExponentSaturation further digits are skipped, so it stays
      // below about 10^10 and never overflows int64; Parse then rejects it as out of range.
      if (exponent < kExponentSaturation) exponent = exponent * 10 + (text[pos] - '0');
      ++pos;
    }
    if (exponent_negative) exponent = -exponent;
  }
  // Leftover characters, including spaces, make the whole text invalid.
  if (pos != text.size()) return std::nullopt;

  const std::size_t first = parts.digits.find_first_not_of('0');
  // The default parts have negative false, so "-0.000" and "0" normalize identically.
  if (first == std::string::npos) return DecimalParts{};  // zero, whatever its sign
  const std::size_t last = parts.digits.find_last_not_of('0');
  const auto trailing_zeros = static_cast<std::int64_t>(parts.digits.size() - 1 - last);
  parts.digits = parts.digits.substr(first, last - first + 1);
  // For "1.50" the collected digits "150" with 2 fraction digits and 1 trailing zero become digits
  // "15" and exponent 0 - 2 + 1 = -1, that is 1.5.
  parts.exponent = exponent - fraction_digits + trailing_zeros;
  return parts;
}

// Plain decimal text without an exponent.
std::string RenderPlain(const DecimalParts& parts) {
  if (parts.digits.empty()) return "0";
  std::string out = parts.negative ? "-" : "";
  const auto digit_count = static_cast<std::int64_t>(parts.digits.size());
  if (parts.exponent >= 0) {
    out += parts.digits;
    out.append(static_cast<std::size_t>(parts.exponent), '0');
    return out;
  }
  // For digits "25" and exponent -4, point is -2, giving "0." plus two zeros plus "25" = "0.0025";
  // digits "123456" with exponent -2 give point 4 and "1234.56".
  const std::int64_t point = digit_count + parts.exponent;  // digits before the point
  if (point > 0) {
    out.append(parts.digits, 0, static_cast<std::size_t>(point));
    out.push_back('.');
    out.append(parts.digits, static_cast<std::size_t>(point));
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += parts.digits;
  }
  return out;
}

// Parts of a finite double in scientific notation with `precision` digits after the point,
// or the shortest digits that read back as the same double when `precision` is absent.
DecimalParts DoubleParts(double value, std::optional<int> precision) {
  // 1024 bytes hold the 767 significant digits plus sign, point and exponent.
  std::array<char, 1024> buffer{};
  const auto result =
      precision ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::scientific, *precision)
                : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::scientific);
  // to_chars output always matches the decimal grammar.
  return ParseDecimalText(std::string_view(buffer.data(), result.ptr)).value_or(DecimalParts{});
}

// The exact decimal value of a finite double.
DecimalParts ExactParts(double value) { return DoubleParts(value, kMaxDoubleDigits - 1); }

// The shortest decimal that identifies a double at its own 53-bit precision.
DecimalParts ShortestParts(double value) { return DoubleParts(value, std::nullopt); }

// Infinities fail the isfinite check, since trunc leaves them unchanged.
bool IsIntegral(double value) { return std::isfinite(value) && std::trunc(value) == value; }

// The magnitude digits × 10^exponent when it fits a uint64.
std::optional<std::uint64_t> MagnitudeAsUint64(const DecimalParts& parts) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  // A uint64 has at most 20 digits, and a negative exponent on trimmed digits means a fraction, so
  // both cases are rejected without arithmetic.
  if (parts.exponent < 0 || static_cast<std::int64_t>(parts.digits.size()) + parts.exponent > 20) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto push = [&](unsigned digit) {
    // Checks before multiplying: for "18446744073709551616", value 1844674407370955161 exceeds
    // (UINT64_MAX - 6) / 10 = 1844674407370955160, so the last digit is refused.
    if (value > (kMax - digit) / 10) return false;
    value = value * 10 + digit;
    return true;
  };
  for (const char c : parts.digits) {
    if (!push(static_cast<unsigned>(c - '0'))) return std::nullopt;
  }
  for (std::int64_t i = 0; i < parts.exponent; ++i) {
    if (!push(0)) return std::nullopt;
  }
  return value;
}

std::string SignedScientific(const DecimalParts& parts) {
  // Digits "15" with exponent -1 become "15e-1", the form the scientific from_chars format
  // requires.
  return (parts.negative ? "-" : "") + parts.digits + "e" + std::to_string(parts.exponent);
}

// Correctly rounded conversion of decimal parts; errc::result_out_of_range beyond doubles.
std::from_chars_result ReadDouble(const DecimalParts& parts, double& out) {
  const std::string text = SignedScientific(parts);
  return std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::scientific);
}

std::string Abbreviated(std::string_view text) {
  // Long input is cut to 40 characters in error messages.
  constexpr std::size_t kMax = 40;
  if (text.size() <= kMax) return std::string(text);
  return std::string(text.substr(0, kMax)) + "...";
}

}  // namespace

Number Number::FromInt64(std::int64_t value) { return Number(value); }

Number Number::FromUint64(std::uint64_t value) {
  // Values up to INT64_MAX go to int64, so a uint64 form always means a value above it.
  if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return Number(static_cast<std::int64_t>(value));
  }
  return Number(value);
}

Result<Number> Number::FromDouble(double value) {
  if (std::isnan(value)) return std::unexpected(Error::New("NaN is not a Terraform number"));
  if (IsIntegral(value)) {
    // The range test comes before the cast because converting an out-of-range double to an integer
    // is undefined; -0.0 lands here as int64 0.
    if (value >= -kTwoPow63 && value < kTwoPow63) return Number(static_cast<std::int64_t>(value));
    if (value >= 0 && value < kTwoPow64) return Number(static_cast<std::uint64_t>(value));
  }
  return Number(value);
}

Result<Number> Number::Parse(std::string_view text) {
  auto parts = ParseDecimalText(text);
  if (!parts) {
    return std::unexpected(Error::New("\"" + Abbreviated(text) + "\" is not a decimal number"));
  }
  // Zero has empty digits and returns before the range check, whatever its exponent.
  if (parts->digits.empty()) return Number();
  const auto digit_count = static_cast<std::int64_t>(parts->digits.size());
  // Bounds the position of the leading digit: "1e-5000" has digits "1" and exponent -5000, and
  // -5000 + 1 is below -4096.
  if (parts->exponent > kMaxDecimalExponent || parts->exponent + digit_count < -kMaxDecimalExponent) {
    return std::unexpected(Error::New("number \"" + Abbreviated(text) +
                                      "\" is out of the supported range (exponent beyond ±" +
                                      std::to_string(kMaxDecimalExponent) + ")"));
  }
  if (const auto magnitude = MagnitudeAsUint64(*parts)) {
    constexpr auto kInt64Max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!parts->negative) return FromUint64(*magnitude);
    // Negating fits int64 up to INT64_MAX; magnitude 2^63 is INT64_MIN itself, and larger negative
    // magnitudes fall through to the double and decimal checks.
    if (*magnitude <= kInt64Max) return Number(-static_cast<std::int64_t>(*magnitude));
    if (*magnitude == kInt64Max + 1) return Number(std::numeric_limits<std::int64_t>::min());
  }
  // More significant digits than any double's exact expansion rule the double form out without
  // converting.
  if (digit_count <= kMaxDoubleDigits) {
    double candidate = 0;
    // The nearest double is kept only if its exact expansion equals the parts: "0.5" passes, while
    // "0.1" rounds to a double whose expansion has many more digits, so it becomes a Decimal.
    if (ReadDouble(*parts, candidate).ec == std::errc{} && std::isfinite(candidate) &&
        ExactParts(candidate) == *parts) {
      return Number(candidate);
    }
  }
  return Number(Decimal{parts->negative, std::move(parts->digits), parts->exponent});
}

bool Number::IsInteger() const {
  if (const auto* d = std::get_if<double>(&rep_)) return IsIntegral(*d);
  // Trimmed trailing zeros make a non-negative exponent the only integer case.
  if (const auto* decimal = std::get_if<Decimal>(&rep_)) return decimal->exponent >= 0;
  return true;
}

bool Number::IsInfinity() const {
  const auto* d = std::get_if<double>(&rep_);
  return d != nullptr && std::isinf(*d);
}

std::optional<std::int64_t> Number::ToInt64() const {
  if (const auto* i = std::get_if<std::int64_t>(&rep_)) return *i;
  return std::nullopt;
}

std::optional<std::uint64_t> Number::ToUint64() const {
  if (const auto* i = std::get_if<std::int64_t>(&rep_)) {
    if (*i >= 0) return static_cast<std::uint64_t>(*i);
    return std::nullopt;
  }
  if (const auto* u = std::get_if<std::uint64_t>(&rep_)) return *u;
  return std::nullopt;
}

std::optional<double> Number::ToExactDouble() const {
  if (const auto* i = std::get_if<std::int64_t>(&rep_)) {
    const auto d = static_cast<double>(*i);
    // The cast back detects rounding: 2^53 + 1 converts to 2^53 and fails, and INT64_MAX converts
    // to 2^63, which the bound rejects before casting.
    if (d < kTwoPow63 && static_cast<std::int64_t>(d) == *i) return d;
    return std::nullopt;
  }
  if (const auto* u = std::get_if<std::uint64_t>(&rep_)) {
    const auto d = static_cast<double>(*u);
    if (d < kTwoPow64 && static_cast<std::uint64_t>(d) == *u) return d;
    return std::nullopt;
  }
  // A double form is exact as it stands; by the class invariant a Decimal is never a double.
  if (const auto* d = std::get_if<double>(&rep_)) return *d;
  return std::nullopt;
}

double Number::ToDouble() const {
  if (const auto* i = std::get_if<std::int64_t>(&rep_)) return static_cast<double>(*i);
  if (const auto* u = std::get_if<std::uint64_t>(&rep_)) return static_cast<double>(*u);
  if (const auto* d = std::get_if<double>(&rep_)) return *d;
  const auto& decimal = std::get<Decimal>(rep_);
  const DecimalParts parts{decimal.negative, decimal.digits, decimal.exponent};
  double value = 0;
  // On overflow or underflow the sign of exponent + digit count decides: "1e400" gives 401 > 0 and
  // infinity, "1e-400" gives -399 and zero, both then taking the number's sign.
  if (ReadDouble(parts, value).ec == std::errc::result_out_of_range) {
    const bool huge = decimal.exponent + static_cast<std::int64_t>(decimal.digits.size()) > 0;
    value = huge ? std::numeric_limits<double>::infinity() : 0.0;
    if (decimal.negative) value = -value;
  }
  return value;
}

std::string Number::ToString() const {
  // 32 bytes hold any 64-bit integer with its sign.
  std::array<char, 32> buffer{};
  if (const auto* i = std::get_if<std::int64_t>(&rep_)) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *i);
    return std::string(buffer.data(), result.ptr);
  }
  if (const auto* u = std::get_if<std::uint64_t>(&rep_)) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *u);
    return std::string(buffer.data(), result.ptr);
  }
  if (const auto* d = std::get_if<double>(&rep_)) {
    if (std::isinf(*d)) return *d > 0 ? "+Inf" : "-Inf";
    // Integral doubles render exactly, so 1e23 reads 99999999999999991611392; non-integers use the
    // shortest round-trip digits, so 0.1 reads 0.1.
    return RenderPlain(IsIntegral(*d) ? ExactParts(*d) : ShortestParts(*d));
  }
  const auto& decimal = std::get<Decimal>(rep_);
  return RenderPlain(DecimalParts{decimal.negative, decimal.digits, decimal.exponent});
}

bool operator==(const Number& a, const Number& b) {
  // Normalization gives each integer and each exact double a single form, so matching forms
  // compare memberwise.
  if (a.rep_.index() == b.rep_.index()) return a.rep_ == b.rep_;
  // Normalization leaves one cross-form case that can be equal: a non-integer double and a
  // decimal whose digits are that double's shortest rendering.
  const auto* d = std::get_if<double>(&a.rep_);
  const auto* decimal = std::get_if<Number::Decimal>(&b.rep_);
  if (d == nullptr) {
    d = std::get_if<double>(&b.rep_);
    decimal = std::get_if<Number::Decimal>(&a.rep_);
  }
  // Integral doubles and infinities never match a Decimal, since integers compare exactly and a
  // Decimal is never an exact double.
  if (d == nullptr || decimal == nullptr || std::isinf(*d) || IsIntegral(*d)) return false;
  return ShortestParts(*d) == DecimalParts{decimal->negative, decimal->digits, decimal->exponent};
}

std::ostream& operator<<(std::ostream& out, const Number& number) { return out << number.ToString(); }

}  // namespace vantrel::tf

#ifndef VANTREL_TFPLUGIN_VALUES_NUMBER_H_
#define VANTREL_TFPLUGIN_VALUES_NUMBER_H_

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/error.h"

namespace vantrel::tf {

// A Terraform number: an arbitrary-precision decimal as Terraform's 512-bit floats hold it.
//
// Each number is held in the narrowest exact form: an int64, else a uint64, else a double
// (non-integers and integers beyond uint64 that a double holds exactly, and ±infinity), else
// its decimal digits ("0.1", "18446744073709551617", "1e400"). Because the form is chosen
// from the value alone, equal values of different origin compare equal the way Terraform
// compares them: integers exactly; non-integers by their shortest decimal rendering at their
// own precision, so the double 0.1 equals the decimal text "0.1".
//
// Decimal exponents are limited to ±4096 so that rendering a number without an exponent
// (as Terraform's encoders do) stays bounded; Terraform never sends larger ones.
class Number {
 public:
  // Zero.
  Number() = default;

  // Exact integers.
  [[nodiscard]] static Number FromInt64(std::int64_t value);
  [[nodiscard]] static Number FromUint64(std::uint64_t value);
  // Any double but NaN, which Terraform cannot represent.
  [[nodiscard]] static Result<Number> FromDouble(double value);
  // Base-10 text: an optional sign, digits with an optional fraction, an optional exponent
  // ("12", "-0.5", ".5", "1e400", "+2.5E-3"); no spaces, no "Inf", no hex.
  [[nodiscard]] static Result<Number> Parse(std::string_view text);

  // True for whole numbers of any size (not for infinities).
  [[nodiscard]] bool IsInteger() const;
  // True for +Inf and -Inf, which only arrive as msgpack floats.
  [[nodiscard]] bool IsInfinity() const;

  // The value when it is an integer that fits the target type exactly.
  [[nodiscard]] std::optional<std::int64_t> ToInt64() const;
  [[nodiscard]] std::optional<std::uint64_t> ToUint64() const;
  // The value when a double holds it exactly.
  [[nodiscard]] std::optional<double> ToExactDouble() const;
  // The nearest double: ±infinity beyond the double range, ±0 below it.
  [[nodiscard]] double ToDouble() const;

  // Plain decimal text without an exponent, as Terraform writes numbers in JSON and msgpack
  // strings ("0.1", "-3", "18446744073709551617"). Infinities read "+Inf" and "-Inf".
  [[nodiscard]] std::string ToString() const;

  // Terraform's number equality (see the class comment).
  friend bool operator==(const Number& a, const Number& b);

 private:
  // A decimal that no machine form holds exactly: digits × 10^exponent, where `digits` has
  // no leading or trailing zeros.
  struct Decimal {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;
    bool operator==(const Decimal&) const = default;
  };

  explicit Number(std::variant<std::int64_t, std::uint64_t, double, Decimal> rep)
      : rep_(std::move(rep)) {}

  // Invariant: a uint64 is above INT64_MAX; a double is not an integer in uint64 range and
  // not NaN; a Decimal is not exactly any of the other forms.
  std::variant<std::int64_t, std::uint64_t, double, Decimal> rep_{std::int64_t{0}};
};

// Writes ToString(), for test failure messages.
std::ostream& operator<<(std::ostream& out, const Number& number);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_VALUES_NUMBER_H_

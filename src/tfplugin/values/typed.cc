/*
 * Converts the four scalar typed fields to and from tf::Value. Each method hands its TfType and a
 * lambda to TypedField's FromValueWith or ToValueWith. These check the type and handle null and
 * unknown, so each lambda sees only a known value of the right type.
 */
#include "tfplugin/values/typed.h"

#include <cmath>

namespace vantrel::tf {

Result<String> String::FromValue(const Value& value) {
  return FromValueWith(value, TfType(), [](const Value& v) -> Result<std::string> { return v.AsString(); });
}

Value String::ToValue() const {
  return ToValueWith(TfType(), [](const std::string& text) { return Value::String(text); });
}

Result<Int64> Int64::FromValue(const Value& value) {
  return FromValueWith(value, TfType(), [](const Value& v) -> Result<std::int64_t> {
    const Number& number = v.AsNumber();
    // Fractions are caught before range, so 1.5 reports "not an integer" while
    // 9223372036854775808, one past INT64_MAX, reports the range error.
    if (!number.IsInteger()) {
      return std::unexpected(Error::New("value " + number.ToString() + " is not an integer"));
    }
    const auto integer = number.ToInt64();
    if (!integer) {
      return std::unexpected(
          Error::New("value " + number.ToString() + " cannot be represented as a 64-bit integer"));
    }
    return *integer;
  });
}

Value Int64::ToValue() const {
  return ToValueWith(TfType(), [](std::int64_t integer) { return Value::Int64(integer); });
}

Result<Float64> Float64::FromValue(const Value& value) {
  return FromValueWith(value, TfType(), [](const Value& v) -> Result<double> {
    const Number& number = v.AsNumber();
    const double nearest = number.ToDouble();
    // A result of 0 is accepted only when the number equals a default Number, so 1e-400, which
    // rounds to 0, is refused; 1e400 rounds to infinity and is refused by isinf.
    const bool underflow = nearest == 0 && !(number == Number());
    if (underflow || std::isinf(nearest)) {
      return std::unexpected(Error::New("value " + number.ToString() +
                                        " cannot be represented as a 64-bit floating point"));
    }
    return nearest;
  });
}

Value Float64::ToValue() const {
  return ToValueWith(TfType(), [](double d) {
    auto number = Number::FromDouble(d);
    return number ? Value::Number(std::move(*number)) : Value::Unknown(TfType());
  });
}

Result<Bool> Bool::FromValue(const Value& value) {
  return FromValueWith(value, TfType(), [](const Value& v) -> Result<bool> { return v.AsBool(); });
}

Value Bool::ToValue() const {
  return ToValueWith(TfType(), [](bool flag) { return Value::Bool(flag); });
}

}  // namespace vantrel::tf

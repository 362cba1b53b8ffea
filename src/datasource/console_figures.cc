/*
 * Turns console attribute text into numbers for the data sources. Two strict parsers are built on
 * std::from_chars. Two readers look an attribute up in an AttributeMap and give a known Terraform
 * value when it parses, or a null value otherwise.
 */
#include "datasource/console_figures.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace vantrel::datasource {
namespace {

// std::from_chars reads a leading "-" but not a "+"; drop one "+" that a digit or a point
// follows, so that "+5" reads and "+-5" does not.
std::string_view WithoutPlus(std::string_view text) {
  if (text.size() >= 2 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  return text;
}

}  // namespace

std::optional<std::int64_t> ParseDecimalInt64(std::string_view text) {
  text = WithoutPlus(text);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed. For "1.5", from_chars reads 1 and stops at the point, so end
  // falls short and the result is nullopt. Out-of-range input such as 2^63 sets an error instead.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> ParseFiniteDouble(std::string_view text) {
  text = WithoutPlus(text);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts "inf" and "nan" as doubles, so finiteness needs its own check.
  if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

tf::Float64 Float64Attribute(const console::AttributeMap& attributes, std::string_view name) {
  const auto value = ParseFiniteDouble(attributes.Get(name));
  return value ? tf::Float64::Known(*value) : tf::Float64::Null();
}

tf::Int64 Int64Attribute(const console::AttributeMap& attributes, std::string_view name) {
  const auto value = ParseDecimalInt64(attributes.Get(name));
  return value ? tf::Int64::Known(*value) : tf::Int64::Null();
}

}  // namespace vantrel::datasource

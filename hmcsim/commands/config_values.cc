/*
 * Turns the text values of configuration attributes into typed values (bounded integers,
 * processing units with at most two decimal places, 0/1 flags, exact choices and lists) and builds
 * the console's messages for refused, missing and unknown attributes. ConfigValues finds a name
 * with a linear search, so with duplicates the first one wins. A read of an absent attribute gives
 * nullopt silently. A present value that does not read also gives nullopt, but it goes through
 * Refuse, which keeps only the first message for the caller to report.
 */
#include "hmcsim/commands/config_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "hmcsim/console/record_format.h"

namespace vantrel::hmcsim::commands {

std::optional<std::int64_t> ReadInteger(std::string_view text, std::int64_t min, std::int64_t max) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Refuses empty text, text from_chars cannot read or that overflows int64, trailing characters
  // such as "12x" or "1.5", and values outside [min, max]; with min 1 and max 10, "11" gives
  // nullopt.
  if (text.empty() || error != std::errc() || stop != end || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> ReadUnits(std::string_view text, double min, double max) {
  const std::size_t point = text.find('.');
  // Counts the characters after the first point, so "0.125" (three) is refused before parsing and
  // "0.50" (two) passes.
  if (point != std::string_view::npos && text.size() - point - 1 > 2) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  // Rounding to hundredths and the 1e-9 margin keep a bound such as 0.05, which has no exact
  // binary form, from refusing its own text.
  value = std::round(value * 100.0) / 100.0;
  if (value < min - 1e-9 || value > max + 1e-9) return std::nullopt;
  return value;
}

std::optional<bool> ReadFlag(std::string_view text) {
  if (text == "0") return false;
  if (text == "1") return true;
  return std::nullopt;
}

std::string InvalidValueMessage(std::string_view attribute, std::string_view value) {
  return fmt::format("HSCL3410 The value {} is not valid for the attribute {}.", value, attribute);
}

std::string MissingAttributesMessage(const std::vector<std::string_view>& missing) {
  // Joins with a bare comma, so missing a and b ends the message with "a,b".
  return fmt::format(
      "HSCL3411 Attributes required for this operation are missing.  The missing attributes "
      "are {}",
      fmt::join(missing, ","));
}

std::string UnknownAttributeMessage(std::string_view attribute) {
  std::string message = InvalidAttributeMessage(attribute);
  while (message.ends_with('\n')) message.pop_back();
  return message;
}

ConfigValues::ConfigValues(std::vector<ConfigAttribute> attributes)
    : attributes_(std::move(attributes)) {}

bool ConfigValues::Has(std::string_view name) const {
  return std::ranges::find(attributes_, name, &ConfigAttribute::name) != attributes_.end();
}

std::optional<std::string> ConfigValues::Text(std::string_view name) const {
  const auto found = std::ranges::find(attributes_, name, &ConfigAttribute::name);
  if (found == attributes_.end()) return std::nullopt;
  return found->value;
}

template <typename T>
std::optional<T> ConfigValues::Checked(std::string_view name, std::optional<T> value) {
  // The message quotes the raw text, or nothing when the attribute is absent; the value itself
  // passes through unchanged.
  if (!value) Refuse(InvalidValueMessage(name, Text(name).value_or("")));
  return value;
}

std::optional<std::int64_t> ConfigValues::Integer(std::string_view name, std::int64_t min,
                                                  std::int64_t max) {
  const auto text = Text(name);
  if (!text) return std::nullopt;
  return Checked(name, ReadInteger(*text, min, max));
}

std::optional<double> ConfigValues::Units(std::string_view name, double min, double max) {
  const auto text = Text(name);
  if (!text) return std::nullopt;
  return Checked(name, ReadUnits(*text, min, max));
}

std::optional<bool> ConfigValues::Flag(std::string_view name) {
  const auto text = Text(name);
  if (!text) return std::nullopt;
  return Checked(name, ReadFlag(*text));
}

std::optional<std::string> ConfigValues::OneOf(std::string_view name,
                                               const std::vector<std::string_view>& choices) {
  const auto text = Text(name);
  if (!text) return std::nullopt;
  const bool known = std::ranges::find(choices, *text) != choices.end();
  // Matching is exact and case-sensitive; an unlisted spelling becomes nullopt so Checked records
  // it.
  return Checked(name, known ? text : std::nullopt);
}

std::optional<std::vector<std::string>> ConfigValues::List(std::string_view name) {
  const auto text = Text(name);
  if (!text) return std::nullopt;
  auto elements = SplitConfigList(*text);
  if (!elements) {
    // A list that does not split keeps SplitConfigList's own message, not the invalid-value one.
    Refuse(elements.error());
    return std::nullopt;
  }
  return std::move(*elements);
}

void ConfigValues::Refuse(std::string message) {
  if (!first_error_) first_error_ = std::move(message);
}

}  // namespace vantrel::hmcsim::commands

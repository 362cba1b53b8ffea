#include "provider/settings.h"

#include <array>
#include <charconv>

namespace vantrel::provider {

std::optional<std::int64_t> ParseGoInt64(std::string_view text) {
  // from_chars takes a "-" but not a "+", and nothing may follow the digits.
  std::string_view digits = text;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || digits.front() == '+') return std::nullopt;
  if (digits.front() == '-' && text.front() == '+') return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<bool> ParseGoBool(std::string_view text) {
  static constexpr std::array<std::string_view, 6> kTrue = {"1", "t", "T", "TRUE", "true", "True"};
  static constexpr std::array<std::string_view, 6> kFalse = {"0", "f", "F", "FALSE", "false",
                                                             "False"};
  for (const auto word : kTrue) {
    if (text == word) return true;
  }
  for (const auto word : kFalse) {
    if (text == word) return false;
  }
  return std::nullopt;
}

std::string ResolveString(const tf::String& configured, const Env& env,
                          const std::string& variable) {
  if (configured.IsKnown()) return configured.ValueString();
  return env.GetVariable(variable).value_or("");
}

std::int64_t ResolveInt64(const tf::Int64& configured, const Env& env, const std::string& variable,
                          std::int64_t fallback) {
  if (configured.IsKnown()) return configured.ValueInt64();
  const auto text = env.GetVariable(variable);
  if (!text || text->empty()) return fallback;
  return ParseGoInt64(*text).value_or(fallback);
}

bool ResolveBool(const tf::Bool& configured, const Env& env, const std::string& variable,
                 bool fallback) {
  if (configured.IsKnown()) return configured.ValueBool();
  const auto text = env.GetVariable(variable);
  if (!text || text->empty()) return fallback;
  return ParseGoBool(*text).value_or(fallback);
}

}  // namespace vantrel::provider

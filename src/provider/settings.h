#ifndef VANTREL_PROVIDER_SETTINGS_H_
#define VANTREL_PROVIDER_SETTINGS_H_

// How each provider setting is resolved: the configuration first, then its HMC_
// environment variable, then the default. Parsing follows Go's strconv rules, because
// users of HMC_ variables know them from other tools of this kind.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/env.h"
#include "tfplugin/values/typed.h"

namespace vantrel::provider {

// A signed decimal 64-bit integer: an optional "+" or "-" and decimal digits only. nullopt
// for anything else, including blanks, base prefixes, separators and values out of range.
[[nodiscard]] std::optional<std::int64_t> ParseGoInt64(std::string_view text);

// "1", "t", "T", "TRUE", "true", "True" and "0", "f", "F", "FALSE", "false", "False";
// nullopt for any other text.
[[nodiscard]] std::optional<bool> ParseGoBool(std::string_view text);

// A known configured value is used as it is, even when empty; otherwise the variable's
// value, empty when unset.
[[nodiscard]] std::string ResolveString(const tf::String& configured, const Env& env,
                                        const std::string& variable);

// A known configured value is used as it is; otherwise the variable parsed, or `fallback`
// when it is unset, empty or unparsable (silently, as the variable is only a fallback).
[[nodiscard]] std::int64_t ResolveInt64(const tf::Int64& configured, const Env& env,
                                        const std::string& variable, std::int64_t fallback);

// As ResolveInt64, for the truth values ParseGoBool accepts.
[[nodiscard]] bool ResolveBool(const tf::Bool& configured, const Env& env,
                               const std::string& variable, bool fallback);

}  // namespace vantrel::provider

#endif  // VANTREL_PROVIDER_SETTINGS_H_

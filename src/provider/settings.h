#ifndef VANTREL_PROVIDER_SETTINGS_H_
#define VANTREL_PROVIDER_SETTINGS_H_

// How each provider setting is resolved: the configuration first, then its HMC_
// environment variable, then the default. Variables are read with the Go-style parsers of
// common/go_parse.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/env.h"
#include "common/go_parse.h"
#include "tfplugin/values/typed.h"

namespace vantrel::provider {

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

/*
 * Resolves one provider setting from its Terraform value, then its environment variable, then a
 * default.
 */
#include "provider/settings.h"

namespace vantrel::provider {

std::string ResolveString(const tf::String& configured, const Env& env,
                          const std::string& variable) {
  // Null and unknown both fall through to the variable, so a value not yet known at plan time is
  // taken from the environment.
  if (configured.IsKnown()) return configured.ValueString();
  return env.GetVariable(variable).value_or("");
}

std::int64_t ResolveInt64(const tf::Int64& configured, const Env& env, const std::string& variable,
                          std::int64_t fallback) {
  if (configured.IsKnown()) return configured.ValueInt64();
  const auto text = env.GetVariable(variable);
  if (!text || text->empty()) return fallback;
  // For example, HMC_PORT="22x" fails ParseGoInt64 and gives the fallback, not an error.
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

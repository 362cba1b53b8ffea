#ifndef VANTREL_TFPLUGIN_FRAMEWORK_REQUEST_VALUES_H_
#define VANTREL_TFPLUGIN_FRAMEWORK_REQUEST_VALUES_H_

// Turning the DynamicValues of a request into values, and checking the values a provider
// returns, with the diagnostics terraform-plugin-framework gives for each failure. Used by
// the provider core's handlers.

#include <cstdint>
#include <optional>
#include <string_view>

#include "tfplugin/framework/diagnostics.h"
#include "tfplugin/framework/dynamic_value.h"
#include "tfplugin/values/type.h"
#include "tfplugin/values/value.h"

namespace vantrel::tf {

// Which part of a request a value is, for the wording of conversion errors.
enum class ValueRole : std::uint8_t { kConfiguration, kPlan, kState };

// `value` decoded against `type`, or nullopt after adding the framework's "Unable to Convert
// Configuration/Plan/State" error.
[[nodiscard]] std::optional<Value> DecodeRequestValue(const DynamicValue& value, const Type& type,
                                                      ValueRole role, Diagnostics& diagnostics);

// True when `value`, returned by the provider's own code, has the schema's `type`; otherwise
// adds an error naming `what` ("state", "plan") and returns false, since Terraform would
// reject the response with a far less helpful message.
[[nodiscard]] bool CheckReturnedType(const Value& value, const Type& type, std::string_view what,
                                     Diagnostics& diagnostics);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_FRAMEWORK_REQUEST_VALUES_H_

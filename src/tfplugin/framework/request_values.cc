/*
 * Decodes request values and checks returned ones. Each function adds a single error diagnostic on
 * failure and signals it through its return value.
 */
#include "tfplugin/framework/request_values.h"

#include <string>

namespace vantrel::tf {

std::optional<Value> DecodeRequestValue(const DynamicValue& value, const Type& type, ValueRole role,
                                        Diagnostics& diagnostics) {
  auto decoded = DecodeDynamicValue(value, type);
  if (decoded) return std::move(*decoded);
  // State is the default wording, so any role other than configuration or plan reads as state.
  const char* title = "State";
  const char* noun = "state";
  if (role == ValueRole::kConfiguration) {
    title = "Configuration";
    noun = "configuration";
  } else if (role == ValueRole::kPlan) {
    title = "Plan";
    noun = "plan";
  }
  diagnostics.AddError(
      std::string("Unable to Convert ") + title,
      std::string("An unexpected error was encountered when converting the ") + noun +
          " from the protocol type. This is always an issue in terraform-plugin-framework used "
          "to implement the provider and should be reported to the provider developers.\n\n"
          "Please report this to the provider developer:\n\nUnable to unmarshal DynamicValue: " +
          decoded.error().message());
  // The caller must stop on nullopt; the error has already been added.
  return std::nullopt;
}

bool CheckReturnedType(const Value& value, const Type& type, std::string_view what,
                       Diagnostics& diagnostics) {
  // Types must compare equal; a value of a similar but different type, such as a list where a set
  // is required, fails.
  if (value.type() == type) return true;
  diagnostics.AddError(
      "Invalid Provider Response",
      "The provider returned a " + std::string(what) + " of type " + value.type().ToJson() +
          " where its schema requires " + type.ToJson() +
          ". This is always an issue in the provider and should be reported to the provider "
          "developers.");
  return false;
}

}  // namespace vantrel::tf

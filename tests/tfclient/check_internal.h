#ifndef VANTREL_TESTS_TFCLIENT_CHECK_INTERNAL_H_
#define VANTREL_TESTS_TFCLIENT_CHECK_INTERNAL_H_

// Pieces shared by the check files: Terraform's value-level assertions, which report path
// errors that terraform_checks.cc then wraps in Terraform's diagnostics.

#include <string>
#include <string_view>
#include <vector>

#include "tfclient/client_schema.h"
#include "tfplugin/values/type.h"
#include "tfplugin/values/value.h"

namespace vantrel::tfclient::detail {

// A problem at one place inside a value, like cty's PathError: `path` is in Terraform's
// path notation (".vios[0].name"), empty for the whole value.
struct PathError {
  std::string path;
  std::string message;
};
using PathErrors = std::vector<PathError>;

// tfdiags.FormatError: "<path>: <message>", or the message alone at the root.
[[nodiscard]] std::string FormatError(const PathError& error);
// tfdiags.FormatErrorPrefixed: "<prefix><path>: <message>".
[[nodiscard]] std::string FormatErrorPrefixed(const PathError& error, std::string_view prefix);

// The attribute `name` of an object as cty's GetAttr yields it: null of `type` inside a null
// object, unknown of `type` inside an unknown one.
[[nodiscard]] tf::Value AttributeOf(const tf::Value& object, std::string_view name,
                                    const tf::Type& type);

// cty's TestConformance: where a value of type `given` does not fit `want`.
[[nodiscard]] PathErrors TypeConformance(const tf::Type& given, const tf::Type& want);

// The paths of write-only attributes that hold a non-null value.
[[nodiscard]] std::vector<std::string> WriteOnlyValuePaths(
    const std::vector<ClientAttribute>& attributes, const tf::Value& object);

// The paths of every unknown value inside `value`, outermost first, as cty.Walk meets them.
[[nodiscard]] std::vector<std::string> UnknownValuePaths(const tf::Value& value);

// objchange.AssertPlanValid: whether `planned` is a valid plan from `prior` towards `config`.
[[nodiscard]] PathErrors AssertPlanValid(const ClientSchema& schema, const tf::Value& prior,
                                         const tf::Value& config, const tf::Value& planned);

// objchange.AssertObjectCompatible: whether `actual` is a valid completion of `planned`.
[[nodiscard]] PathErrors AssertObjectCompatible(const ClientSchema& schema,
                                                const tf::Value& planned, const tf::Value& actual);

}  // namespace vantrel::tfclient::detail

#endif  // VANTREL_TESTS_TFCLIENT_CHECK_INTERNAL_H_

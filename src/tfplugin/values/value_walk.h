#ifndef VANTREL_TFPLUGIN_VALUES_VALUE_WALK_H_
#define VANTREL_TFPLUGIN_VALUES_VALUE_WALK_H_

// Reading, replacing and rewriting values by path: what the planner needs to look up the
// config and prior value of an attribute, fill defaults and mark computed attributes unknown.
// Dynamic wrappers are transparent to paths: a path steps straight into the wrapped value.

#include <functional>

#include "common/error.h"
#include "tfplugin/values/attribute_path.h"
#include "tfplugin/values/value.h"

namespace vantrel::tf {

// The value at `path` inside `root`. Stepping into a null or unknown value yields a null or
// unknown value of the child's type, as the framework reads the config or prior value of an
// attribute whose parent is absent. A step of the wrong kind for the value, an index out of
// range, an absent map key or an attribute the type lacks is an error.
[[nodiscard]] Result<Value> ValueAt(const Value& root, const AttributePath& path);

// `root` with the value at `path` replaced by `replacement`, whose type must equal the type
// of the value it replaces. Every step must lead through known values.
[[nodiscard]] Result<Value> WithValueAt(const Value& root, const AttributePath& path,
                                        Value replacement);

// Returns the replacement for one value given its path; the replacement must keep its type.
using TransformFunction = std::function<Result<Value>(const AttributePath&, const Value&)>;

// Rebuilds `root` bottom-up: `fn` sees each value after its children were replaced, and
// null and unknown values are leaves (not descended into), as terraform-plugin-go's
// Transform does. The first error stops the walk.
[[nodiscard]] Result<Value> Transform(const Value& root, const TransformFunction& fn);

// Decides, for one value given its path, whether to visit its children.
using WalkFunction = std::function<Result<bool>(const AttributePath&, const Value&)>;

// Visits `root` top-down, parents before children, skipping the children of values for
// which `fn` answers false. The first error stops the walk.
[[nodiscard]] Status Walk(const Value& root, const WalkFunction& fn);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_VALUES_VALUE_WALK_H_

/*
 * Builds path-prefixed errors for ModelSchema decoding, and WrongType names both types in their
 * JSON form.
 */
#include "tfplugin/framework/model_schema.h"

namespace vantrel::tf::detail {

Error ErrorAt(const AttributePath& path, const Error& cause) {
  // At the root there is no path to add as a prefix.
  if (path.IsRoot()) return cause;
  return Error::Wrap(path.ToString(), cause);
}

Error WrongType(const AttributePath& path, const Type& want, const Value& got) {
  return ErrorAt(path, Error::New("a value of type " + want.ToJson() + " is required, got " +
                                  got.type().ToJson()));
}

}  // namespace vantrel::tf::detail

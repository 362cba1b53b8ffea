#ifndef VANTREL_TESTS_TFCLIENT_CTY_FORMAT_H_
#define VANTREL_TESTS_TFCLIENT_CTY_FORMAT_H_

// Values, types and paths written the way Terraform writes them in its error messages, so
// that our checks read like the real ones: Go syntax of go-cty ("cty.StringVal(\"a\")") and
// Terraform's path notation (".vios[0].name").

#include <string>

#include "tfplugin/values/attribute_path.h"
#include "tfplugin/values/number.h"
#include "tfplugin/values/type.h"
#include "tfplugin/values/value.h"

namespace vantrel::tfclient {

// A type as cty's GoString writes it: cty.String, cty.List(cty.Number),
// cty.Object(map[string]cty.Type{"a":cty.String}), cty.EmptyObject, cty.DynamicPseudoType.
[[nodiscard]] std::string CtyTypeGoString(const tf::Type& type);

// A value as cty's GoString (Go's %#v) writes it: cty.StringVal("a"), cty.NumberIntVal(2),
// cty.NumberFloatVal(1.5), cty.MustParseNumberVal("0.1"), cty.NullVal(cty.String),
// cty.UnknownVal(cty.Bool), cty.ListVal([]cty.Value{...}), cty.ListValEmpty(cty.String), ...
[[nodiscard]] std::string CtyGoString(const tf::Value& value);

// A number as Go's %g at the shortest precision writes it ("2", "0.1", "1e+06"), which is
// how big.Float prints inside cty.NumberIntVal and in path indexes.
[[nodiscard]] std::string GoShortestG(const tf::Number& number);

// The bracketed part of a path step that indexes with `key`: [0], ["name"], [...] for keys
// that are neither numbers nor strings (set elements), [(not yet known)] and [null].
[[nodiscard]] std::string IndexStepText(const tf::Value& key);

// A protocol path in Terraform's path notation (".vios[0].name").
[[nodiscard]] std::string FormatPath(const tf::AttributePath& path);

// A protocol path as Go's %#v writes the cty.Path Terraform converts it to:
// cty.Path{cty.GetAttrStep{Name:"a"}, cty.IndexStep{Key:cty.NumberIntVal(0)}}.
[[nodiscard]] std::string CtyPathGoString(const tf::AttributePath& path);

}  // namespace vantrel::tfclient

#endif  // VANTREL_TESTS_TFCLIENT_CTY_FORMAT_H_

#ifndef VANTREL_DATASOURCE_CONSOLE_FIGURES_H_
#define VANTREL_DATASOURCE_CONSOLE_FIGURES_H_

// Numbers the data sources take from console attributes. The console prints a figure it
// does not know as "null" or leaves it empty; such figures become null attributes rather
// than zeros, so that a configuration can tell "none" from "unknown to the console".

#include <cstdint>
#include <optional>
#include <string_view>

#include "consoleclient/readers/attribute_map.h"
#include "tfplugin/values/typed.h"

namespace vantrel::datasource {

// A signed decimal 64-bit integer: an optional "+" or "-" and decimal digits only, as Go's
// strconv.ParseInt reads it. nullopt for anything else, fractions and values out of range
// included.
[[nodiscard]] std::optional<std::int64_t> ParseDecimalInt64(std::string_view text);

// A finite decimal floating-point number with an optional sign and exponent. nullopt for
// anything else, including "NaN" and infinities, which Terraform cannot store.
[[nodiscard]] std::optional<double> ParseFiniteDouble(std::string_view text);

// The attribute `name` read with ParseFiniteDouble; null when absent, empty or unreadable.
[[nodiscard]] tf::Float64 Float64Attribute(const console::AttributeMap& attributes,
                                           std::string_view name);

// The attribute `name` read with ParseDecimalInt64; null when absent, empty or unreadable.
[[nodiscard]] tf::Int64 Int64Attribute(const console::AttributeMap& attributes,
                                       std::string_view name);

}  // namespace vantrel::datasource

#endif  // VANTREL_DATASOURCE_CONSOLE_FIGURES_H_

#include "consoleclient/mobility/lpm_values.h"

#include <fmt/format.h>

#include "consoleclient/lpar_changes/attribute_value.h"
#include "consoleclient/readers/quote.h"

namespace vantrel::console {

Result<std::string> lpmListValue(std::string_view what, std::string_view value) {
  // Commas and double quotes are refused as in any attribute list; the refusals never say
  // "not found", which callers read as a missing object.
  if (Status checked = checkAttributeListValue(what, value); !checked) {
    return std::unexpected(checked.error());
  }
  if (value.find('/') != std::string_view::npos) {
    return std::unexpected(Error::New(
        fmt::format("{} holds a slash, which the console reads as a separator between the "
                    "fields of a mapping",
                    what)));
  }
  if (value.find(':') != std::string_view::npos) {
    return std::unexpected(Error::New(fmt::format(
        "{} holds a colon, which the console reads as a separator between settings", what)));
  }
  return escapeForDoubleQuotes(value);
}

}  // namespace vantrel::console

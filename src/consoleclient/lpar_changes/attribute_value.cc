/*
 * Checks and escapes values that go into a console attribute list. A comma is refused unless the
 * caller allows it, and a double quote is always refused. Adapter string fields also refuse a
 * slash first. Values that pass are escaped with escapeForDoubleQuotes.
 */
#include "consoleclient/lpar_changes/attribute_value.h"

#include <fmt/format.h>

#include "consoleclient/readers/quote.h"

namespace vantrel::console {

Status checkAttributeListValue(std::string_view attribute, std::string_view value,
                               bool commas_allowed) {
  if (!commas_allowed && value.find(',') != std::string_view::npos) {
    return std::unexpected(Error::New(fmt::format(
        "{} holds a comma, which the console reads as a separator between attributes", attribute)));
  }
  // The quote check runs even when commas are allowed.
  if (value.find('"') != std::string_view::npos) {
    return std::unexpected(Error::New(fmt::format(
        "{} holds a double quote, which the console reads as quoting in the attribute list",
        attribute)));
  }
  return Ok();
}

Result<std::string> attributeListValue(std::string_view attribute, std::string_view value) {
  if (Status checked = checkAttributeListValue(attribute, value); !checked) {
    return std::unexpected(checked.error());
  }
  return escapeForDoubleQuotes(value);
}

Result<std::string> adapterStringField(std::string_view field, std::string_view value) {
  // The slash is checked before the list checks, so "a/b,c" reports the slash.
  if (value.find('/') != std::string_view::npos) {
    return std::unexpected(Error::New(fmt::format(
        "{} holds a slash, which the console reads as a separator between fields", field)));
  }
  return attributeListValue(field, value);
}

}  // namespace vantrel::console

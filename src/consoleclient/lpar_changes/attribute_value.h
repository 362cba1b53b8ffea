#ifndef VANTREL_CONSOLECLIENT_LPAR_CHANGES_ATTRIBUTE_VALUE_H_
#define VANTREL_CONSOLECLIENT_LPAR_CHANGES_ATTRIBUTE_VALUE_H_

// Values inside the double-quoted `-i "name=value,..."` attribute list of mksyscfg and
// chsyscfg. The console splits that list at every comma outside its own double quotes, so a
// comma or a double quote in a value would change what the console reads (another
// partition, another attribute) instead of being part of the value. Such values are refused
// before anything is sent.

#include <string>
#include <string_view>

#include "common/error.h"

namespace vantrel::console {

// Whether `value` of `attribute` can stand in an attribute list. `commas_allowed` is for a
// value the caller wraps in the console's own quotes. The refusal's text names the attribute
// and never says "not found", which callers read as a missing object.
[[nodiscard]] Status checkAttributeListValue(std::string_view attribute, std::string_view value,
                                             bool commas_allowed = false);

// `value` escaped for the shell's double quotes, or the refusal of checkAttributeListValue.
[[nodiscard]] Result<std::string> attributeListValue(std::string_view attribute,
                                                     std::string_view value);

// A text field of a slash-separated list entry (adapter, slot or mapping) that stands
// inside an attribute list: escaped for the shell's double quotes, or refused when it holds
// a slash, a comma or a double quote, which would move the fields after it.
[[nodiscard]] Result<std::string> adapterStringField(std::string_view field,
                                                     std::string_view value);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_LPAR_CHANGES_ATTRIBUTE_VALUE_H_
